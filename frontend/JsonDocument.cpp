// Strict JSON reading with places: the library parses, a handler of its events builds the
// tree, refuses repeated names and deep nesting, and notes where each value starts.
#include "JsonDocument.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "UserError.h"

namespace frontend {

namespace {

// Hands the text to the parser one character at a time and notes how far it has read; the
// parser's events carry no places of their own.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The library's message without its own tag and place, which ours replace.
std::string libraryReason(const std::string& what) {
  std::string reason = what;
  if (reason.starts_with("[json.exception.")) {
    if (const auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
  }
  if (reason.starts_with("parse error")) {
    if (const auto colon = reason.find(": "); colon != std::string::npos)
      reason.erase(0, colon + 2);
  }
  return reason;
}

// Builds the tree from the parser's events. Each value's start is found from where the
// previous token ended: between two events there are only blanks, commas and colons. The
// parser reads one character past a number, so a number's end is found from its text.
class TreeBuilder {
 public:
  TreeBuilder(const std::string& text, const char** furthest) : text_(text), furthest_(furthest) {}

  bool null() { return scalar(nullptr); }
  bool boolean(bool v) { return scalar(v); }
  bool number_integer(Json::number_integer_t v) { return number(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return number(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return number(v); }
  bool string(std::string& v) { return scalar(std::move(v)); }
  // The handler interface has it for the binary formats; a JSON text never sends it.
  bool binary(Json::binary_t&) { return refuse(consumed(), "binary data is not JSON"); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    const std::size_t start = tokenStart();
    if (!names_.back().insert(name).second)
      return refuse(start, "the name \"" + name + "\" is given twice in this object");
    nameStarts.push_back(start);
    pendingName_ = std::move(name);
    lastEnd_ = consumed();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // `position` counts the characters read, the offending one included. An overflowing
    // number is only judged once read whole: point at its start.
    constexpr int kNumberOverflow = 406;
    const std::size_t offset = e.id == kNumberOverflow ? tokenStart()
                               : position > 0          ? position - 1
                                                       : 0;
    return refuse(offset, libraryReason(e.what()));
  }

  Json root;
  std::vector<std::size_t> valueStarts;  // in the order of a depth-first walk of the tree
  std::vector<std::size_t> nameStarts;
  std::optional<std::pair<std::size_t, std::string>> error;

 private:
  std::size_t consumed() const { return static_cast<std::size_t>(*furthest_ - text_.data()); }

  std::size_t tokenStart() const {
    std::size_t at = lastEnd_;
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' ||
                                 text_[at] == '\r' || text_[at] == ',' || text_[at] == ':'))
      ++at;
    return at;
  }

  bool refuse(std::size_t offset, std::string what) {
    error.emplace(offset, std::move(what));
    return false;
  }

  Json* add(Json value) {
    valueStarts.push_back(tokenStart());
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& member = parent[pendingName_];
    member = std::move(value);
    return &member;
  }

  template <class T>
  bool scalar(T value) {
    add(Json(std::move(value)));
    lastEnd_ = consumed();
    return true;
  }

  template <class T>
  bool number(T value) {
    add(Json(value));
    std::size_t end = valueStarts.back();
    while (end < text_.size() && isNumberChar(text_[end])) ++end;
    lastEnd_ = end;
    return true;
  }

  bool open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(JsonDocument::kMaxDepth))
      return refuse(tokenStart(),
                    "nesting deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels");
    const bool isObject = container.is_object();
    open_.push_back(add(std::move(container)));
    if (isObject) names_.emplace_back();
    lastEnd_ = consumed();
    return true;
  }

  bool close() {
    if (open_.back()->is_object()) names_.pop_back();
    open_.pop_back();
    lastEnd_ = consumed();
    return true;
  }

  const std::string& text_;
  const char** furthest_;
  std::size_t lastEnd_ = 0;
  std::vector<Json*> open_;  // the containers being filled, innermost last
  std::vector<std::set<std::string>> names_;
  std::string pendingName_;
};

const char* typeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

}  // namespace

