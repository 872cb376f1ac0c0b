// Sequences given as a layer move with the frame being rendered.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ImageFile.h"
#include "SolidLayer.h"

namespace {

using pfhost::Depth;
using pfhost::World;

// Dots sized by the custom map alone: none where the map is black, size 16 where it is white.
const std::vector<std::string> kSizedByMap = {
    "--set", "Dot Size=0",          "--set",  "Enable Effector 1=on",
    "--set", "Absolute 1=on",       "--set",  "ABS Size 1=16",
    "--set", "Dot Distance X=20",   "--set",  "Dot Distance Y=20",
    "--set", "Mask=None",           "--set",  "Effect Map 1=Use Custom Map",
    "--set", "Clear Background=on", "--quiet"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Pixels a dot covers.
int covered(const World& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.at<PF_Pixel>(x, y).alpha != 0;
  return count;
}

class MovingLayer : public ScratchFolder {
 protected:
  void writeMap(const std::string& name, A_u_char grey) {
    frontend::writeImageFile(
        path(name),
        frontend::SolidLayer{40, 40, PF_Pixel{255, grey, grey, grey}}.make(Depth::Bits8));
  }
};

TEST_F(MovingLayer, SequenceLayerAdvancesWithTheFrame) {
  // Files 1 to 3: black, white, grey; frame 0 comes before them, 5 after them.
  writeMap("map.0001.png", 0);
  writeMap("map.0002.png", 255);
  writeMap("map.0003.png", 128);
  for (const char* pattern : {"map.####.png", "map.%04d.png"}) {
    SCOPED_TRACE(pattern);
    const CliResult r = runDotscreen(
        join({"render", "solid:40x40:#FF808080", "--frames", "0-5", "-o", path("out.####.png"),
              "--jobs", "3", "--set", std::string("Custom Map Layer 1=") + path(pattern)},
             kSizedByMap));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> coverage;
    for (int f = 0; f <= 5; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "out.%04d.png", f);
      coverage.push_back(covered(frontend::readImageFile(path(name))));
    }
    // Frame 0 holds the first file, 4 and 5 the last.
    EXPECT_EQ(coverage[0], 0);
    EXPECT_EQ(coverage[1], 0);
    EXPECT_GT(coverage[2], coverage[3]);
    EXPECT_GT(coverage[3], 0);
    EXPECT_EQ(coverage[4], coverage[3]);
    EXPECT_EQ(coverage[5], coverage[3]);
  }
  // Frame 2 is the render the second file gives as a still layer.
  const CliResult still =
      runDotscreen(join({"render", "solid:40x40:#FF808080", "--frame", "2", "-o", path("still.png"),
                         "--set", "Custom Map Layer 1=" + path("map.0002.png")},
                        kSizedByMap));
  ASSERT_EQ(still.exitCode, 0) << still.err;
  EXPECT_TRUE(frontend::readImageFile(path("still.png")) ==
              frontend::readImageFile(path("out.0002.png")));
}

TEST_F(MovingLayer, DerivedLayerFollowsEachInputFrame) {
  writeMap("in.0000.png", 0);
  writeMap("in.0001.png", 255);
  const CliResult r = runDotscreen(join({"render", path("in.####.png"), "-o", path("out.####.png"),
                                         "--set", "Custom Map Layer 1=inv:luma"},
                                        kSizedByMap));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Dark input, big dots; light input, none.
  EXPECT_GT(covered(frontend::readImageFile(path("out.0000.png"))), 0);
  EXPECT_EQ(covered(frontend::readImageFile(path("out.0001.png"))), 0);
}

TEST_F(MovingLayer, SolidLayerIsNoSequenceThoughItsColourHasAHash) {
  writeMap("white.png", 255);
  const auto renderWith = [&](const std::string& layer, const std::string& out) {
    const CliResult r = runDotscreen(join({"render", "solid:40x40:#FF808080", "-o", path(out),
                                           "--set", "Custom Map Layer 1=" + layer},
                                          kSizedByMap));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return frontend::readImageFile(path(out));
  };
  const World solid = renderWith("solid:40x40:#FFFFFFFF", "solid.png");
  EXPECT_GT(covered(solid), 0);
  EXPECT_TRUE(solid == renderWith(path("white.png"), "file.png"));
}

TEST_F(MovingLayer, MissingClipNamesTheParameter) {
  const CliResult r = runDotscreen({"render", "solid:8x8", "-o", path("out.png"), "--set",
                                    "Custom Map Layer 2=" + path("none.####.png"), "--quiet"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("'Custom Map Layer 2': cannot read"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no file matches the pattern"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(path("out.png")));
}

}  // namespace
