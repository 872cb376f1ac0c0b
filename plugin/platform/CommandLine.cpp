// CommandLine: the process command line from /proc.
#include "platform/CommandLine.h"

#include <fstream>
#include <iterator>

namespace dotscreen::platform {

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quote) line += '"';
    line += argument;
    if (quote) line += '"';
  }
  return line;
}

std::vector<std::string> splitProcCommandLine(std::string_view contents) {
  std::vector<std::string> arguments;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\0');
    arguments.emplace_back(contents.substr(0, end));
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return arguments;
}

const char* GetCommandLineA() {
  static const std::string line = [] {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
    return joinCommandLine(splitProcCommandLine(contents));
  }();
  return line.c_str();
}

}  // namespace dotscreen::platform
