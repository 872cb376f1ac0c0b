// Project files: the JSON form read back to the same bits, malformed files refused with the
// line and column and what is accepted, and whole files written.
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "CliRunner.h"
#include "UserError.h"

namespace {

using namespace pfhost;

bool sameValue(const ParamValue& a, const ParamValue& b) {
  return a.type == b.type && a.integer == b.integer &&
         std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.x == b.x && a.y == b.y &&
         std::memcmp(&a.pixel, &b.pixel, sizeof a.pixel) == 0;
}

void expectSameProject(const Project& a, const Project& b) {
  EXPECT_EQ(a.matchName, b.matchName);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.layers, b.layers);
  EXPECT_EQ(a.sequenceData, b.sequenceData);
  ASSERT_EQ(a.params.size(), b.params.size());
  for (std::size_t i = 0; i < a.params.size(); ++i) {
    SCOPED_TRACE(a.params[i].name);
    EXPECT_EQ(a.params[i].index, b.params[i].index);
    EXPECT_EQ(a.params[i].id, b.params[i].id);
    EXPECT_EQ(a.params[i].name, b.params[i].name);
    EXPECT_TRUE(sameValue(a.params[i].value, b.params[i].value));
    EXPECT_EQ(a.params[i].holds, b.params[i].holds);
    ASSERT_EQ(a.params[i].keyframes.size(), b.params[i].keyframes.size());
    auto k = b.params[i].keyframes.begin();
    for (const auto& [frame, value] : a.params[i].keyframes) {
      EXPECT_EQ(frame, k->first);
      EXPECT_TRUE(sameValue(value, k->second));
      ++k;
    }
  }
}

Project sampleProject() {
  Project p;
  p.matchName = "PF \"HOOK\" \\ 1";
  p.width = 640;
  p.height = 360;
  const PF_Pixel color{255, 1, 128, 254};
  p.params = {
      {1,
       11,
       "Count",
       ParamValue::slider(-7),
       {{0.0, ParamValue::slider(3)}, {12.5, ParamValue::slider(9)}, {20, ParamValue::slider(1)}},
       {12.5}},
      {2, 12, "Mode", ParamValue::popup(3), {}, {}},
      {3, 13, "On", ParamValue::checkbox(true), {}, {}},
      {4,
       14,
       "Size",
       ParamValue::floatSlider(0.1 + 0.2),
       {{-3.0, ParamValue::floatSlider(1e-300)}},
       {}},
      {5, 15, "Turn", ParamValue::angle(-2949121), {}, {}},
      {6, 16, "Centre", ParamValue::point(320 << 16, 180 * 65536 + 1), {}, {}},
      {7, 17, "Tint", ParamValue::color(color), {}, {}},
      {9, 19, "Name with\nnewline", ParamValue::slider(0), {}, {}},
  };
  p.layers = {{8, {LayerAssignment::Kind::File, "/tmp/a \"b\".png"}},
              {10, {LayerAssignment::Kind::Input, ""}},
              {11, {LayerAssignment::Kind::None, ""}}};
  p.sequenceData = {0x71, 0x65, 0x73, 0x70, 0x00, 0xff};
  return p;
}

TEST(ProjectFile, TextReadsBackToTheSameBits) {
  const Project project = sampleProject();
  const std::string text = frontend::formatProject(project);
  expectSameProject(frontend::parseProject(text, "'t'"), project);
  Project empty = project;
  empty.sequenceData.clear();
  empty.layers.clear();
  expectSameProject(frontend::parseProject(frontend::formatProject(empty), "'t'"), empty);
}

// A project on five lines: the parameters on line 3 from column 12, the layers on line 4 from
// column 12, the sequence string on line 5 at column 13.
std::string projectText(const std::string& params, const std::string& layers = "",
                        const std::string& sequence = "") {
  return "{\"format\": \"dotscreen-project\", \"version\": 1, \"effect\": \"E\",\n"
         "\"layerSize\": [4, 4],\n"
         "\"params\": [" +
         params +
         "],\n"
         "\"layers\": [" +
         layers +
         "],\n"
         "\"sequence\": \"" +
         sequence + "\"}";
}

