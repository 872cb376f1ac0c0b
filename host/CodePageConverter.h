// CodePageConverter: text in a code page of the effect's platform, converted to UTF-8.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pfhost {

// The code page effects write their texts in (Shift-JIS as the effect's platform extends it).
inline constexpr char kEffectCodePage[] = "CP932";

// Converts through iconv. One converter serves one thread at a time; each conversion starts
// from the code page's initial state. When iconv does not know the code page, ASCII still
// passes through, so a message is never lost.
class CodePageConverter {
 public:
  explicit CodePageConverter(const char* codePage);
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  // False when iconv has no conversion from the code page.
  bool knowsCodePage() const noexcept;

  // The text in UTF-8. A byte that begins no character of the code page, and a character cut
  // off at the end, each become '?'; the bytes after it are converted as usual.
  std::string toUtf8(std::string_view text);

 private:
  iconv_t descriptor;
};

// A text an effect wrote into a host field of `maxLength` bytes (its return_msg), read up to
// its terminator or the field's end, in UTF-8. Null gives the empty text.
std::string effectTextToUtf8(const char* text, std::size_t maxLength);

}  // namespace pfhost
