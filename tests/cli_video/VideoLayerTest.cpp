// A video given as a layer moves with the frame being rendered; ffmpeg makes and reads the clip.
#include <gtest/gtest.h>

#include "ImageFile.h"
#include "SolidLayer.h"
#include "Subprocess.h"
#include "cli/CliRunner.h"

namespace {

using pfhost::Depth;
using pfhost::World;

int covered(const World& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.at<PF_Pixel>(x, y).alpha != 0;
  return count;
}

class VideoLayer : public ScratchFolder {};

TEST_F(VideoLayer, ClipFramesSizeTheDotsOfTheirFrames) {
  ASSERT_TRUE(frontend::Subprocess::available("ffmpeg") &&
              frontend::Subprocess::available("ffprobe"))
      << "ffmpeg and ffprobe are needed (scripts/install-deps.sh installs them)";
  // Black, white, black, grey: lossless, so each frame decodes as it was made.
  const A_u_char greys[] = {0, 255, 0, 128};
  for (int f = 0; f < 4; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "map.%04d.png", f);
    frontend::writeImageFile(
        path(name), frontend::SolidLayer{40, 40, PF_Pixel{255, greys[f], greys[f], greys[f]}}.make(
                        Depth::Bits8));
  }
  frontend::Subprocess ffmpeg(
      {"ffmpeg", "-nostdin", "-v", "error", "-framerate", "10", "-start_number", "0", "-i",
       "file:" + path("map.%04d.png"), "-c:v", "png", "file:" + path("map.mov")},
      frontend::Subprocess::Pipe::None);
  ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();

  // Frames rendered three at a time, so the clip is asked for out of order; frames 4 and 5
  // lie past its end and hold its last frame.
  const CliResult r = runDotscreen({"render",   "solid:40x40:#FF808080",
                                    "--frames", "0-5",
                                    "--jobs",   "3",
                                    "-o",       path("out.####.png"),
                                    "--set",    "Custom Map Layer 1=" + path("map.mov"),
                                    "--set",    "Dot Size=0",
                                    "--set",    "Enable Effector 1=on",
                                    "--set",    "Absolute 1=on",
                                    "--set",    "ABS Size 1=16",
                                    "--set",    "Dot Distance X=20",
                                    "--set",    "Dot Distance Y=20",
                                    "--set",    "Mask=None",
                                    "--set",    "Effect Map 1=Use Custom Map",
                                    "--set",    "Clear Background=on",
                                    "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<int> coverage;
  for (int f = 0; f <= 5; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "out.%04d.png", f);
    coverage.push_back(covered(frontend::readImageFile(path(name))));
  }
  EXPECT_EQ(coverage[0], 0);
  EXPECT_GT(coverage[1], 0);
  EXPECT_EQ(coverage[2], 0);
  EXPECT_GT(coverage[3], 0);
  EXPECT_LT(coverage[3], coverage[1]);
  EXPECT_EQ(coverage[4], coverage[3]);
  EXPECT_EQ(coverage[5], coverage[3]);
}

}  // namespace
