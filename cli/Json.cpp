// A recursive-descent JSON reader and a writer.
#include "Json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace cli {

namespace {

class Reader {
 public:
  explicit Reader(const std::string& t) : text(t) {}

  Json document() {
    Json v = value(0);
    skipSpace();
    if (pos != text.size()) fail("unexpected text after the value");
    return v;
  }

 private:
  // Deeper nesting than any preset needs is refused instead of exhausting the stack.
  static constexpr int kMaxDepth = 64;

  [[noreturn]] void fail(const std::string& what) const {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw std::invalid_argument("line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": " + what);
  }

  void skipSpace() {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) {
      ++pos;
    }
  }

  bool consume(char c) {
    skipSpace();
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!consume(c)) fail(std::string("expected '") + c + "'");
  }

  bool word(const char* w) {
    const std::string_view v(w);
    if (text.compare(pos, v.size(), v) == 0) {
      pos += v.size();
      return true;
    }
    return false;
  }

  Json value(int depth) {
    if (depth > kMaxDepth) fail("nested too deeply");
    skipSpace();
    if (pos >= text.size()) fail("unexpected end of the text");
    const char c = text[pos];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') return Json(string());
    if (word("true")) return Json(true);
    if (word("false")) return Json(false);
    if (word("null")) return Json();
    return Json(numberValue());
  }

  Json object(int depth) {
    expect('{');
    Json::Object members;
    if (consume('}')) return Json(std::move(members));
    do {
      skipSpace();
      if (pos >= text.size() || text[pos] != '"') fail("expected a member name in quotes");
      std::string key = string();
      expect(':');
      members.emplace_back(std::move(key), value(depth + 1));
    } while (consume(','));
    expect('}');
    return Json(std::move(members));
  }

  Json array(int depth) {
    expect('[');
    Json::Array items;
    if (consume(']')) return Json(std::move(items));
    do {
      items.push_back(value(depth + 1));
    } while (consume(','));
    expect(']');
    return Json(std::move(items));
  }

  void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  unsigned hex4() {
    if (pos + 4 > text.size()) fail("short \\u escape");
    unsigned v = 0;
    const auto [end, err] = std::from_chars(text.data() + pos, text.data() + pos + 4, v, 16);
    if (err != std::errc() || end != text.data() + pos + 4) fail("bad \\u escape");
    pos += 4;
    return v;
  }

  std::string string() {
    ++pos;  // the opening quote
    std::string out;
    while (true) {
      if (pos >= text.size()) fail("unterminated string");
      const char c = text[pos++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= text.size()) fail("unterminated string");
      switch (const char e = text[pos++]) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && word("\\u")) {
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          fail("bad escape in a string");
      }
    }
  }

  double numberValue() {
    const std::size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    while (pos < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[pos])) || text[pos] == '.' ||
            text[pos] == 'e' || text[pos] == 'E' || text[pos] == '+' || text[pos] == '-')) {
      ++pos;
    }
    double v = 0.0;
    const auto [end, err] = std::from_chars(text.data() + start, text.data() + pos, v);
    if (start == pos || err != std::errc() || end != text.data() + pos) {
      pos = start;
      fail("expected a value");
    }
    return v;
  }

  const std::string& text;
  std::size_t pos = 0;
};

void quote(const std::string& s, std::string& out) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
          out += esc;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string numberText(double v) {
  // Whole numbers in plain digits: "1000", not "1e+03".
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", v == 0.0 ? 0.0 : v);
    return whole;
  }
  if (!std::isfinite(v)) return "null";
  for (int digits = 1; digits <= 17; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) return text;
  }
  return "0";
}

}  // namespace

const Json* Json::member(const std::string& key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : asObject()) {
    if (k == key) return &v;
  }
  return nullptr;
}

Json Json::parse(const std::string& text) { return Reader(text).document(); }

std::string Json::dump(int indent) const {
  std::string out;
  const auto write = [&](const auto& self, const Json& v, int level) -> void {
    const std::string pad(static_cast<std::size_t>(indent * (level + 1)), ' ');
    const std::string closePad(static_cast<std::size_t>(indent * level), ' ');
    if (v.isNull()) {
      out += "null";
    } else if (v.isBool()) {
      out += v.asBool() ? "true" : "false";
    } else if (v.isNumber()) {
      out += numberText(v.asNumber());
    } else if (v.isString()) {
      quote(v.asString(), out);
    } else if (v.isArray()) {
      // Arrays of plain values stay on one line: keyframes read as [frame, value].
      bool flat = true;
      for (const Json& item : v.asArray()) flat = flat && !item.isArray() && !item.isObject();
      out += '[';
      for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        out += i ? (flat ? ", " : ",\n" + pad) : (flat ? "" : "\n" + pad);
        self(self, v.asArray()[i], level + 1);
      }
      if (!flat && !v.asArray().empty()) out += "\n" + closePad;
      out += ']';
    } else {
      out += '{';
      for (std::size_t i = 0; i < v.asObject().size(); ++i) {
        out += (i ? ",\n" : "\n") + pad;
        quote(v.asObject()[i].first, out);
        out += ": ";
        self(self, v.asObject()[i].second, level + 1);
      }
      if (!v.asObject().empty()) out += "\n" + closePad;
      out += '}';
    }
  };
  write(write, *this, 0);
  return out;
}

}  // namespace cli
