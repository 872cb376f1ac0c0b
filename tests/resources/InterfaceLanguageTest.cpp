// The "-L" scan, the language rule and the product texts.
#include <gtest/gtest.h>

#include "resources/InterfaceLanguage.h"
#include "resources/ProductText.h"

using namespace dotscreen::resources;

namespace {

using L = InterfaceLanguage;

TEST(InterfaceLanguage, CommandLineScan) {
  struct Case {
    const char* what;
    const char* line;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"-L JP", "host.exe -L JP", 0x4A50},
      {"-Ljp", "host.exe -Ljp", 0x4A50},
      {"-l jp, tabs", "host.exe\t-l\t jp", 0x4A50},
      {"-L EN", "host.exe -L EN", 0x454E},
      {"-L X", "host.exe -L X", 0x58},
      {"a later option replaces", "host.exe -L EN -L JP", 0x4A50},
      {"other options", "host.exe -x -Lab -y", 0x4142},
      {"empty option", "host.exe -L", 0},
      {"blanks only after it", "host.exe -L   ", 0},
      {"none", "host.exe project.aep", 0},
      {"nothing", "", 0},
      {"the first byte is no token start", "-L JP", 0},
      {"not at a token start", "host.exe x-L JP", 0},
      {"inside quotes", "\"C:\\My Host -L EN\\host.exe\" project", 0},
      {"after a quoted path", "\"C:\\My Host -L EN\\host.exe\" -L JP", 0x4A50},
      {"unclosed quote", "host.exe \"-L EN", 0},
      {"five letters keep 32 bits", "host.exe -L ABCDE", 0x42434445},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(scanLanguageCode(c.line), c.code);
  }
}

TEST(InterfaceLanguage, CodeThenCodePage) {
  EXPECT_EQ(languageFor(0x4A50, 65001), L::Japanese);
  EXPECT_EQ(languageFor(0x454E, 932), L::English);
  EXPECT_EQ(languageFor(0x58, 932), L::English);
  EXPECT_EQ(languageFor(0, 932), L::Japanese);
  EXPECT_EQ(languageFor(0, 65001), L::English);
  EXPECT_EQ(languageFor(0, 20127), L::English);
}

TEST(ProductText, TextsPerLanguage) {
  EXPECT_STREQ(productTextIn(kProductTitle, L::Japanese), "Dotscreen");
  EXPECT_STREQ(productTextIn(kProductTitle, L::English), "");
  EXPECT_STREQ(productTextIn(kProductCredits, L::Japanese), "(c) VELLUM / Tonework");
  EXPECT_STREQ(productTextIn(kProductCredits, L::English), "");
  EXPECT_STREQ(productTextIn(2, L::Japanese), "");
  EXPECT_STREQ(productTextIn(-1, L::English), "");
}

}  // namespace
