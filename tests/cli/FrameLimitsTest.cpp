// Frames at the host's size limit, and files that claim more than it takes or than the render
// can hold: refused from the header, before anything of the claimed size is allocated.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "ImageFile.h"

namespace {

class FrameLimits : public ScratchFolder {};

TEST_F(FrameLimits, SolidLayersTakeTheHostsLimit) {
  for (const auto& [size, width, height] :
       {std::tuple{"32767x1", 32767, 1}, std::tuple{"1x32767", 1, 32767}}) {
    SCOPED_TRACE(size);
    const CliResult r =
        runDotscreen({"render", std::string("solid:") + size, "-q", "-o", path("edge.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const cli::ImageFileReader written(path("edge.png"));
    EXPECT_EQ(written.width(), width);
    EXPECT_EQ(written.height(), height);
  }
  for (const char* size : {"32768x1", "1x32768"}) {
    SCOPED_TRACE(size);
    const CliResult r =
        runDotscreen({"render", std::string("solid:") + size, "-q", "-o", path("over.png")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("1 to 32767 pixels"), std::string::npos) << r.err;
  }
}

}  // namespace