JsonDocument::JsonDocument(const std::string& text, std::string where)
    : text_(text), where_(std::move(where)) {
  const char* furthest = text_.data();
  TreeBuilder builder(text_, &furthest);
  const CountingIterator first(text_.data(), &furthest);
  const CountingIterator last(text_.data() + text_.size(), &furthest);
  // Every refusal, the library's or the builder's, records its place and reason.
  if (!Json::sax_parse(first, last, &builder)) {
    throw usageError(where_ + ": " + placeText(builder.error->first) + ": " +
                     builder.error->second);
  }
  root_ = std::move(builder.root);
  // The tree no longer changes: its values' addresses stand for them.
  std::size_t value = 0, name = 0;
  const auto place = [&](const auto& self, const Json& v) -> void {
    valueStart_.emplace(&v, builder.valueStarts.at(value++));
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        nameStart_.emplace(&it.value(), builder.nameStarts.at(name++));
        self(self, it.value());
      }
    } else if (v.is_array()) {
      for (const Json& item : v) self(self, item);
    }
  };
  place(place, root_);
}

JsonDocument JsonDocument::readFile(const std::filesystem::path& path, const std::string& kind) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // A folder opens as a stream that reads nothing: it would pass for an empty text.
  if (!in || std::filesystem::is_directory(path, ec)) {
    throw failure("cannot read " + kind + " '" + path.string() + "': " +
                  (std::filesystem::exists(path, ec) ? "not a readable file" : "no such file"));
  }
  std::ostringstream text;
  text << in.rdbuf();
  return JsonDocument(text.str(), kind + " '" + path.string() + "'");
}

std::string JsonDocument::placeText(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text_[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
      ++column;  // a character, not a UTF-8 continuation byte
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void JsonDocument::fail(const Json& at, const std::string& what) const {
  const auto it = valueStart_.find(&at);
  throw usageError(where_ + ": " + (it == valueStart_.end() ? "" : placeText(it->second) + ": ") +
                   what);
}

void JsonDocument::failAtName(const Json& member, const std::string& what) const {
  const auto it = nameStart_.find(&member);
  if (it == nameStart_.end()) fail(member, what);
  throw usageError(where_ + ": " + placeText(it->second) + ": " + what);
}

const Json& JsonDocument::object(const Json& v, const std::string& what) const {
  if (!v.is_object()) fail(v, what + " must be an object, not " + typeName(v));
  return v;
}

const Json& JsonDocument::array(const Json& v, const std::string& what) const {
  if (!v.is_array()) fail(v, what + " must be an array, not " + typeName(v));
  return v;
}

const std::string& JsonDocument::string(const Json& v, const std::string& what) const {
  if (!v.is_string()) fail(v, what + " must be a string, not " + typeName(v));
  return v.get_ref<const std::string&>();
}

std::int64_t JsonDocument::integer(const Json& v, const std::string& what, std::int64_t min,
                                   std::int64_t max) const {
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  if (!v.is_number_integer()) fail(v, what + " must be a whole number from " + range);
  // Non-negative numbers are read as unsigned, and may not fit a signed one.
  const bool inRange =
      v.is_number_unsigned()
          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                (min <= 0 || v.get<std::uint64_t>() >= static_cast<std::uint64_t>(min))
          : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
  if (!inRange) fail(v, what + " " + v.dump() + " is out of range (give " + range + ")");
  return v.get<std::int64_t>();
}

double JsonDocument::number(const Json& v, const std::string& what) const {
  if (!v.is_number()) fail(v, what + " must be a number, not " + typeName(v));
  return v.get<double>();
}

bool JsonDocument::boolean(const Json& v, const std::string& what) const {
  if (!v.is_boolean()) fail(v, what + " must be true or false, not " + typeName(v));
  return v.get<bool>();
}

const Json& JsonDocument::member(const Json& object, const char* name) const {
  const Json* found = find(object, name);
  if (found == nullptr) fail(object, std::string("the entry \"") + name + "\" is missing");
  return *found;
}

const Json* JsonDocument::find(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

void JsonDocument::onlyMembers(const Json& object,
                               std::initializer_list<const char*> accepted) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* name : accepted) known = known || it.key() == name;
    if (known) continue;
    std::string list;
    for (const char* name : accepted) list += (list.empty() ? "" : ", ") + std::string(name);
    failAtName(it.value(), "unknown entry \"" + it.key() + "\" (accepted: " + list + ")");
  }
}

Json jsonNumber(double v) {
  // Whole values below 2^53 are exact as integers; -0 stays a double to keep its sign.
  if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v) && !(v == 0 && std::signbit(v)))
    return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

}  // namespace frontend
