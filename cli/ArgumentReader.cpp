// Option walking for the subcommands.
#include "ArgumentReader.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "CliError.h"

namespace cli {

std::string ArgumentReader::next() {
  current_ = words_.at(pos_++);
  inlineValue_.reset();
  if (current_.starts_with("--")) {
    const std::size_t eq = current_.find('=');
    if (eq != std::string::npos) {
      inlineValue_ = current_.substr(eq + 1);
      current_.resize(eq);
    }
  }
  return current_;
}

std::string ArgumentReader::value() {
  if (inlineValue_) return *std::exchange(inlineValue_, std::nullopt);
  if (done())
    throw usageError(current_ + " needs a value (see 'dotscreen " + command_ + " --help')");
  return words_[pos_++];
}

void ArgumentReader::unknown() const {
  throw usageError("unknown option '" + current_ + "' (see 'dotscreen " + command_ + " --help')");
}

int parseIntOption(const std::string& option, const std::string& text, int min, int max) {
  int v = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || v < min ||
      v > max) {
    throw usageError("bad " + option + " '" + text + "' (give a whole number from " +
                     std::to_string(min) + " to " + std::to_string(max) + ")");
  }
  return v;
}

double parsePositiveOption(const std::string& option, const std::string& text) {
  double v = 0.0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || err != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
      v <= 0.0 || v > 1000.0) {
    throw usageError("bad " + option + " '" + text + "' (give a number above 0, e.g. 24 or 29.97)");
  }
  return v;
}

}  // namespace cli
