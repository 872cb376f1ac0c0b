// Wrong command lines and unreadable inputs: the exit status and what the message says.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"

namespace {

class CommandErrors : public ScratchFolder {};

TEST_F(CommandErrors, ExitStatusAndMessage) {
  {
    std::ofstream notAnImage(path("text.png"));
    notAnImage << "plain text";
    std::ofstream badPreset(path("bad.json"));
    badPreset << "{\"values\": {\"Dot Size\": 12,}}";
    std::ofstream(path("entry.json")) << R"({"valeus": {}})";
    std::ofstream(path("name.json")) << R"({"values": {"Dot Sise": 3}})";
    std::ofstream(path("key.json")) << R"({"keyframes": {"Dot Size": [[0, 1, "hold", 2]]}})";
    std::ofstream(path("kind.json")) << R"({"values": {"Dot Size": {"a": 1}}})";
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> messageParts;
  };
  const std::string out = path("out.png");
  const Case cases[] = {
      {"unknown parameter suggests the nearest names",
       {"render", "solid:8x8", "-o", out, "--set", "Dot Sise=3"},
       2,
       {"unknown parameter 'Dot Sise'", "'Dot Size'"}},
      {"value above the valid range shows the range",
       {"render", "solid:8x8", "-o", out, "--set", "Dot Size=5000"},
       2,
       {"'Dot Size'", "0 to 1000"}},
      {"popup item that does not exist lists the items",
       {"render", "solid:8x8", "-o", out, "--set", "Dot Shape=Hexagon"},
       2,
       {"'Dot Shape'", "Circle, Square, Round Square, Cross, Star, Diamond"}},
      {"separator text is no item",
       {"render", "solid:8x8", "-o", out, "--set", "Blend Mode 1=(-"},
       2,
       {"'Blend Mode 1'", "no such item"}},
      {"checkbox word",
       {"render", "solid:8x8", "-o", out, "--set", "Invert Mask=maybe"},
       2,
       {"on, off, true, false, 1 or 0"}},
      {"integer slider takes no fraction",
       {"render", "solid:8x8", "-o", out, "--set", "Random Seed=1.5"},
       2,
       {"whole number"}},
      {"keyframe without a frame",
       {"render", "solid:8x8", "-o", out, "--key", "Dot Size=3"},
       2,
       {"NAME@FRAME=VALUE"}},
      {"missing input",
       {"render", path("nothing.png"), "-o", out},
       1,
       {"cannot read", "nothing.png", "no such file"}},
      {"unreadable input", {"render", path("text.png"), "-o", out}, 1, {"cannot read", "text.png"}},
      {"unknown output extension",
       {"render", "solid:8x8", "-o", path("out.xyz")},
       2,
       {"unknown extension '.xyz'", ".png"}},
      {"video format read but not written",
       {"render", "solid:8x8", "--frames", "0-1", "-o", path("o.avi")},
       2,
       {".mp4, .mov, .mkv"}},
      {"several frames into one image",
       {"render", "solid:8x8", "--frames", "0-3", "-o", out},
       2,
       {"4 frames", "out.####.png"}},
      {"no output", {"render", "solid:8x8"}, 2, {"no OUTPUT"}},
      {"no input", {"render", "-o", out}, 2, {"no INPUT"}},
      {"bad depth", {"render", "solid:8x8", "-o", out, "--depth", "12"}, 2, {"8, 16 or 32"}},
      {"bad path", {"render", "solid:8x8", "-o", out, "--path", "fast"}, 2, {"smart or classic"}},
      {"bad frame range", {"render", "solid:8x8", "-o", out, "--frames", "9-3"}, 2, {"A-B"}},
      {"no threads", {"render", "solid:8x8", "-o", out, "--threads", "0"}, 2, {"--threads", "0"}},
      {"bad solid", {"render", "solid:8by8", "-o", out}, 2, {"solid:WxH"}},
      {"unknown option",
       {"render", "solid:8x8", "-o", out, "--fast"},
       2,
       {"unknown option '--fast'"}},
      {"invalid preset names the place",
       {"render", "solid:8x8", "-o", out, "--preset", path("bad.json")},
       2,
       {"bad.json", "line 1, column 28"}},
      {"unknown preset entry",
       {"render", "solid:8x8", "-o", out, "--preset", path("entry.json")},
       2,
       {"unknown entry \"valeus\"", "values, keyframes"}},
      {"unknown name in a preset",
       {"render", "solid:8x8", "-o", out, "--preset", path("name.json")},
       2,
       {"'Dot Size'"}},
      {"keyframe that is no pair",
       {"render", "solid:8x8", "-o", out, "--preset", path("key.json")},
       2,
       {"keyframes of \"Dot Size\"", "[frame, value]"}},
      {"preset value of no kind",
       {"render", "solid:8x8", "-o", out, "--preset", path("kind.json")},
       2,
       {"\"Dot Size\"", "a string, a number"}},
      {"missing preset",
       {"render", "solid:8x8", "-o", out, "--preset", path("none.json")},
       1,
       {"none.json", "no such file"}},
      {"plug-in that is not one",
       {"render", "solid:8x8", "-o", out, "--plugin", path("text.png")},
       1,
       {"cannot load plug-in"}},
      {"unknown subcommand", {"paint"}, 2, {"unknown command 'paint'"}},
      {"info of a file that is no plug-in", {"info", path("text.png")}, 1, {"cannot load plug-in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runDotscreen(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const std::string& part : c.messageParts) {
      EXPECT_NE(r.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << r.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(
      strayFiles({"text.png", "bad.json", "entry.json", "name.json", "key.json", "kind.json"})
          .empty());
}

TEST_F(CommandErrors, MissingFfmpegIsNamed) {
  const CliResult r = runDotscreen({"render", "solid:8x8", "--frames", "0-1", "-o", path("o.mp4")},
                                   {"/usr/bin/env", "PATH=/nonexistent"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("'ffmpeg': not found"), std::string::npos) << r.err;
  EXPECT_TRUE(strayFiles({}).empty());
}

TEST_F(CommandErrors, HelpListsTheOptions) {
  const CliResult r = runDotscreen({"render", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"--set", "--key", "--preset", "--depth", "--frames", "--jobs", "--threads"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

// The effect's own code and text reach the user, and nothing is written.
TEST_F(CommandErrors, RenderErrorShowsTheEffectsCodeAndMessage) {
  for (const char* path : {"smart", "classic"}) {
    SCOPED_TRACE(path);
    const CliResult r = runDotscreen({"render", "solid:8x8", "-o", this->path("out.png"),
                                      "--plugin", DOTSCREEN_FAILING_PLUGIN, "--path", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("512"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the test effect refuses to render"), std::string::npos) << r.err;
    EXPECT_TRUE(strayFiles({}).empty());
  }
}

// A failure is reported once, by main, on one line that names the subcommand.
TEST_F(CommandErrors, AFailureIsReportedOnceOnOneLine) {
  const CliResult r = runDotscreen({"render", "solid:8x8", "-o", path("out.png"), "--plugin",
                                    DOTSCREEN_FAILING_PLUGIN, "--path", "classic"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "dotscreen render: the effect failed to render frame 0 "
            "(PF_Err_INTERNAL_STRUCT_DAMAGED, code 512): the test effect refuses to render");
}

}  // namespace
