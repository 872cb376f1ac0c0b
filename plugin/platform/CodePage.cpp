// CodePage: codeset names to Windows code page numbers.
#include "platform/CodePage.h"

#include <langinfo.h>

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace dotscreen::platform {

namespace {

// "Shift_JIS" and "shift-jis" both become "SHIFTJIS".
std::string normalized(const char* name) {
  std::string out;
  for (const char* c = name; *c; ++c) {
    if (*c == '-' || *c == '_') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  return out;
}

// The number after `prefix`, when that is all the name holds.
int numberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return 0;
  int value = 0;
  const char* end = name.data() + name.size();
  const auto [at, ec] = std::from_chars(name.data() + prefix.size(), end, value);
  return ec == std::errc{} && at == end ? value : 0;
}

}  // namespace

int codePageOfCodeset(const char* codeset) {
  if (!codeset) return 0;
  const std::string name = normalized(codeset);
  if (name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS31J" ||
      name == "MSKANJI")
    return 932;
  if (name == "UTF8") return 65001;
  if (name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII") return 20127;
  if (name == "EUCJP") return 20932;
  if (const int n = numberAfter(name, "ISO8859"); n > 0 && n <= 16) return 28590 + n;
  if (const int n = numberAfter(name, "WINDOWS")) return n;
  return numberAfter(name, "CP");
}

int multibyteCodePage() { return codePageOfCodeset(nl_langinfo(CODESET)); }

}  // namespace dotscreen::platform
