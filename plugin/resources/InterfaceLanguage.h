// The language of the effect's own texts: Japanese or English, chosen by the host command
// line option "-L", else by the system's code page.
#pragma once

#include <cstdint>
#include <string_view>

namespace dotscreen::resources {

enum class InterfaceLanguage : std::int32_t { Japanese = 1, English = 2 };

inline constexpr std::uint32_t kLanguageCodeJapanese = 0x4A50;  // "JP"
inline constexpr int kCodePageJapanese = 932;

// The code of the last "-L" option on a command line: the option's letters upper-cased and
// packed one byte at a time (code * 256 + byte, kept to 32 bits); 0 when there is none or it
// is empty. Options are found at token starts (after a space or tab) outside double quotes;
// the option letter may be either case and its code may follow after blanks.
std::uint32_t scanLanguageCode(std::string_view commandLine);

// "JP" is Japanese and any other code English; without a code, Japanese exactly when the
// multibyte code page is 932.
InterfaceLanguage languageFor(std::uint32_t code, int codePage);

// The language of this process: its command line is scanned once, the code page asked each
// time while there is no code.
InterfaceLanguage interfaceLanguage();

}  // namespace dotscreen::resources