std::string slider(const std::string& value, const std::string& more = "") {
  return "{\"index\": 1, \"id\": 1, \"name\": \"A\", \"kind\": \"slider\", \"value\": " + value +
         more + "}";
}

// Linear keyframes keep the two-element form that files had before holds, and such files
// still read, with every keyframe Linear.
TEST(ProjectFile, OnlyHoldKeyframesTakeAThirdElement) {
  const std::string text = frontend::formatProject(sampleProject());
  EXPECT_NE(text.find("12.5,\n          9,\n          \"hold\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"linear\""), std::string::npos);
  const Project old = frontend::parseProject(
      projectText(slider("3", ", \"keyframes\": [[0, 1], [5, 2, \"linear\"], [9, 4, \"hold\"]]")),
      "p");
  EXPECT_EQ(old.params.at(0).keyframes.size(), 3u);
  EXPECT_EQ(old.params.at(0).holds, std::set<double>{9});
}

TEST(ProjectFile, MalformedFilesAreRefusedWithTheLineColumnAndWhatIsAccepted) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string color = "{\"index\": 1, \"id\": 1, \"name\": \"A\", \"kind\": \"color\", ";
  const Case cases[] = {
      {"empty", "", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
      {"cut short", "{\"format\": \"dotscreen-project\",\n\"version\": 1",
       "line 2, column 13: syntax error while parsing object - unexpected end of input"},
      {"other file", "{\"values\": {}}", "line 1, column 1: the entry \"format\" is missing"},
      {"other format", "{\"format\": \"png\"}",
       "line 1, column 12: not a project file (\"format\" is not \"dotscreen-project\")"},
      {"newer format", "{\"format\": \"dotscreen-project\", \"version\": 2}",
       "line 1, column 44: format version 2 is not supported (this command reads 1)"},
      {"unknown entry", "{\"format\": \"dotscreen-project\", \"version\": 1, \"colour\": 3}",
       "line 1, column 47: unknown entry \"colour\" (accepted: format, version, effect,"},
      {"no sequence",
       "{\"format\": \"dotscreen-project\", \"version\": 1, \"effect\": \"E\",\n"
       "\"layerSize\": [4, 4], \"params\": [], \"layers\": []}",
       "line 1, column 1: the entry \"sequence\" is missing"},
      {"params not an array",
       "{\"format\": \"dotscreen-project\", \"version\": 1, \"effect\": \"E\",\n"
       "\"layerSize\": [4, 4], \"params\": {}}",
       "line 2, column 32: \"params\" must be an array, not an object"},
      {"layer size", projectText("").replace(projectText("").find("[4, 4]"), 6, "[4, 0]"),
       "line 2, column 18: the layer height 0 is out of range (give 1 to 32767)"},
      {"unknown kind",
       projectText("{\"index\": 1, \"id\": 1, \"name\": \"A\", \"kind\": \"fraction\", "
                   "\"value\": 3}"),
       "line 3, column 55: unknown value kind \"fraction\" (accepted: slider, popup,"},
      {"text for a number", projectText(slider("\"3x\"")),
       "line 3, column 74: a slider value must be a whole number from -2147483648 to 2147483647"},
      {"fraction for a slider", projectText(slider("3.5")),
       "line 3, column 74: a slider value must be a whole number"},
      {"leading zero", projectText(slider("03")),
       "line 3, column 75: syntax error while parsing object - unexpected number literal"},
      {"overflow", projectText(slider("1e400")),
       "line 3, column 74: number overflow parsing '1e400'"},
      {"point of one number",
       projectText("{\"index\": 1, \"id\": 1, \"name\": \"A\", \"kind\": \"point\", "
                   "\"value\": [3]}"),
       "line 3, column 73: give a point as [x, y] in 16.16 pixels"},
      {"colour range", projectText(color + "\"value\": [255, 0, 0, 256]}"),
       "line 3, column 85: a colour's blue 256 is out of range (give 0 to 255)"},
      {"name not a string",
       projectText("{\"index\": 1, \"id\": 1, \"name\": 3, \"kind\": \"slider\", \"value\": 3}"),
       "line 3, column 42: \"name\" must be a string, not a number"},
      {"lone surrogate in a name",
       projectText("{\"index\": 1, \"id\": 1, \"name\": \"\\ud800\", \"kind\": \"slider\"}"),
       "line 3, column 49: syntax error while parsing value - invalid string: surrogate"},
      {"bad escape",
       projectText(slider("3")).replace(projectText(slider("3")).find("\"A\""), 3, "\"\\a\""),
       "line 3, column 44: syntax error while parsing value - invalid string: forbidden character"},
      {"repeated name", projectText(slider("3", ", \"value\": 4")),
       "line 3, column 77: the name \"value\" is given twice in this object"},
      {"unknown param entry", projectText(slider("3", ", \"unit\": \"px\"")),
       "line 3, column 77: unknown entry \"unit\" "
       "(accepted: index, id, name, kind, value, keyframes)"},
      {"keyframe of another kind", projectText(slider("3", ", \"keyframes\": [[0, 1.5]]")),
       "line 3, column 95: a slider value must be a whole number"},
      {"keyframes out of order", projectText(slider("3", ", \"keyframes\": [[5, 1], [5, 2]]")),
       "line 3, column 100: keyframes go by ascending frame, each frame once"},
      {"unknown interpolation", projectText(slider("3", ", \"keyframes\": [[5, 1, \"ease\"]]")),
       "line 3, column 98: unknown interpolation \"ease\" (accepted: linear, hold)"},
      {"keyframe of four", projectText(slider("3", ", \"keyframes\": [[5, 1, \"hold\", 2]]")),
       "line 3, column 91: each keyframe is [frame, value] or [frame, value, \"hold\"]"},
      {"repeated param", projectText(slider("3") + ", " + slider("3")),
       "line 3, column 88: parameter 1 is out of order or repeated (give them in host order)"},
      {"layer kind", projectText("", "{\"index\": 3, \"kind\": \"picture\"}"),
       "line 4, column 33: unknown layer kind \"picture\" (accepted: none, input, file)"},
      {"file without path", projectText("", "{\"index\": 3, \"kind\": \"file\"}"),
       "line 4, column 12: the entry \"path\" is missing"},
      {"layer twice",
       projectText("", "{\"index\": 3, \"kind\": \"none\"}, {\"index\": 3, \"kind\": \"input\"}"),
       "line 4, column 52: layer parameter 3 is given twice"},
      {"odd hex", projectText("", "", "7"),
       "line 5, column 13: the sequence data has an odd number of hex digits"},
      {"bad hex", projectText("", "", "7g"),
       "line 5, column 13: the sequence data holds a character that is not a hex digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      frontend::parseProject(c.text, "project 'p'");
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      EXPECT_NE(std::string(e.what()).find(std::string("project 'p': ") + c.message),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(frontend::parseProject(projectText(slider("3")), "p").params.at(0).value.integer, 3);
}

class ProjectFileWrites : public ScratchFolder {};

TEST_F(ProjectFileWrites, WritesWholeFilesAndSaysWhatIsWrongWithMissingOnes) {
  const auto target = dir / "shot.dsproj";
  frontend::writeProjectFile(target, sampleProject());
  expectSameProject(frontend::readProjectFile(target), sampleProject());
  EXPECT_TRUE(strayFiles({"shot.dsproj"}).empty());  // no temporary file left
  const auto refusal = [](auto action) -> std::string {
    try {
      action();
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitFailure);
      return e.what();
    }
    return "no error";
  };
  EXPECT_NE(refusal([&] {
              frontend::readProjectFile(dir / "none.dsproj");
            }).find("cannot read project '" + (dir / "none.dsproj").string() + "': no such file"),
            std::string::npos);
  EXPECT_NE(
      refusal([&] { frontend::writeProjectFile(dir / "no" / "shot.dsproj", sampleProject()); })
          .find("cannot write '" + (dir / "no" / "shot.dsproj").string() + "': the folder '" +
                (dir / "no").string() + "' does not exist"),
      std::string::npos);
  std::ofstream(dir / "plain") << "a file";
  EXPECT_NE(refusal([&] {
              frontend::writeProjectFile(dir / "plain" / "shot.dsproj", sampleProject());
            }).find("the folder '" + (dir / "plain").string() + "' is not a folder"),
            std::string::npos);
}

}  // namespace
