// InterfaceLanguage: the command-line scan and the language rule.
#include "resources/InterfaceLanguage.h"

#include "platform/CodePage.h"
#include "platform/CommandLine.h"

namespace dotscreen::resources {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::uint32_t scanLanguageCode(std::string_view line) {
  std::uint32_t code = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      const std::size_t close = line.find('"', i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      continue;
    }
    // The very first byte is never at a token start: it begins the program's name.
    const bool tokenStart = i > 0 && isBlank(line[i - 1]);
    if (c == '-' && tokenStart && i + 1 < line.size() && upper(line[i + 1]) == 'L') {
      i += 2;
      while (i < line.size() && isBlank(line[i])) ++i;
      code = 0;
      for (; i < line.size() && !isBlank(line[i]); ++i)
        code = code * 256u + static_cast<unsigned char>(upper(line[i]));
      continue;
    }
    ++i;
  }
  return code;
}

InterfaceLanguage languageFor(std::uint32_t code, int codePage) {
  if (code == kLanguageCodeJapanese) return InterfaceLanguage::Japanese;
  if (code != 0) return InterfaceLanguage::English;
  return codePage == kCodePageJapanese ? InterfaceLanguage::Japanese : InterfaceLanguage::English;
}

InterfaceLanguage interfaceLanguage() {
  static const std::uint32_t code = scanLanguageCode(platform::GetCommandLineA());
  return languageFor(code, code == 0 ? platform::multibyteCodePage() : 0);
}

}  // namespace dotscreen::resources
