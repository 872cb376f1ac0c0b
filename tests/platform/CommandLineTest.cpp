// The process command line, the code page of a codeset and the key state.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "platform/KeyState.h"
#include "support/FakeWindowSystem.h"

using namespace dotscreen::platform;

namespace {

TEST(CommandLine, JoinsArgumentsQuotingThoseWithBlanks) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* line;
  };
  const Case cases[] = {
      {"plain", {"/usr/bin/host", "-L", "JP"}, "/usr/bin/host -L JP"},
      {"space in the path", {"/opt/My Host/host", "-L", "EN"}, "\"/opt/My Host/host\" -L EN"},
      {"tab", {"a\tb", "c"}, "\"a\tb\" c"},
      {"empty argument", {"host", "", "x"}, "host \"\" x"},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(joinCommandLine(c.arguments), c.line);
  }
}

TEST(CommandLine, SplitsProcContents) {
  using namespace std::string_literals;
  EXPECT_EQ(splitProcCommandLine("host\0-L\0JP\0"s),
            (std::vector<std::string>{"host", "-L", "JP"}));
  EXPECT_EQ(splitProcCommandLine("host\0\0x\0"s), (std::vector<std::string>{"host", "", "x"}));
  EXPECT_EQ(splitProcCommandLine("no terminator"s), (std::vector<std::string>{"no terminator"}));
  EXPECT_TRUE(splitProcCommandLine("").empty());
}

TEST(CommandLine, ThisProcessStartsWithItsProgram) {
  const std::string line = GetCommandLineA();
  EXPECT_NE(line.find("platform_tests"), std::string::npos) << line;
  EXPECT_EQ(line.c_str(), std::string(GetCommandLineA()));  // read once, kept
}

TEST(CodePage, CodesetNames) {
  struct Case {
    const char* codeset;
    int codePage;
  };
  const Case cases[] = {{"Shift_JIS", 932},
                        {"SJIS", 932},
                        {"cp932", 932},
                        {"WINDOWS-31J", 932},
                        {"UTF-8", 65001},
                        {"utf8", 65001},
                        {"ANSI_X3.4-1968", 20127},
                        {"EUC-JP", 20932},
                        {"ISO-8859-1", 28591},
                        {"ISO-8859-15", 28605},
                        {"CP1252", 1252},
                        {"KOI8-R", 0},
                        {"", 0},
                        {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset ? c.codeset : "null");
    EXPECT_EQ(codePageOfCodeset(c.codeset), c.codePage);
  }
}

TEST(KeyState, ShiftFromTheWindowSystem) {
  EXPECT_EQ(GetKeyState(nullptr, VK_SHIFT), 0);
  FakeWindowSystem windows;
  EXPECT_EQ(GetKeyState(windows.mainWindow(), VK_SHIFT), 0);
  windows.shiftDown = true;
  EXPECT_LT(GetKeyState(windows.mainWindow(), VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(windows.mainWindow(), 0x11), 0);
}

}  // namespace
