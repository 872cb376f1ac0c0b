// The JSON the presets need: a value tree, a strict reader with line and column in its
// errors, and an indented writer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;  // in file order

  Json() = default;  // null
  Json(bool v) : value(v) {}
  Json(double v) : value(v) {}
  Json(int v) : value(static_cast<double>(v)) {}
  Json(std::string v) : value(std::move(v)) {}
  Json(const char* v) : value(std::string(v)) {}
  Json(Array v) : value(std::move(v)) {}
  Json(Object v) : value(std::move(v)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(value); }
  bool isBool() const { return std::holds_alternative<bool>(value); }
  bool isNumber() const { return std::holds_alternative<double>(value); }
  bool isString() const { return std::holds_alternative<std::string>(value); }
  bool isArray() const { return std::holds_alternative<Array>(value); }
  bool isObject() const { return std::holds_alternative<Object>(value); }

  bool asBool() const { return std::get<bool>(value); }
  double asNumber() const { return std::get<double>(value); }
  const std::string& asString() const { return std::get<std::string>(value); }
  const Array& asArray() const { return std::get<Array>(value); }
  const Object& asObject() const { return std::get<Object>(value); }

  // A member of an object, or null when absent.
  const Json* member(const std::string& key) const;

  // Throws std::invalid_argument with "line L, column C: what".
  static Json parse(const std::string& text);
  std::string dump(int indent = 2) const;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> value;
};

}  // namespace cli
