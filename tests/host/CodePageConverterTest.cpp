// Effect texts in Shift-JIS (as the effect's platform extends it) converted for display.
#include <gtest/gtest.h>

#include "CodePageConverter.h"

namespace pfhost {
namespace {

struct TextCase {
  const char* what;
  const char* codePageText;
  const char* utf8;
};

// Trail bytes such as 0x73 ('s') or 0x5B ('[') must not come out as ASCII.
constexpr TextCase kJapaneseTexts[] = {
    {"unknown error", "\x95\x73\x96\xBE\x82\xC8\x83\x47\x83\x89\x81\x5B", "不明なエラー"},
    {"options group",
     "\x90\xDD\x92\xE8\x20\x81\x69\x8E\x9F\x89\xF1\x8B\x4E\x93\xAE\x82\xA9\x82\xE7\x97\x4C\x8C"
     "\xF8\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81\x6A",
     "設定 （次回起動から有効になります）"},
    {"store defaults button",
     "\x8C\xBB\x8D\xDD\x82\xCC\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x90\xDD\x92\xE8\x82\xF0"
     "\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67\x92\x6C\x82\xC6\x82\xB5\x82\xC4\x8B\x4C\x89\xAF"
     "\x82\xB7\x82\xE9",
     "現在のパラメータ設定をデフォルト値として記憶する"},
    // The platform's own extensions: circled digits, 0x8160 as the fullwidth tilde (plain
    // Shift-JIS has a wave dash there), half-width katakana, and 0x5C as a backslash, not a yen.
    {"code page extensions", "\x87\x40\x20\x35\x81\x60\x31\x30\xB6\xC5\x20\x43\x3A\x5C\x78",
     "\u2460 5\uFF5E10\uFF76\uFF85 C:\\x"},
    {"ASCII", "error code = 516\nPF_Err_BAD_CALLBACK_PARAM",
     "error code = 516\nPF_Err_BAD_CALLBACK_PARAM"},
};

TEST(CodePageConverter, ConvertsTheEffectsJapaneseTexts) {
  ASSERT_TRUE(CodePageConverter(kEffectCodePage).knowsCodePage())
      << "iconv has no conversion from " << kEffectCodePage << " (glibc's gconv modules)";
  for (const TextCase& c : kJapaneseTexts) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(effectTextToUtf8(c.codePageText, 256), c.utf8);
  }
}

// Every bad byte becomes one '?', and what follows it is converted as if it were not there.
constexpr TextCase kInvalidTexts[] = {
    {"byte that begins no character", "(code \xFF)", "(code ?)"},
    {"undefined single bytes", "\x80\xA0\xFD", "???"},
    {"lead byte before ASCII keeps the ASCII", "\x81\x20OK", "? OK"},
    {"bad byte between characters", "\x83\x47\xFE\x83\x47", "エ?エ"},
    {"character cut off at the end", "\x83\x47\x83", "エ?"},
};

TEST(CodePageConverter, ReplacesEachBadByteAndKeepsTheRest) {
  CodePageConverter converter(kEffectCodePage);
  ASSERT_TRUE(converter.knowsCodePage());
  for (const TextCase& c : kInvalidTexts) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(converter.toUtf8(c.codePageText), c.utf8);
  }
  // A converter is reused: the bad text before leaves nothing behind.
  EXPECT_EQ(converter.toUtf8("\x83\x47"), "エ");
}

TEST(CodePageConverter, WithoutTheCodePageStillPassesAscii) {
  CodePageConverter converter("NO-SUCH-CODE-PAGE");
  EXPECT_FALSE(converter.knowsCodePage());
  EXPECT_EQ(converter.toUtf8("error 512: \x82\xA0"), "error 512: ??");
}

TEST(EffectTextToUtf8, StopsAtTheFieldBoundAndKeepsAscii) {
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(effectTextToUtf8(unterminated, 3), "abc");
  EXPECT_EQ(effectTextToUtf8("error code = 516\nPF_Err_BAD_CALLBACK_PARAM", 256),
            "error code = 516\nPF_Err_BAD_CALLBACK_PARAM");
  EXPECT_EQ(effectTextToUtf8(nullptr, 10), "");
}

TEST(EffectTextToUtf8, AFieldEndingInsideACharacterEndsInAReplacement) {
  EXPECT_EQ(effectTextToUtf8("\x83\x47\x83\x89\x81\x5B", 3), "エ?");
}

}  // namespace
}  // namespace pfhost
