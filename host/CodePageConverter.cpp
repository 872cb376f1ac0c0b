// CodePageConverter: iconv from a code page to UTF-8, with a replacement for bad bytes.
#include "CodePageConverter.h"

#include <cerrno>
#include <cstring>

namespace pfhost {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr char kReplacement = '?';

std::string asciiOnly(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 0x80) c = kReplacement;
  return out;
}

}  // namespace

CodePageConverter::CodePageConverter(const char* codePage)
    : descriptor(iconv_open("UTF-8", codePage)) {}

CodePageConverter::~CodePageConverter() {
  if (knowsCodePage()) iconv_close(descriptor);
}

bool CodePageConverter::knowsCodePage() const noexcept { return descriptor != kNoDescriptor; }

std::string CodePageConverter::toUtf8(std::string_view text) {
  if (!knowsCodePage()) return asciiOnly(text);
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(text.size());
  // iconv takes a non-const input pointer but only reads through it.
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char chunk[256];
  for (;;) {
    char* next = chunk;
    std::size_t room = sizeof chunk;
    // With the input done, one more call writes what a stateful code page still holds.
    const bool flushing = inLeft == 0;
    const std::size_t result = flushing ? iconv(descriptor, nullptr, nullptr, &next, &room)
                                        : iconv(descriptor, &in, &inLeft, &next, &room);
    const int error = errno;
    out.append(chunk, next);
    if (result != kFailed) {
      if (flushing) return out;
      continue;
    }
    if (error == E2BIG) continue;
    if (flushing) return out;
    // EILSEQ stops at a byte that begins no character, EINVAL at a character cut off at the
    // end: replace that one byte, so a lead byte never swallows the ASCII after it.
    out += kReplacement;
    ++in;
    --inLeft;
  }
}

std::string effectTextToUtf8(const char* text, std::size_t maxLength) {
  if (text == nullptr) return {};
  const std::string_view field(text, strnlen(text, maxLength));
  return CodePageConverter(kEffectCodePage).toUtf8(field);
}

}  // namespace pfhost
