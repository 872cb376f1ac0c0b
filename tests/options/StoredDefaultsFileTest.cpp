#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "options/StoredDefaultsFile.h"
#include "params/ParamId.h"
#include "params/ParamRegistry.h"
#include "params/ParameterList.h"
#include "platform/ShellFiles.h"
#include "support/RecordingHost.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::params;
using namespace dotscreen::options;
using namespace dotscreen::platform;

namespace {

namespace fs = std::filesystem;

constexpr A_long kRandomSeedId = paramId(ParamId::RandomSeed);  // integer slider, default 0
constexpr A_long kDotSizeId = paramId(ParamId::DotSize);        // floating-point slider, default 10

// An application-data folder of its own, with the settings file's folders in it.
class StoredDefaultsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.path().empty());
    if (ParamRegistry::instance().count() == 0) buildParameterList();
  }

  std::string appData() const { return temp.path() + "/config"; }
  std::string tonework() const { return appData() + "/VELLUM/Tonework"; }
  std::string iniFile() const { return tonework() + "/Dotscreen.ini"; }

  void writeIni(const std::string& text) const {
    fs::create_directories(tonework());
    std::ofstream(iniFile()) << text;
  }

  const PF_ParamDef& addedParam(A_long id) const {
    return host.added.at(static_cast<std::size_t>(ParamRegistry::instance().hostIndexOf(id) - 1));
  }

  ScopedTempFolder temp;
  ScopedEnv xdg{"XDG_CONFIG_HOME", appData().c_str()};
  RecordingHost host;
  PF_OutData out{};
};

TEST_F(StoredDefaultsFileTest, PathIsUnderTheApplicationDataFolder) {
  char path[MAX_PATH] = "unchanged";
  ASSERT_TRUE(defaultsFilePath(path));
  EXPECT_EQ(std::string(path), iniFile());

  ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_FALSE(defaultsFilePath(path));
  EXPECT_STREQ(path, "");
}

TEST_F(StoredDefaultsFileTest, PathThatDoesNotFitFails) {
  // 260 bytes hold 259 characters: a folder of 229 leaves 30 for "/VELLUM/Tonework/Dotscreen.ini".
  const std::string fits = "/" + std::string(228, 'a');
  const std::string tooLong = fits + "a";
  char path[MAX_PATH];
  {
    ScopedEnv folder("XDG_CONFIG_HOME", fits.c_str());
    ASSERT_TRUE(defaultsFilePath(path));
    EXPECT_EQ(std::strlen(path), 259u);
  }
  ScopedEnv folder("XDG_CONFIG_HOME", tooLong.c_str());
  EXPECT_FALSE(defaultsFilePath(path));
  EXPECT_STREQ(path, "");
}

TEST_F(StoredDefaultsFileTest, ParamsSetupReadsStoredDefaultsWhereTheHostUsesThem) {
  writeIni("[Version=1.5]\nRandom Seed=42\nDot Size=33.5\n");
  struct Case {
    const char* what;
    A_long applId;
    A_short major, minor;
    bool stored;
  };
  constexpr Case kCases[] = {
      {"After Effects 12.11", PF_APPL_ID_AFTER_EFFECTS, 12, 11, false},
      {"After Effects 11.15", PF_APPL_ID_AFTER_EFFECTS, 11, 15, false},
      {"After Effects 12.12", PF_APPL_ID_AFTER_EFFECTS, 12, 12, true},
      {"After Effects 13.0", PF_APPL_ID_AFTER_EFFECTS, 13, 0, true},
      {"another host", PF_APPL_ID_PREMIERE, 1, 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host.added.clear();
    host.addIndices.clear();
    host.reportHost(c.applId, c.major, c.minor);
    out.num_params = 0;
    ASSERT_EQ(setupParamsWithStoredDefaults(&host.in, &out), PF_Err_NONE);
    EXPECT_EQ(out.num_params, 123);
    ASSERT_EQ(host.added.size(), 122u);
    EXPECT_EQ(addedParam(kRandomSeedId).u.sd.value, c.stored ? 42 : 0);
    EXPECT_EQ(addedParam(kDotSizeId).u.fs_d.value, c.stored ? 33.5 : 10.0);
    EXPECT_STREQ(ParamRegistry::instance().storedDefaultsSection(), c.stored ? "Version=1.5" : "");
  }
}

TEST_F(StoredDefaultsFileTest, AnotherVersionsSectionIsNotRead) {
  writeIni("[Version=1.4]\nRandom Seed=42\nDot Size=33.5\n");
  ASSERT_EQ(setupParamsWithStoredDefaults(&host.in, &out), PF_Err_NONE);
  EXPECT_EQ(addedParam(kRandomSeedId).u.sd.value, 0);
  EXPECT_EQ(addedParam(kDotSizeId).u.fs_d.value, 10.0);
}

TEST_F(StoredDefaultsFileTest, UnknownApplicationDataFolderGivesBuiltInDefaults) {
  writeIni("[Version=1.5]\nRandom Seed=42\n");
  ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  ASSERT_EQ(setupParamsWithStoredDefaults(&host.in, &out), PF_Err_NONE);
  EXPECT_EQ(addedParam(kRandomSeedId).u.sd.value, 0);
  EXPECT_STREQ(ParamRegistry::instance().storedDefaultsSection(), "");
}

TEST_F(StoredDefaultsFileTest, FailedAdditionStopsTheListButCountsEveryParameter) {
  host.failAddNumber = 5;
  EXPECT_EQ(setupParamsWithStoredDefaults(&host.in, &out), host.addError);
  EXPECT_EQ(host.addIndices.size(), 5u);
  EXPECT_EQ(out.num_params, 123);
}

TEST_F(StoredDefaultsFileTest, DeleteKeepsFoldersThatHoldOtherFiles) {
  writeIni("[Version=1.5]\n");
  std::ofstream(tonework() + "/Other.ini") << "x";
  deleteDefaultsFile(iniFile().c_str());
  EXPECT_FALSE(fs::exists(iniFile()));
  EXPECT_TRUE(fs::exists(tonework() + "/Other.ini"));
  EXPECT_TRUE(fs::is_directory(appData() + "/VELLUM"));
}

TEST_F(StoredDefaultsFileTest, DeleteRemovesEmptyFoldersUpToTheApplicationDataFolder) {
  struct Case {
    const char* what;
    bool withFile;
    const char* besideTonework;  // a file in VELLUM, or null
  };
  constexpr Case kCases[] = {
      {"file and both folders", true, nullptr},
      {"no file, empty folders", false, nullptr},
      {"VELLUM holds another file", true, "Other.txt"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(tonework());
    if (c.withFile) writeIni("[Version=1.5]\n");
    if (c.besideTonework) std::ofstream(appData() + "/VELLUM/" + c.besideTonework) << "x";
    deleteDefaultsFile(iniFile().c_str());
    EXPECT_FALSE(fs::exists(tonework()));
    EXPECT_EQ(fs::exists(appData() + "/VELLUM"), c.besideTonework != nullptr);
    EXPECT_TRUE(fs::is_directory(appData()));
    fs::remove_all(appData() + "/VELLUM");
  }
}

TEST_F(StoredDefaultsFileTest, DeleteNeverWalksOutsideTheApplicationDataFolder) {
  const std::string elsewhere = temp.path() + "/elsewhere/Tonework";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere + "/Dotscreen.ini") << "x";
  deleteDefaultsFile((elsewhere + "/Dotscreen.ini").c_str());
  EXPECT_FALSE(fs::exists(elsewhere + "/Dotscreen.ini"));
  EXPECT_TRUE(fs::is_directory(elsewhere));
}

}  // namespace
