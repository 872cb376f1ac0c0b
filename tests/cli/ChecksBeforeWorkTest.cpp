// What the command refuses before it renders a frame: each refusal with its exit status and
// message, and no output left behind.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "Subprocess.h"

namespace {

class ChecksBeforeWork : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(frontend::Subprocess::available("ffmpeg"))
        << "ffmpeg is needed to make the clip these checks read (scripts/install-deps.sh)";
    const CliResult seq =
        runDotscreen({"render", "solid:16x16", "-o", path("s.####.png"), "--frames", "0-2", "-q"});
    ASSERT_EQ(seq.exitCode, 0) << seq.err;
    frontend::Subprocess ffmpeg(
        {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=16x16:rate=10",
         "-frames:v", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "file:" + path("clip.mp4")},
        frontend::Subprocess::Pipe::None);
    ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();
    std::ofstream(path("bad-value.json")) << R"({"values": {"Dot Size": 5000}})";
    std::ofstream(path("layer.json")) << R"({"values": {"Mask Target Layer": "gone.png"}})";
    std::ofstream(path("plain-file")) << "not a folder";
  }
};

TEST_F(ChecksBeforeWork, RefusalsNameWhatIsWrongAndWriteNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> messageParts;
  };
  const std::string seqOut = path("out.####.png");
  const Case cases[] = {
      {"frames past the end of a sequence",
       {"render", path("s.####.png"), "--frames", "1-5", "-o", seqOut},
       2,
       {"--frames 1-5 goes beyond", "s.####.png", "its frames are 0-2", "frame 3 is missing"}},
      {"a frame before the start of a sequence",
       {"render", path("s.####.png"), "--frames", "-1-1", "-o", seqOut},
       2,
       {"its frames are 0-2", "frame -1 is missing"}},
      {"frames past the end of a clip",
       {"render", path("clip.mp4"), "--frames", "2-9", "-o", path("out.mp4")},
       2,
       {"--frames 2-9 goes beyond", "clip.mp4", "its frames are 0-2"}},
      {"output folder that does not exist",
       {"render", "solid:8x8", "-o", path("missing/out.png")},
       1,
       {"cannot write", "the folder '" + path("missing") + "' does not exist"}},
      {"sequence output under a file",
       {"render", path("s.####.png"), "-o", path("plain-file/out.####.png")},
       1,
       {"the folder '" + path("plain-file") + "' is not a folder"}},
      // Not even root may make files there, so the check cannot be passed by privilege.
      {"output folder that cannot be written",
       {"render", "solid:8x8", "-o", "/proc/self/out.png"},
       1,
       {"cannot write '/proc/self/out.png'", "the folder '/proc/self' cannot be written"}},
      {"unreadable layer file names its parameter",
       {"render", "solid:8x8", "-o", path("out.png"), "--set",
        "Custom Map Layer 2=" + path("gone.png")},
       1,
       {"'Custom Map Layer 2': cannot read", "gone.png", "no such file"}},
      {"unreadable layer file from a preset names its parameter",
       {"render", "solid:8x8", "-o", path("out.png"), "--preset", path("layer.json")},
       1,
       {"'Mask Target Layer': cannot read", "gone.png"}},
      {"bad preset value names the preset file",
       {"render", "solid:8x8", "-o", path("out.png"), "--preset", path("bad-value.json")},
       2,
       {"preset '" + path("bad-value.json") + "'", "'Dot Size'", "0 to 1000"}},
      {"mistyped option gets a suggestion",
       {"render", path("s.####.png"), "-o", seqOut, "--frmaes", "0-1"},
       2,
       {"unknown option '--frmaes'", "did you mean '--frames'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = runDotscreen(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const std::string& part : c.messageParts)
      EXPECT_NE(r.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << r.err;
    EXPECT_TRUE(strayFiles({"s.0000.png", "s.0001.png", "s.0002.png", "clip.mp4", "bad-value.json",
                            "layer.json", "plain-file"})
                    .empty());
  }
}

}  // namespace
