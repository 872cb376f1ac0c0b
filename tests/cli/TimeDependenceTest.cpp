// A still rendered over several frames: the same frame every time while the effect's output does
// not depend on the time, a new random pattern per frame once "Random Interval" makes it so.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ImageFile.h"

namespace {

class TimeDependence : public ScratchFolder {
 protected:
  bool framesDiffer(const std::string& interval) {
    const CliResult r =
        runDotscreen({"render", "solid:40x30:#FF8080FF", "-o", path("f" + interval + ".####.png"),
                      "--frames", "1-3", "-q", "--set", "Size=50", "--set", "Distance X=5", "--set",
                      "Opacity=50", "--set", "Random Interval=" + interval},
                     {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("config")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const pfhost::World first = frontend::readImageFile(path("f" + interval + ".0001.png"));
    bool differ = false;
    for (const char* frame : {"0002", "0003"})
      differ = differ ||
               !(frontend::readImageFile(path("f" + interval + "." + frame + ".png")) == first);
    return differ;
  }
};

TEST_F(TimeDependence, FramesOfAStillChangeOnlyWhenTheRandomPatternFollowsTheTime) {
  EXPECT_FALSE(framesDiffer("0"));
  EXPECT_TRUE(framesDiffer("1"));
}

}  // namespace
