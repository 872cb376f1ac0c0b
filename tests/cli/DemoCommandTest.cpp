// 'dotscreen demo' writes a finished PNG and says where.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ImageFile.h"

namespace {

class DemoCommand : public ScratchFolder {};

TEST_F(DemoCommand, WritesAPngWithDotsOnATransparentGround) {
  const CliResult r = runDotscreen({"demo", "-o", path("demo.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("demo.png"), std::string::npos) << r.out;
  const pfhost::World image = frontend::readImageFile(path("demo.png"));
  EXPECT_EQ(image.width(), 640);
  EXPECT_EQ(image.height(), 400);
  int opaque = 0, clear = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const A_u_char a = image.at<PF_Pixel>(x, y).alpha;
      opaque += a == 255;
      clear += a == 0;
    }
  }
  EXPECT_GT(opaque, 640 * 400 / 10);
  EXPECT_GT(clear, 640 * 400 / 10);
  EXPECT_TRUE(strayFiles({"demo.png"}).empty());
}

TEST_F(DemoCommand, RefusesAnUnknownExtension) {
  const CliResult r = runDotscreen({"demo", "-o", path("demo.txt")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown image extension"), std::string::npos) << r.err;
}

}  // namespace
