// 'dotscreen demo': the picture and three looks of it, each what 'render --look' gives.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ImageFile.h"
#include "support/PixelPrinters.h"

namespace {

class DemoCommand : public ScratchFolder {};

TEST_F(DemoCommand, SheetHoldsThePictureAndWhatRenderGivesForEachLook) {
  const CliResult picture = runDotscreen({"demo", "--picture", path("photo.png")});
  ASSERT_EQ(picture.exitCode, 0) << picture.err;
  const CliResult r = runDotscreen({"demo", "-o", path("demo.png")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("demo.png"), std::string::npos) << r.out;
  const pfhost::World sheet = frontend::readImageFile(path("demo.png"));
  ASSERT_EQ(sheet.width(), 2 * 640 + 3 * 8);
  ASSERT_EQ(sheet.height(), 2 * 400 + 3 * 8);
  // Tiles in reading order at (8, 8), (656, 8), (8, 416), (656, 416).
  const struct {
    const char* look;  // nullptr: the picture itself
    A_long left, top;
  } tiles[] = {
      {nullptr, 8, 8}, {"newsprint", 656, 8}, {"color-halftone", 8, 416}, {"pop-art", 656, 416}};
  for (const auto& t : tiles) {
    SCOPED_TRACE(t.look ? t.look : "picture");
    std::string file = path("photo.png");
    if (t.look) {
      file = path(std::string(t.look) + ".png");
      const CliResult look =
          runDotscreen({"render", path("photo.png"), "-o", file, "--look", t.look, "--quiet"});
      ASSERT_EQ(look.exitCode, 0) << look.err;
    }
    const pfhost::World expected = frontend::readImageFile(file);
    int differing = 0;
    for (A_long y = 0; y < 400; ++y)
      for (A_long x = 0; x < 640; ++x)
        differing += !(sheet.at<PF_Pixel>(t.left + x, t.top + y) == expected.at<PF_Pixel>(x, y));
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(DemoCommand, GalleryWritesEachPicture) {
  const CliResult r = runDotscreen({"demo", "--gallery", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(strayFiles({"demo-photo.png", "demo-newsprint.png", "demo-color-halftone.png",
                          "demo-pop-art.png", "dotscreen-demo.png"})
                  .empty());
  EXPECT_EQ(frontend::readImageFile(path("demo-pop-art.png")).width(), 640);
}

TEST_F(DemoCommand, RefusesAnUnknownExtension) {
  const CliResult r = runDotscreen({"demo", "-o", path("demo.txt")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown image extension"), std::string::npos) << r.err;
}

}  // namespace
