// Option tables: parsing the words and printing the help from the same declarations.
#include "OptionTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "NearestNames.h"
#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

thread_local OptionCapture* activeCapture = nullptr;

}  // namespace

OptionCapture::OptionCapture() : outer_(activeCapture) { activeCapture = this; }

OptionCapture::~OptionCapture() { activeCapture = outer_; }

OptionTable::OptionTable(std::string command, std::string intro, std::string notes)
    : command_(std::move(command)), intro_(std::move(intro)), notes_(std::move(notes)) {}

OptionTable& OptionTable::flag(std::initializer_list<const char*> names, std::string help,
                               std::function<void()> set) {
  options_.push_back({{names.begin(), names.end()},
                      {},
                      std::move(help),
                      [set = std::move(set)](const std::string&) { set(); }});
  return *this;
}

OptionTable& OptionTable::value(std::initializer_list<const char*> names, std::string valueName,
                                std::string help, Take take) {
  options_.push_back(
      {{names.begin(), names.end()}, std::move(valueName), std::move(help), std::move(take)});
  return *this;
}

OptionTable& OptionTable::positional(Take take, std::string what) {
  positional_ = std::move(take);
  positionalName_ = std::move(what);
  return *this;
}

OptionTable& OptionTable::examples(std::vector<std::string> lines) {
  examples_ = std::move(lines);
  return *this;
}

bool OptionTable::parse(const std::vector<std::string>& words) const {
  if (activeCapture != nullptr) {
    if (!activeCapture->table_) {
      OptionTable& kept = activeCapture->table_.emplace(*this);
      // What the options take refers to the command's own variables, gone once it returns.
      for (Option& o : kept.options_) o.take = nullptr;
      if (kept.positional_) kept.positional_ = [](const std::string&) {};
    }
    return false;
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    // "-" alone is a word, not an option: the usual name of standard input or output.
    if (word.size() < 2 || word[0] != '-') {
      if (!positional_) throw usageError("unexpected argument '" + word + "' " + seeHelp());
      positional_(word);
      continue;
    }
    std::optional<std::string> attached;
    if (const std::size_t eq = word.find('='); word.starts_with("--") && eq != std::string::npos) {
      attached = word.substr(eq + 1);
      word.resize(eq);
    }
    if (word == "-h" || word == "--help") {
      std::fputs(help().c_str(), stdout);
      return false;
    }
    const Option* option = find(word);
    if (option == nullptr) unknown(word);
    if (option->valueName.empty()) {
      if (attached) throw usageError(word + " takes no value " + seeHelp());
      option->take({});
    } else if (attached) {
      option->take(*attached);
    } else {
      if (i + 1 == words.size()) throw usageError(word + " needs a value " + seeHelp());
      option->take(words[++i]);
    }
  }
  return true;
}

std::string OptionTable::help() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Option& o : options_)
    rows.emplace_back(joined(o.names) + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
  rows.emplace_back("-h, --help", "show this text");
  std::size_t width = 0;
  for (const auto& [label, text] : rows) width = std::max(width, label.size());
  const std::string indent(2 + width + 2, ' ');

  std::string out = intro_;
  for (const auto& [label, text] : rows) {
    out += "  " + label + std::string(width + 2 - label.size(), ' ');
    for (const char c : text) out += c == '\n' ? "\n" + indent : std::string(1, c);
    out += '\n';
  }
  if (!notes_.empty()) out += "\n" + notes_;
  if (!examples_.empty()) {
    out += "\nexamples:\n";
    for (const std::string& line : examples_) out += "  " + line + "\n";
  }
  return out;
}

const OptionTable::Option* OptionTable::find(const std::string& name) const {
  for (const Option& o : options_) {
    for (const std::string& n : o.names)
      if (n == name) return &o;
  }
  return nullptr;
}

void OptionTable::unknown(const std::string& name) const {
  std::vector<std::string> longNames = {"--help"};
  for (const Option& o : options_) {
    for (const std::string& n : o.names)
      if (n.starts_with("--")) longNames.push_back(n);
  }
  const std::string hint = didYouMean(nearestNames(name, longNames));
  throw usageError("unknown option '" + name + "' (" + (hint.empty() ? "" : hint + " ") + "see " +
                   "'dotscreen " + command_ + " --help')");
}

std::string OptionTable::seeHelp() const { return "(see 'dotscreen " + command_ + " --help')"; }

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

std::pair<std::int32_t, std::int32_t> parseSizeOption(const std::string& option,
                                                      const std::string& text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos)
    throw usageError("bad " + option + " '" + text + "' (give WxH, e.g. 1920x1080)");
  return {parseIntOption(option, text.substr(0, x), 1, 32767),
          parseIntOption(option, text.substr(x + 1), 1, 32767)};
}

}  // namespace cli
