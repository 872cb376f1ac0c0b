// The "-L" scan, the language rule, the product texts and the About text.
#include <gtest/gtest.h>

#include <string>

#include "frame/About.h"
#include "frame/InterfaceLanguage.h"
#include "frame/ProductText.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingHost.h"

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

// A host whose main window belongs to a fake window system, or that has none.
class AboutHost : public ::testing::Test {
 protected:
  AboutHost() {
    current = this;
    host.utils.get_platform_data = &platformData;
  }
  ~AboutHost() override { current = nullptr; }

  std::string about() {
    EXPECT_EQ(About::show(&host.in, &out), PF_Err_NONE);
    return out.return_msg;
  }

  static PF_Err platformData(PF_ProgPtr, PF_PlatDataID which, void* data) {
    if (which != PF_PlatData_MAIN_WND) return PF_Err_BAD_CALLBACK_PARAM;
    *static_cast<PF_WindowHandle*>(data) =
        current->withWindows ? current->windows.mainWindow() : nullptr;
    return PF_Err_NONE;
  }

  RecordingHost host;
  FakeWindowSystem windows;
  bool withWindows = true;
  PF_OutData out{};
  static inline AboutHost* current = nullptr;
};

TEST_F(AboutHost, VersionLineThenCredits) {
  const std::string credits = productText(kProductCredits);
  EXPECT_EQ(about(), "Dotscreen 1.5.4 Release Halftone dot screen\r\r" + credits);
  windows.shiftDown = true;
  EXPECT_EQ(about(), "Dotscreen 1.5.4 Release build:3 Halftone dot screen\r\r" + credits);
}

TEST_F(AboutHost, NoWindowSystemMeansNoShift) {
  windows.shiftDown = true;
  withWindows = false;
  EXPECT_EQ(about().find("build:"), std::string::npos);
  host.utils.get_platform_data = nullptr;
  EXPECT_EQ(about().find("build:"), std::string::npos);
}

}  // namespace
