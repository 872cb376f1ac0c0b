// 'dotscreen options' names the settings file the effect itself writes, for every way the
// user's application-data folder can be given.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"

namespace {

class SettingsFile : public ScratchFolder {};

TEST_F(SettingsFile, TheCommandNamesTheFileTheEffectWrites) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;  // before HOME=<scratch>/home
    const char* folder;                    // expected, below the scratch folder
  };
  const std::string xdg = path("xdg");
  const Case cases[] = {
      {"an absolute XDG_CONFIG_HOME", {"XDG_CONFIG_HOME=" + xdg}, "xdg"},
      {"trailing separators trimmed", {"XDG_CONFIG_HOME=" + xdg + "//"}, "xdg"},
      {"a relative XDG_CONFIG_HOME is ignored",
       {"XDG_CONFIG_HOME=relative/config"},
       "home/.config"},
      {"an empty XDG_CONFIG_HOME is ignored", {"XDG_CONFIG_HOME="}, "home/.config"},
      {"no XDG_CONFIG_HOME", {"-u", "XDG_CONFIG_HOME"}, "home/.config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> prefix = {"/usr/bin/env"};
    prefix.insert(prefix.end(), c.environment.begin(), c.environment.end());
    prefix.push_back("HOME=" + path("home"));
    const std::filesystem::path file = dir / c.folder / "VELLUM" / "Tonework" / "Dotscreen.ini";

    const CliResult store = runDotscreen({"options", "--press", "2001"}, prefix);
    EXPECT_EQ(store.exitCode, 0) << store.err;
    EXPECT_NE(store.out.find("'" + file.string() + "'"), std::string::npos) << store.out;
    EXPECT_TRUE(std::filesystem::exists(file));

    const CliResult restore = runDotscreen({"options", "--press", "2002"}, prefix);
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_NE(restore.out.find("'" + file.string() + "'"), std::string::npos) << restore.out;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
