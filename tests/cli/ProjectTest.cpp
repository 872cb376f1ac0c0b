// 'dotscreen render --save-project' and '--project': a saved instance renders the same frame,
// the other options go on top, and bad project files are refused with clear messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRunner.h"
#include "ImageFile.h"
#include "JsonDocument.h"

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
  const pfhost::World a = frontend::readImageFile(path("saved.png"));
  EXPECT_TRUE(a == frontend::readImageFile(path("loaded.png")));
  const CliResult plain =
      run({"solid:48x32:#FF808080", "-o", path("plain.png"), "--frame", "4", "--depth", "16"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_FALSE(a == frontend::readImageFile(path("plain.png")));  // the project changed the frame

  // --set goes on top of the project, as it does of a preset.
  const CliResult over =
      run({"solid:48x32:#FF808080", "-o", path("over.png"), "--frame", "4", "--depth", "16",
           "--project", path("shot.dsproj"), "--set", "Dot Shape=Circle"});
  ASSERT_EQ(over.exitCode, 0) << over.err;
  EXPECT_FALSE(a == frontend::readImageFile(path("over.png")));
  EXPECT_TRUE(
      strayFiles({"saved.png", "loaded.png", "plain.png", "over.png", "shot.dsproj"}).empty());
}

TEST_F(Project, SavesWithoutAnOutputAndKeepsLayerFilesByAbsolutePath) {
  ASSERT_EQ(run({"solid:4x4", "-o", path("in.png")}).exitCode, 0);
  const CliResult r =
      run({"solid:16x16", "--save-project", path("p.dsproj"), "--set", "Mask=Layer", "--set",
           "Mask Target Layer=none", "--set", "Custom Map Layer 1=" + path("in.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const frontend::Json doc = frontend::Json::parse(read("p.dsproj"));
  EXPECT_EQ(doc.at("format"), "dotscreen-project");
  EXPECT_EQ(doc.at("version"), 1);
  EXPECT_EQ(doc.at("effect"), "VELLUM DOTSCREEN");
  EXPECT_EQ(doc.at("layerSize"), frontend::Json::array({16, 16}));
  const auto param = [&](int index) {
    for (const frontend::Json& p : doc.at("params"))
      if (p.at("index") == index) return p;
    return frontend::Json();
  };
  EXPECT_EQ(param(15),
            frontend::Json::parse(
                R"({"index": 15, "id": 14, "name": "Mask", "kind": "popup", "value": 3})"));
  const auto layer = [&](int index) {
    for (const frontend::Json& l : doc.at("layers"))
      if (l.at("index") == index) return l;
    return frontend::Json();
  };
  EXPECT_EQ(layer(16), frontend::Json::parse(R"({"index": 16, "kind": "none"})"));
  const frontend::Json file = layer(40);
  EXPECT_EQ(file.value("kind", ""), "file");
  EXPECT_EQ(file.value("path", ""), std::filesystem::absolute(path("in.png")).string());
  // The 24 flat bytes, starting with the magic 'pseq' as a little-endian number.
  const std::string sequence = doc.at("sequence").get<std::string>();
  EXPECT_EQ(sequence.size(), 48u);
  EXPECT_TRUE(sequence.starts_with("71657370")) << sequence;
}

// A Hold keyframe from a preset travels into the project and holds there: frame 5 between
// keyframes at 0 (hold) and 10 renders as the value of frame 0, and saving the loaded
// project again keeps the mark.
TEST_F(Project, HoldKeyframesGoFromPresetsToProjectsAndHold) {
  write("hold.json", R"({"values": {"Dot Shape": "Square", "Dot Size": 9, "Mask": "None"},
      "keyframes": {"Global Rotation": [[0, 20, "hold"], [10, 80]]}})");
  const std::vector<std::string> still = {"solid:48x32:#FF808080", "--frame", "5"};
  const auto render = [&](const std::string& out, std::vector<std::string> more) {
    std::vector<std::string> args = still;
    args.insert(args.end(), {"-o", path(out)});
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
  };
  ASSERT_EQ(
      render("a.png", {"--preset", path("hold.json"), "--save-project", path("a.dsproj")}).exitCode,
      0);
  EXPECT_NE(read("a.dsproj").find("\"hold\""), std::string::npos) << read("a.dsproj");
  const CliResult loaded =
      render("b.png", {"--project", path("a.dsproj"), "--save-project", path("b.dsproj")});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_EQ(read("a.dsproj"), read("b.dsproj"));
  ASSERT_EQ(render("held.png", {"--set", "Dot Shape=Square", "--set", "Dot Size=9", "--set",
                                "Mask=None", "--set", "Global Rotation=20"})
                .exitCode,
            0);
  ASSERT_EQ(render("ramp.png", {"--set", "Dot Shape=Square", "--set", "Dot Size=9", "--set",
                                "Mask=None", "--set", "Global Rotation=50"})
                .exitCode,
            0);
  const pfhost::World b = frontend::readImageFile(path("b.png"));
  EXPECT_TRUE(b == frontend::readImageFile(path("a.png")));
  EXPECT_TRUE(b == frontend::readImageFile(path("held.png")));
  EXPECT_FALSE(b == frontend::readImageFile(path("ramp.png")));
}

TEST_F(Project, RefusesProjectsThatCannotBeUsed) {
  const std::string head = "{\"format\": \"dotscreen-project\", \"version\": 1,\n";
  write("cut.dsproj", head + "\"effect\": \"VELLUM DOTSCREEN\", \"layerSize\": [4, 4]");
  write("bad.dsproj", head +
                          "\"effect\": \"E\", \"layerSize\": [4, 4], \"params\": [\n"
                          "{\"index\": 3, \"id\": 3, \"name\": \"Dot Size\", "
                          "\"kind\": \"float\", \"value\": \"big\"}]}");
  const std::string tail = "\"layers\": [], \"sequence\": \"\"}";
  write("other.dsproj",
        head + "\"effect\": \"ELSE\", \"layerSize\": [4, 4], \"params\": [], " + tail);
  write("renumbered.dsproj",
        head + "\"effect\": \"VELLUM DOTSCREEN\", \"layerSize\": [4, 4], \"params\": [" +
            "{\"index\": 3, \"id\": 99, \"name\": \"Dot Size\", \"kind\": \"float\", " +
            "\"value\": 4}], " + tail);
  struct Case {
    const char* file;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"none.dsproj", 1, "none.dsproj': no such file"},
      {"cut.dsproj", 2,
       "cut.dsproj': line 2, column 50: syntax error while parsing object - "
       "unexpected end of input"},
      {"bad.dsproj", 2,
       "bad.dsproj': line 3, column 69: a float value must be a number, not a string"},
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

// Values in a project get the checks and the messages of the same values given with --set,
// placed at the value in the file; a separator item, which the host holds, is a value too.
TEST_F(Project, ValuesGetTheChecksOfTheCommandLine) {
  struct Case {
    const char* what;
    const char* param;  // the one entry of "params"
    const char* set;    // the same value for --set, or nothing when the value is accepted
  };
  const Case cases[] = {
      {"float above its range",
       R"({"index": 3, "id": 3, "name": "Dot Size", "kind": "float", "value": 99999})",
       "Dot Size=99999"},
      {"float below its range",
       R"({"index": 3, "id": 3, "name": "Dot Size", "kind": "float", "value": -50})",
       "Dot Size=-50"},
      {"keyframe out of range",
       R"({"index": 3, "id": 3, "name": "Dot Size", "kind": "float", "value": 10,
           "keyframes": [[0, 10], [4, 2000]]})",
       "Dot Size=2000"},
      {"slider out of range",
       R"({"index": 22, "id": 21, "name": "Random Seed", "kind": "slider", "value": 10001})",
       "Random Seed=10001"},
      {"popup item that is not one",
       R"({"index": 1, "id": 1, "name": "Dot Shape", "kind": "popup", "value": 7})", "Dot Shape=7"},
      {"point beyond 16.16",
       R"({"index": 11, "id": 11, "name": "Center Position", "kind": "point",
           "value": [2147483647, 0]})",
       "Center Position=32767.99998,0"},
      {"separator item",
       R"({"index": 39, "id": 136, "name": "Effect Map 1", "kind": "popup", "value": 2})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("shot.dsproj", std::string("{\"format\": \"dotscreen-project\", \"version\": 1,\n") +
                             "\"effect\": \"VELLUM DOTSCREEN\", \"layerSize\": [4, 4],\n" +
                             "\"params\": [\n" + c.param +
                             "],\n\"layers\": [], \"sequence\": \"\"}");
    const CliResult r = run({"solid:4x4", "-o", path("out.png"), "--project", path("shot.dsproj")});
    if (c.set == nullptr) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      std::filesystem::remove(path("out.png"));
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const CliResult set = run({"solid:4x4", "-o", path("out.png"), "--set", c.set});
    ASSERT_EQ(set.exitCode, 2) << set.err;
    const std::string prefix = "dotscreen render: ";
    ASSERT_TRUE(set.err.starts_with(prefix)) << set.err;
    EXPECT_NE(r.err.find(prefix + "project '" + path("shot.dsproj") + "': line "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(set.err.substr(prefix.size())), std::string::npos)
        << r.err << "\nnot the message of --set: " << set.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
  }
}

}  // namespace
