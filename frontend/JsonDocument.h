// The command's JSON files read strictly, with the place of every value for the messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace frontend {

// Objects keep their members in file order, so files written and read back look the same.
using Json = nlohmann::ordered_json;

// A parsed text and where each of its values and member names starts. Besides what the JSON
// grammar refuses (numbers like 01 or .5, overflow, bad escapes, lone surrogates, invalid
// UTF-8), a repeated member name and nesting deeper than kMaxDepth are refused. Every error,
// of the syntax or of the content, reads "WHERE: line L, column C: WHAT" and is a UserError
// with exit 2.
class JsonDocument {
 public:
  static constexpr int kMaxDepth = 64;

  // `where` names the file for the messages, e.g. "preset 'look.json'".
  JsonDocument(const std::string& text, std::string where);
  // The file at `path`, a `kind` ("preset") for the messages. A file that cannot be read is a
  // UserError with exit 1.
  static JsonDocument readFile(const std::filesystem::path& path, const std::string& kind);
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  const Json& root() const { return root_; }
  const std::string& where() const { return where_; }

  // The error at a value of root() (or at its member name).
  [[noreturn]] void fail(const Json& at, const std::string& what) const;
  [[noreturn]] void failAtName(const Json& member, const std::string& what) const;

  // Checks on values of root(); each fails at the value, saying what it must be.
  const Json& object(const Json& v, const std::string& what) const;
  const Json& array(const Json& v, const std::string& what) const;
  const std::string& string(const Json& v, const std::string& what) const;
  std::int64_t integer(const Json& v, const std::string& what, std::int64_t min,
                       std::int64_t max) const;
  double number(const Json& v, const std::string& what) const;
  bool boolean(const Json& v, const std::string& what) const;
  // A member that must be there (failing at the object when it is not), and one that may be.
  const Json& member(const Json& object, const char* name) const;
  static const Json* find(const Json& object, const char* name);
  // Fails at the first member name outside `accepted`, listing them.
  void onlyMembers(const Json& object, std::initializer_list<const char*> accepted) const;

 private:
  std::string placeText(std::size_t offset) const;

  std::string text_;
  std::string where_;
  Json root_;
  std::unordered_map<const Json*, std::size_t> valueStart_;
  std::unordered_map<const Json*, std::size_t> nameStart_;  // by the member's value
};

// A number as JSON: whole values as integers ("12", not "12.0"), others as the shortest text
// that reads back to the same double.
Json jsonNumber(double v);

}  // namespace frontend
