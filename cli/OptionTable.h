// A subcommand's options, declared once: the table parses the words after the subcommand's
// name and prints the option list of its --help, so the two cannot disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// Usage:
//   OptionTable options("params", kIntro);
//   options.flag({"--json"}, "a JSON array", [&] { json = true; })
//       .value({"--set"}, "\"NAME=VALUE\"", "a value", [&](const std::string& v) { ... });
//   if (!options.parse(args)) return 0;   // --help was given and printed
// Words are options as "--name value", "--name=value" or "-n value", and positional words.
// Every mistake is a UserError with exit status 2 that names the word and points at --help.
class OptionTable {
 public:
  using Take = std::function<void(const std::string& value)>;

  // `intro` is the help before the option list (usage line and description, ending in a
  // blank line), `notes` any text after it.
  OptionTable(std::string command, std::string intro, std::string notes = {});

  // An option without a value. `names` lists its spellings as the help shows them ("-q",
  // "--quiet"); "--name=value" is refused for it.
  OptionTable& flag(std::initializer_list<const char*> names, std::string help,
                    std::function<void()> set);
  // An option that takes the next word (or the text after '='); `valueName` shows it in the
  // help. Continuation lines of `help` are separated by '\n'.
  OptionTable& value(std::initializer_list<const char*> names, std::string valueName,
                     std::string help, Take take);
  // What takes the words that are not options; without it such a word is refused. `what`
  // names them in the usage ("FILE", or "NAME" for a parameter's name).
  OptionTable& positional(Take take, std::string what = "FILE");
  // Command lines that show the command at work, printed at the end of the help (and in the
  // manual page); each is a real command a user can type as it stands.
  OptionTable& examples(std::vector<std::string> lines);

  // Takes every word in order. Returns false when -h or --help was given: the help has then
  // been printed on stdout and the rest of the words are ignored. Under an OptionCapture, records
  // the table instead and returns false without taking a word.
  bool parse(const std::vector<std::string>& words) const;

  // The whole --help text.
  std::string help() const;

  struct Option {
    std::vector<std::string> names;
    std::string valueName;  // empty for a flag
    std::string help;
    Take take;
  };

  // What the help is made of, for the manual page and the shell completion.
  const std::string& command() const { return command_; }
  const std::string& intro() const { return intro_; }
  const std::string& notes() const { return notes_; }
  const std::vector<Option>& options() const { return options_; }
  const std::vector<std::string>& exampleLines() const { return examples_; }
  // What words that are not options stand for; empty when the command takes none.
  const std::string& positionalName() const { return positionalName_; }

 private:
  friend class OptionCapture;

  const Option* find(const std::string& name) const;
  [[noreturn]] void unknown(const std::string& name) const;
  std::string seeHelp() const;

  std::string command_;
  std::string intro_;
  std::string notes_;
  std::vector<Option> options_;
  std::vector<std::string> examples_;
  Take positional_;
  std::string positionalName_;
};

// While one lives on a thread, the first table parsed there is kept in it rather than parsed:
// running a command under an OptionCapture yields its table and does no work. The manual page
// and the completion are made so, from the same tables as the help.
class OptionCapture {
 public:
  OptionCapture();
  ~OptionCapture();
  OptionCapture(const OptionCapture&) = delete;
  OptionCapture& operator=(const OptionCapture&) = delete;

  // The table, its options without what they take; nothing when no table was parsed.
  const std::optional<OptionTable>& table() const { return table_; }

 private:
  friend class OptionTable;
  std::optional<OptionTable> table_;
  OptionCapture* outer_;
};

// A whole number in [min, max] for an option, or UserError (exit 2) naming the option.
int parseIntOption(const std::string& option, const std::string& text, int min, int max);
double parsePositiveOption(const std::string& option, const std::string& text);
// "WxH", each side from 1 to 32767, or UserError (exit 2) naming the option.
std::pair<std::int32_t, std::int32_t> parseSizeOption(const std::string& option,
                                                      const std::string& text);

}  // namespace cli
