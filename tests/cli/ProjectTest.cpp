// 'dotscreen render --save-project' and '--project': a saved instance renders the same frame,
// the other options go on top, and bad project files are refused with clear messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRunner.h"
#include "ImageFile.h"

namespace {

class Project : public ScratchFolder {
 protected:
  CliResult run(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    args.push_back("-q");
    return runDotscreen(args, {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("config")});
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

const std::vector<std::string> kSaved = {
    "--set", "Dot Shape=Star",        "--set", "Dot Size=9",
    "--set", "Center Position=20,12", "--set", "Mask=None",
    "--key", "Global Rotation@0=0",   "--key", "Global Rotation@10=60",
    "--key", "Dot Color@0=#102030",   "--key", "Dot Color@10=#F0E0D0"};

TEST_F(Project, ASavedInstanceRendersTheSameFrame) {
  std::vector<std::string> save = {"solid:48x32:#FF808080",
                                   "-o",
                                   path("saved.png"),
                                   "--frame",
                                   "4",
                                   "--depth",
                                   "16",
                                   "--save-project",
                                   path("shot.dsproj")};
  save.insert(save.end(), kSaved.begin(), kSaved.end());
  const CliResult saved = run(save);
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const CliResult loaded = run({"solid:48x32:#FF808080", "-o", path("loaded.png"), "--frame", "4",
                                "--depth", "16", "--project", path("shot.dsproj")});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  const pfhost::World a = cli::readImageFile(path("saved.png"));
  EXPECT_TRUE(a == cli::readImageFile(path("loaded.png")));
  const CliResult plain =
      run({"solid:48x32:#FF808080", "-o", path("plain.png"), "--frame", "4", "--depth", "16"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_FALSE(a == cli::readImageFile(path("plain.png")));  // the project changed the frame

  // --set goes on top of the project, as it does of a preset.
  const CliResult over =
      run({"solid:48x32:#FF808080", "-o", path("over.png"), "--frame", "4", "--depth", "16",
           "--project", path("shot.dsproj"), "--set", "Dot Shape=Circle"});
  ASSERT_EQ(over.exitCode, 0) << over.err;
  EXPECT_FALSE(a == cli::readImageFile(path("over.png")));
  EXPECT_TRUE(
      strayFiles({"saved.png", "loaded.png", "plain.png", "over.png", "shot.dsproj"}).empty());
}

TEST_F(Project, SavesWithoutAnOutputAndKeepsLayerFilesByAbsolutePath) {
  const CliResult r = run({"solid:16x16", "--save-project", path("p.dsproj"), "--set", "Mask=Layer",
                           "--set", "Mask Target Layer=none"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = read("p.dsproj");
  EXPECT_TRUE(text.starts_with("# ")) << text;
  EXPECT_NE(text.find("\ndotscreen-project 1\neffect \""), std::string::npos) << text;
  EXPECT_NE(text.find("\nlayer-size 16 16\n"), std::string::npos);
  EXPECT_NE(text.find("param 15 14 popup \"Mask\" 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nlayer 16 none\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\nend\n"));
}

TEST_F(Project, RefusesProjectsThatCannotBeUsed) {
  write("cut.dsproj", "dotscreen-project 1\neffect \"VELLUM DOTSCREEN\"\nlayer-size 4 4\n");
  write("bad.dsproj", "dotscreen-project 1\nparam 3 3 float \"Dot Size\" big\n");
  write("other.dsproj", "dotscreen-project 1\neffect \"ELSE\"\nlayer-size 4 4\nsequence\nend\n");
  write("renumbered.dsproj",
        "dotscreen-project 1\neffect \"VELLUM DOTSCREEN\"\nlayer-size 4 4\n"
        "param 3 99 float \"Dot Size\" 4\nsequence\nend\n");
  struct Case {
    const char* file;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"none.dsproj", 1, "none.dsproj': no such file"},
      {"cut.dsproj", 2, "cut.dsproj' is incomplete: it has no 'sequence' line"},
      {"bad.dsproj", 2, "bad.dsproj': line 2: bad float value 'big' (give a decimal number)"},
      {"other.dsproj", 2, "is for the effect 'ELSE', not for 'VELLUM DOTSCREEN'"},
      {"renumbered.dsproj", 2, "parameter 3 is \"Dot Size\" (id 3, float), the project has id 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliResult r = run({"solid:4x4", "-o", path("out.png"), "--project", path(c.file)});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find("dotscreen render: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
  }
}

}  // namespace
