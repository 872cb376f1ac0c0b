// Walks a subcommand's words: options as "--name value" or "--name=value", short "-o value",
// and positional words.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

class ArgumentReader {
 public:
  ArgumentReader(std::string command, std::vector<std::string> words)
      : command_(std::move(command)), words_(std::move(words)) {}

  bool done() const { return pos_ >= words_.size(); }

  // The next word; for "--name=value" the name part, its value kept for value().
  std::string next();
  // The value of the option just taken. Throws CliError (exit 2) when there is none.
  std::string value();
  // Whether the word just taken is an option (starts with '-' and is not "-").
  bool isOption() const { return current_.size() > 1 && current_[0] == '-'; }

  // Throws CliError (exit 2) for an option this command does not know.
  [[noreturn]] void unknown() const;

 private:
  std::string command_;
  std::vector<std::string> words_;
  std::size_t pos_ = 0;
  std::string current_;
  std::optional<std::string> inlineValue_;
};

// A whole number in [min, max] for an option, or CliError (exit 2) naming the option.
int parseIntOption(const std::string& option, const std::string& text, int min, int max);
double parsePositiveOption(const std::string& option, const std::string& text);

}  // namespace cli
