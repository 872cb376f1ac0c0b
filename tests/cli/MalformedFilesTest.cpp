// Malformed presets and projects given to 'dotscreen render': each refused with exit 2 and the
// line and column of the fault, before anything is rendered or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliRunner.h"

namespace {

class MalformedFiles : public ScratchFolder {
 protected:
  // Renders with the file given by `option` and asks for an image and a preset, neither of
  // which may appear.
  void expectRefused(const std::string& option, const std::string& text, const std::string& place,
                     const std::string& reason) {
    std::ofstream(path("in.json"), std::ios::binary) << text;
    const CliResult r = runDotscreen({"render", "solid:8x8", "-q", "-o", path("out.png"), option,
                                      path("in.json"), "--save-preset", path("saved.json")},
                                     {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("config")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("in.json': " + place + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    EXPECT_TRUE(strayFiles({"in.json"}).empty());
  }
};

struct Case {
  const char* what;
  const char* text;
  const char* place;
  const char* reason;
};

TEST_F(MalformedFiles, PresetsAreRefusedAtTheFault) {
  const Case cases[] = {
      {"leading zero", R"({"values": {"Dot Size": 012}})", "line 1, column 27",
       "unexpected number literal"},
      {"no integer part", R"({"values": {"Dot Size": .5}})", "line 1, column 25",
       "invalid literal"},
      {"no fraction digits", R"({"values": {"Dot Size": 1.}})", "line 1, column 27",
       "invalid number"},
      {"overflow", "{\"values\": {\n  \"Dot Size\": 1e400}}", "line 2, column 15",
       "number overflow parsing '1e400'"},
      {"bad escape", R"({"values": {"Dot \x53ize": 3}})", "line 1, column 19", "invalid string"},
      {"lone surrogate", R"({"values": {"Dot Shape": "\ud800"}})", "line 1, column 33",
       "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
      {"duplicate name", "{\"values\": {\"Dot Size\": 3,\n  \"Dot Size\": 4}}", "line 2, column 3",
       "the name \"Dot Size\" is given twice"},
      {"duplicate section", "{\"values\": {},\n\"values\": {}}", "line 2, column 1",
       "the name \"values\" is given twice"},
      {"values not an object", R"({"values": [3]})", "line 1, column 12",
       "\"values\" must be an object, not an array"},
      {"value of no kind", R"({"values": {"Dot Size": null}})", "line 1, column 25",
       "\"Dot Size\": give a string, a number"},
      {"value out of range", "{\"values\": {\n  \"Dot Size\": -5}}", "line 2, column 15",
       "bad value '-5' for 'Dot Size': out of range"},
      {"popup item that is not one", R"({"values": {"Dot Shape": "Blob"}})", "line 1, column 26",
       "bad value 'Blob' for 'Dot Shape': no such item"},
      {"unknown name", R"({"values": {"Dot Sise": 3}})", "line 1, column 13",
       "unknown parameter 'Dot Sise' (did you mean 'Dot Size'"},
      {"frame not a number", R"({"keyframes": {"Dot Size": [["0", 4]]}})", "line 1, column 30",
       "keyframes of \"Dot Size\": the frame must be a number, not a string"},
      {"keyframe not a pair", R"({"keyframes": {"Dot Size": [[0, 4, "hold", 5]]}})",
       "line 1, column 29", "each keyframe is [frame, value] or [frame, value, \"hold\"]"},
      {"interpolation not a word", R"({"keyframes": {"Dot Size": [[0, 4, 5]]}})",
       "line 1, column 36", "the interpolation must be a string, not a number"},
      {"unknown interpolation", R"({"keyframes": {"Dot Size": [[0, 4, "ease"]]}})",
       "line 1, column 36", "unknown interpolation \"ease\" (accepted: linear, hold)"},
      {"unknown section", R"({"values": {}, "look": 1})", "line 1, column 16",
       "unknown entry \"look\" (accepted: description, values, keyframes, background)"},
      {"not an object", "[]", "line 1, column 1", "a preset must be an object, not an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefused("--preset", c.text, c.place, c.reason);
  }
}

TEST_F(MalformedFiles, FilesThatCannotBeReadFailWithExitOne) {
  std::filesystem::create_directories(path("folder.json"));
  for (const char* option : {"--preset", "--project"}) {
    for (const auto& [name, reason] : {std::pair{"none.json", "no such file"},
                                       std::pair{"folder.json", "not a readable file"}}) {
      SCOPED_TRACE(std::string(option) + " " + name);
      const CliResult r =
          runDotscreen({"render", "solid:8x8", "-q", "-o", path("out.png"), option, path(name)});
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(
          r.err.find("cannot read " + std::string(option + 2) + " '" + path(name) + "': " + reason),
          std::string::npos)
          << r.err;
      EXPECT_FALSE(std::filesystem::exists(path("out.png")));
    }
  }
}

TEST_F(MalformedFiles, ProjectsAreRefusedAtTheFault) {
  const std::string head = "{\"format\": \"dotscreen-project\", \"version\": 1,\n";
  const std::string param =
      "{\"index\": 3, \"id\": 3, \"name\": \"Dot Size\", \"kind\": \"float\", \"value\": ";
  const std::string params =
      head + "\"effect\": \"VELLUM DOTSCREEN\", \"layerSize\": [4, 4],\n\"params\": [";
  const struct {
    const char* what;
    std::string text;
    const char* place;
    const char* reason;
  } cases[] = {
      {"leading zero", "{\"format\": \"dotscreen-project\", \"version\": 01}", "line 1, column 45",
       "unexpected number literal"},
      {"no integer part", params + param + ".5}]", "line 3, column 80", "invalid literal"},
      {"no fraction digits", params + param + "1.}]", "line 3, column 82", "invalid number"},
      {"overflow", params + param + "1e400}]", "line 3, column 80",
       "number overflow parsing '1e400'"},
      {"bad escape", head + "\"effect\": \"VELLUM\\xDOTSCREEN\"}", "line 2, column 19",
       "invalid string: forbidden character after backslash"},
      {"lone surrogate", head + "\"effect\": \"\\udbff\"}", "line 2, column 18",
       "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
      {"duplicate name", head + "\"version\": 1}", "line 2, column 1",
       "the name \"version\" is given twice"},
      {"effect not a string", head + "\"effect\": 7}", "line 2, column 11",
       "\"effect\" must be a string, not a number"},
      {"value of another kind", params + param + "true}]}", "line 3, column 80",
       "a float value must be a number, not true/false"},
      {"params not an array", head + "\"effect\": \"E\", \"layerSize\": [4, 4], \"params\": 3}",
       "line 2, column 47", "\"params\" must be an array, not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefused("--project", c.text, c.place, c.reason);
  }
}

}  // namespace
