// 'dotscreen about' in both interface languages, and 'dotscreen options' storing and restoring
// the defaults of new instances, end to end and through the terminal dialog on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRunner.h"
#include "JsonDocument.h"
#include "TerminalDialog.h"
#include "UserError.h"

namespace {

class AboutOptions : public ScratchFolder {
 protected:
  CliResult run(const std::vector<std::string>& args) {
    return runDotscreen(args, {"/usr/bin/env", "XDG_CONFIG_HOME=" + config()});
  }
  std::string config() const { return path("config"); }
  std::filesystem::path settingsFile() const {
    return std::filesystem::path(config()) / "VELLUM" / "Tonework" / "Dotscreen.ini";
  }
  double dotSizeDefault() {
    const CliResult r = run({"params", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const frontend::Json list = frontend::Json::parse(r.out);
    for (const frontend::Json& e : list)
      if (e.at("name") == "Dot Size") return e.at("default").get<double>();
    return -1;
  }
};

TEST_F(AboutOptions, AboutTextInEachLanguage) {
  const CliResult jp = run({"-L", "JP", "about"});
  const CliResult en = run({"-L", "EN", "about"});
  ASSERT_EQ(jp.exitCode, 0) << jp.err;
  ASSERT_EQ(en.exitCode, 0) << en.err;
  // The version line, a blank line, and the credits line, which English leaves empty.
  EXPECT_TRUE(jp.out.starts_with("Dotscreen 1.5.4 Release ")) << jp.out;
  const std::size_t blank = jp.out.find("\n\n");
  ASSERT_NE(blank, std::string::npos) << jp.out;
  EXPECT_GT(jp.out.size(), blank + 3) << "no credits line: " << jp.out;
  EXPECT_EQ(jp.out.find('\r'), std::string::npos);
  EXPECT_EQ(en.out, jp.out.substr(0, blank) + "\n\n");
  EXPECT_NE(en.out, jp.out);

  EXPECT_EQ(run({"-LJP", "about"}).out, jp.out);
  const CliResult shift = run({"-L", "JP", "about", "--shift"});
  EXPECT_TRUE(shift.out.starts_with("Dotscreen 1.5.4 Release build:3 ")) << shift.out;
}

TEST_F(AboutOptions, StoredDefaultsApplyFromTheNextStartAndRestoreBringsTheBuiltInsBack) {
  EXPECT_EQ(dotSizeDefault(), 10);
  const CliResult store = run({"options", "--press", "2001", "--set", "Dot Size=33"});
  ASSERT_EQ(store.exitCode, 0) << store.err;
  EXPECT_NE(store.out.find(settingsFile().string()), std::string::npos) << store.out;
  EXPECT_NE(store.out.find("next start"), std::string::npos) << store.out;
  EXPECT_TRUE(std::filesystem::exists(settingsFile()));
  EXPECT_EQ(dotSizeDefault(), 33);

  // OK, Cancel and the close box change nothing.
  std::ifstream before(settingsFile());
  const std::string stored{std::istreambuf_iterator<char>(before), {}};
  for (const char* press : {"1", "2", "close"}) {
    SCOPED_TRACE(press);
    const CliResult r = run({"options", "--press", press, "--set", "Dot Size=5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("without a change"), std::string::npos) << r.out;
    std::ifstream after(settingsFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), stored);
  }

  const CliResult restore = run({"options", "--press", "2002"});
  ASSERT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_NE(restore.out.find("built-in defaults"), std::string::npos) << restore.out;
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(config()) / "VELLUM"));
  EXPECT_EQ(dotSizeDefault(), 10);
}

TEST_F(AboutOptions, RefusesABadCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"options", "--press", "2003"}, "dotscreen options: bad --press '2003' (give 2001 or 2002"},
      {{"options", "--press"}, "dotscreen options: --press needs a value"},
      {{"about", "--alt"}, "dotscreen about: unknown option '--alt'"},
      {{"-L"}, "dotscreen: -L needs a language code (e.g. -L JP or -L EN)"},
      {{"-L", "JP"}, "usage: dotscreen [-L JP|EN] <command>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(config()));
}

// The options dialog as the effect sets it up, with the store button disabled.
pfhost::DialogView optionsView(bool storeEnabled) {
  pfhost::DialogView view;
  view.title = "Dotscreen";
  const auto control = [](A_long id, PF_DialogItemKind kind, const char* text, A_long top,
                          bool on) {
    pfhost::DialogControl c;
    c.id = id;
    c.kind = kind;
    c.text = text;
    c.enabled = on;
    c.rect = {10, top, 200, top + 20};
    return c;
  };
  view.controls = {control(1, PF_DialogItem_DEFAULT_BUTTON, "OK", 200, true),
                   control(2000, PF_DialogItem_GROUP_BOX, "Settings", 5, true),
                   control(2001, PF_DialogItem_BUTTON, "Store", 40, storeEnabled),
                   control(2002, PF_DialogItem_BUTTON, "Restore", 70, true)};
  view.controls[1].rect = {5, 5, 210, 100};
  return view;
}

struct Answered {
  pfhost::DialogInput input;
  std::string shown;
};

Answered answer(const std::string& typed, bool storeEnabled) {
  std::FILE* in = fmemopen(const_cast<char*>(typed.data()), typed.size(), "r");
  char* shown = nullptr;
  std::size_t shownSize = 0;
  std::FILE* out = open_memstream(&shown, &shownSize);
  cli::TerminalDialog::Settings settings;
  settings.in = in;
  settings.out = out;
  cli::TerminalDialog dialog(settings);
  Answered a{dialog.nextInput(optionsView(storeEnabled)), {}};
  std::fclose(in);
  std::fclose(out);
  a.shown = shown;
  std::free(shown);
  return a;
}

TEST(TerminalDialog, NumbersTheButtonsFromTheTopAndReadsAChoice) {
  struct Case {
    const char* what;
    std::string typed;
    bool storeEnabled;
    pfhost::DialogInput::Kind kind;
    A_long control;
    const char* shown;
  };
  using Kind = pfhost::DialogInput::Kind;
  const Case cases[] = {
      {"store", "1\n", true, Kind::Press, 2001,
       "  Settings\n    1) Store\n    2) Restore\n  3) OK\n"},
      {"OK", "3\n", true, Kind::Press, 1, "Choose 1-3 (Esc or q cancels): "},
      {"q", "q\n", true, Kind::Escape, 0, ""},
      {"escape", "\x1b\n", true, Kind::Escape, 0, ""},
      {"end of input", "", true, Kind::Escape, 0, ""},
      {"out of range, then restore", "7\n2\n", true, Kind::Press, 2002,
       "no choice '7': give a number from 1 to 3, or q to cancel"},
      {"disabled, then cancel", "1\nq\n", false, Kind::Escape, 0,
       "1) Store  (disabled)\n    2) Restore\n  3) OK\nChoose 1-3 (Esc or q cancels): \"Store\" is "
       "disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answered a = answer(c.typed, c.storeEnabled);
    EXPECT_EQ(a.input.kind, c.kind);
    EXPECT_EQ(a.input.control, c.control);
    EXPECT_NE(a.shown.find(c.shown), std::string::npos) << a.shown;
  }
}

TEST(TerminalDialog, AScriptedPressOfADisabledButtonIsAUsageError) {
  cli::TerminalDialog::Settings settings;
  settings.press = cli::TerminalDialog::parsePress("2001");
  cli::TerminalDialog dialog(settings);
  try {
    dialog.nextInput(optionsView(false));
    ADD_FAILURE() << "no error";
  } catch (const frontend::UserError& e) {
    EXPECT_EQ(e.exitCode, frontend::kExitUsage);
    EXPECT_STREQ(e.what(), "cannot press 2001 \"Store\": the button is disabled");
  }
  cli::TerminalDialog enabled(settings);
  EXPECT_EQ(enabled.nextInput(optionsView(true)).control, 2001);
  // A press that leaves the dialog open is followed by the close box.
  EXPECT_EQ(enabled.nextInput(optionsView(true)).kind, pfhost::DialogInput::Kind::Close);
}

}  // namespace
