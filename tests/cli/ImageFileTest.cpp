// File channel mapping and image files: exact round trips at every depth, straight alpha.
#include <gtest/gtest.h>

#include <fstream>

#include "CliError.h"
#include "CliRunner.h"
#include "ImageFile.h"
#include "support/PixelPrinters.h"

namespace {

using cli::ChannelMap;
using cli::Depth;
using cli::Image;

TEST(ChannelMap, SixteenBitWorldValuesRoundTripThroughFiles) {
  for (std::uint32_t v = 0; v <= 32768; ++v) {
    const std::uint16_t file = ChannelMap<PF_Pixel16>::toFile16(static_cast<A_u_short>(v));
    ASSERT_EQ(ChannelMap<PF_Pixel16>::fromFile16(file), v) << v;
  }
  EXPECT_EQ(ChannelMap<PF_Pixel16>::toFile16(32768), 65535);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile16(65535), 32768);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::toFile16(16384), 32768);  // 32767.5 rounds up
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile16(1), 1);        // 0.50001 rounds up
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile8(255), 32768);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile8(128), 16448);  // round(128 * 32768 / 255)
}

TEST(ChannelMap, EightBitValuesSurviveEveryDepth) {
  Image eight(256, 1, Depth::Eight);
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<A_u_char>(v);
    eight.at<PF_Pixel>(v, 0) = PF_Pixel{c, static_cast<A_u_char>(255 - v), c, c};
  }
  EXPECT_EQ(cli::convertDepth(cli::convertDepth(eight, Depth::Sixteen), Depth::Eight), eight);
  EXPECT_EQ(cli::convertDepth(cli::convertDepth(eight, Depth::Float), Depth::Eight), eight);
  EXPECT_EQ(ChannelMap<PF_PixelFloat>::fromFile8(51), static_cast<float>(51 / 255.0));
  EXPECT_EQ(ChannelMap<PF_Pixel>::fromFileFloat(2.0f), 255);
  EXPECT_EQ(ChannelMap<PF_Pixel>::fromFileFloat(-1.0f), 0);
}

class ImageFiles : public ScratchFolder {};

TEST_F(ImageFiles, EveryFormatKeepsItsDepthExactly) {
  Image deep(181, 182, Depth::Sixteen);
  Image wide(7, 5, Depth::Float);
  Image eight(16, 16, Depth::Eight);
  std::uint32_t v = 0;
  for (int y = 0; y < deep.height(); ++y) {
    for (int x = 0; x < deep.width(); ++x, ++v) {
      // Every 16-bit value 0..32768 appears in red; alpha runs through partial values.
      const auto c = static_cast<A_u_short>(std::min<std::uint32_t>(v, 32768));
      deep.at<PF_Pixel16>(x, y) = PF_Pixel16{static_cast<A_u_short>((v * 7) % 32769), c,
                                             static_cast<A_u_short>(32768 - c), 12345};
    }
  }
  for (int y = 0; y < wide.height(); ++y) {
    for (int x = 0; x < wide.width(); ++x) {
      wide.at<PF_PixelFloat>(x, y) = PF_PixelFloat{0.25f * x, -0.125f * y, 1.75f, 1.0f / 3.0f};
    }
  }
  for (int i = 0; i < 256; ++i) {
    eight.at<PF_Pixel>(i % 16, i / 16) = PF_Pixel{
        static_cast<A_u_char>(i), static_cast<A_u_char>(255 - i), 7, static_cast<A_u_char>(i)};
  }
  const struct {
    const char* name;
    const Image* image;
  } cases[] = {{"e.png", &eight}, {"d.png", &deep}, {"e.tif", &eight},
               {"d.tif", &deep},  {"f.tif", &wide}, {"f.exr", &wide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cli::writeImageFile(path(c.name), *c.image);
    EXPECT_EQ(cli::readImageFile(path(c.name)), *c.image);
  }
  // OpenEXR holds floats only: 8-bit work is written as c / 255 and read back as float.
  cli::writeImageFile(path("e.exr"), eight);
  EXPECT_EQ(cli::convertDepth(cli::readImageFile(path("e.exr")), Depth::Eight), eight);
  // PNG holds no floats: 32-bit work becomes 16-bit.
  cli::writeImageFile(path("f.png"), wide);
  EXPECT_EQ(cli::readImageFile(path("f.png")).depth(), Depth::Sixteen);
  EXPECT_TRUE(
      strayFiles({"e.png", "d.png", "e.tif", "d.tif", "f.tif", "f.exr", "e.exr", "f.png"}).empty());
}

TEST_F(ImageFiles, JpegDropsAlphaAndReadsBackOpaque) {
  Image image(8, 8, Depth::Eight);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) image.at<PF_Pixel>(x, y) = PF_Pixel{10, 128, 128, 128};
  }
  cli::writeImageFile(path("a.jpg"), image);
  const Image back = cli::readImageFile(path("a.jpg"));
  EXPECT_EQ(back.at<PF_Pixel>(3, 3).alpha, 255);
  EXPECT_NEAR(back.at<PF_Pixel>(3, 3).red, 128, 2);
}

TEST_F(ImageFiles, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
  Image image(4, 4, Depth::Eight);
  try {
    cli::writeImageFile(path("missing/x.png"), image);
    FAIL() << "writing into a missing folder succeeded";
  } catch (const cli::CliError& e) {
    EXPECT_EQ(e.exitCode, cli::kExitFailure);
    EXPECT_NE(std::string(e.what()).find("missing/x.png"), std::string::npos) << e.what();
  }
  try {
    cli::writeImageFile(path("x.unknownext"), image);
    FAIL() << "an unknown extension was written";
  } catch (const cli::CliError& e) {
    EXPECT_EQ(e.exitCode, cli::kExitUsage);
    EXPECT_NE(std::string(e.what()).find("'.unknownext'"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(strayFiles({}).empty());
}

TEST_F(ImageFiles, GreyFilesSpreadToRedGreenBlue) {
  Image grey(3, 1, Depth::Eight);
  grey.at<PF_Pixel>(0, 0) = PF_Pixel{255, 9, 9, 9};
  grey.at<PF_Pixel>(1, 0) = PF_Pixel{255, 100, 100, 100};
  grey.at<PF_Pixel>(2, 0) = PF_Pixel{255, 250, 250, 250};
  // Written through OpenImageIO as one channel by a PGM writer.
  {
    std::ofstream pgm(path("g.pgm"), std::ios::binary);
    pgm << "P5\n3 1\n255\n" << char(9) << char(100) << char(250);
  }
  EXPECT_EQ(cli::readImageFile(path("g.pgm")), grey);
}

}  // namespace
