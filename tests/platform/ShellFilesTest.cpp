#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ShellFiles.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::platform;

namespace {

namespace fs = std::filesystem;

std::string appDataFolder() {
  char path[MAX_PATH] = "unchanged";
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, 0))
    return "<failed:" + std::string(path) + ">";
  return path;
}

TEST(ShellFiles, ApplicationDataFolderFollowsXdgThenHome) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(appDataFolder(), "/xdg/config");
  }
  struct Case {
    const char* what;
    const char* xdg;
  };
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config//");
    EXPECT_EQ(appDataFolder(), "/xdg/config");
  }
  constexpr Case kFallbacks[] = {{"unset", nullptr}, {"empty", ""}, {"relative", "rel/config"}};
  for (const Case& c : kFallbacks) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(appDataFolder(), "/home/someone/.config");
  }
}

TEST(ShellFiles, ApplicationDataFolderFailsCleanly) {
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  {
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(appDataFolder(), "<failed:>");
  }
  const std::string tooLong = "/" + std::string(MAX_PATH, 'x');
  ScopedEnv home("XDG_CONFIG_HOME", tooLong.c_str());
  EXPECT_EQ(appDataFolder(), "<failed:>");
  char path[MAX_PATH] = "unchanged";
  EXPECT_EQ(SHGetSpecialFolderPathA(nullptr, path, 5, 0), 0);
  EXPECT_STREQ(path, "");
}

TEST(ShellFiles, ApplicationDataFolderIsCreatedOnRequest) {
  ScopedTempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string config = temp.path() + "/a/config";
  ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  char path[MAX_PATH];
  ASSERT_NE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, 0), 0);
  EXPECT_FALSE(fs::exists(config));
  ASSERT_NE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, 1), 0);
  EXPECT_TRUE(fs::is_directory(config));
}

TEST(ShellFiles, CreateDirectoryMakesEveryMissingParent) {
  ScopedTempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string deep = temp.path() + "/VELLUM/Tonework";
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, deep.c_str(), nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, deep.c_str(), nullptr), ERROR_ALREADY_EXISTS);

  const std::string file = temp.path() + "/file";
  std::ofstream(file) << "x";
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, file.c_str(), nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, (file + "/below").c_str(), nullptr), ERROR_FILE_EXISTS);
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, "relative/folder", nullptr), ERROR_BAD_PATHNAME);
  const std::string tooLong = temp.path() + "/" + std::string(MAX_PATH, 'x');
  EXPECT_EQ(SHCreateDirectoryExA(nullptr, tooLong.c_str(), nullptr), ERROR_FILENAME_EXCED_RANGE);
}

TEST(ShellFiles, RemoveDirectoryOnlyRemovesEmptyFolders) {
  ScopedTempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string folder = temp.path() + "/folder";
  fs::create_directory(folder);
  std::ofstream(folder + "/kept") << "x";
  EXPECT_EQ(RemoveDirectoryA(folder.c_str()), 0);
  EXPECT_TRUE(fs::exists(folder + "/kept"));
  fs::remove(folder + "/kept");
  EXPECT_NE(RemoveDirectoryA(folder.c_str()), 0);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(RemoveDirectoryA(folder.c_str()), 0);
}

TEST(ShellFiles, DeleteFileDeletesFilesOnly) {
  ScopedTempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::string file = temp.path() + "/Dotscreen.ini";
  std::ofstream(file) << "[Version=1.5]\n";
  EXPECT_NE(DeleteFileA(file.c_str()), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(DeleteFileA(file.c_str()), 0);
  EXPECT_EQ(DeleteFileA(temp.path().c_str()), 0);
  EXPECT_TRUE(fs::is_directory(temp.path()));
}

TEST(ShellFiles, PathRemoveFileSpecCutsTheLastComponent) {
  struct Case {
    const char* path;
    const char* trimmed;
    bool removed;
  };
  constexpr Case kCases[] = {
      {"/home/u/.config/VELLUM/Tonework/Dotscreen.ini", "/home/u/.config/VELLUM/Tonework", true},
      {"/home/u/.config/VELLUM", "/home/u/.config", true},
      {"/a/b/", "/a/b", true},
      {"/a", "/", true},
      {"/", "/", false},
      {"name.ini", "", true},
      {"", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s", c.path);
    EXPECT_EQ(PathRemoveFileSpecA(path) != 0, c.removed);
    EXPECT_STREQ(path, c.trimmed);
  }
}

}  // namespace
