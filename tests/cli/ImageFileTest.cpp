// Image files: exact round trips at every depth, straight alpha.
#include <gtest/gtest.h>

#include <fstream>

#include <OpenImageIO/imageio.h>
#include "CliRunner.h"
#include "UserError.h"

#include "ImageFile.h"
#include "InterleavedRows.h"
#include "support/PixelPrinters.h"

namespace {

using pfhost::Depth;
using Image = pfhost::World;

class ImageFiles : public ScratchFolder {};

TEST_F(ImageFiles, EveryFormatKeepsItsDepthExactly) {
  Image deep(181, 182, Depth::Bits16);
  Image wide(7, 5, Depth::Bits32);
  Image eight(16, 16, Depth::Bits8);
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
    frontend::writeImageFile(path(c.name), *c.image);
    EXPECT_EQ(frontend::readImageFile(path(c.name)), *c.image);
  }
  // OpenEXR holds floats only: 8-bit work is written as c / 255 and read back as float.
  frontend::writeImageFile(path("e.exr"), eight);
  EXPECT_EQ(frontend::readImageFile(path("e.exr"), Depth::Bits8), eight);
  // PNG holds no floats: 32-bit work becomes 16-bit.
  frontend::writeImageFile(path("f.png"), wide);
  EXPECT_EQ(frontend::readImageFile(path("f.png")).depth(), Depth::Bits16);
  EXPECT_TRUE(
      strayFiles({"e.png", "d.png", "e.tif", "d.tif", "f.tif", "f.exr", "e.exr", "f.png"}).empty());
}

// Files written by OpenImageIO itself in the shapes the command never writes: tiles that do
// not divide the size, and data windows away from the origin.
TEST_F(ImageFiles, TiledFilesAndShiftedDataWindowsReadWhole) {
  namespace OIIO = OIIO_NAMESPACE;
  Image deep(40, 27, Depth::Bits16);
  Image wide(40, 27, Depth::Bits32);
  for (A_long y = 0; y < deep.height(); ++y) {
    for (A_long x = 0; x < deep.width(); ++x) {
      const auto v = static_cast<A_u_short>((x * 811 + y * 97) % 32769);
      deep.at<PF_Pixel16>(x, y) = PF_Pixel16{static_cast<A_u_short>(32768 - v), v, 77, 32768};
      wide.at<PF_PixelFloat>(x, y) = PF_PixelFloat{2.0f, 0.01f * x, -0.02f * y, 1.5f};
    }
  }
  const struct {
    const char* name;
    const Image* image;
    int tile;
    int originX, originY;
  } cases[] = {{"tiled.tif", &deep, 16, 0, 0},
               {"tiled.exr", &wide, 16, 0, 0},
               {"shifted.exr", &wide, 0, 5, -3},
               {"shifted-tiled.exr", &wide, 16, -7, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool isDeep = c.image->depth() == Depth::Bits16;
    const OIIO::TypeDesc type = isDeep ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::FLOAT;
    OIIO::ImageSpec spec(c.image->width(), c.image->height(), 4, type);
    spec.alpha_channel = 3;
    spec.attribute("oiio:UnassociatedAlpha", 1);
    spec.x = spec.full_x = c.originX;
    spec.y = spec.full_y = c.originY;
    spec.tile_width = spec.tile_height = c.tile;
    std::vector<float> wideRows(static_cast<std::size_t>(40 * 27 * 4));
    std::vector<std::uint16_t> deepRows(wideRows.size());
    if (isDeep)
      pfhost::rowsFromWorld(*c.image, 0, 27, deepRows.data(), 40 * 4, 4);
    else
      pfhost::rowsFromWorld(*c.image, 0, 27, wideRows.data(), 40 * 4, 4);
    // OpenEXR holds premultiplied colour; alpha 2 keeps the products exact.
    for (std::size_t i = 0; !isDeep && i < wideRows.size(); ++i)
      if (i % 4 != 3) wideRows[i] *= 2.0f;
    auto out = OIIO::ImageOutput::create(path(c.name));
    ASSERT_TRUE(out && out->open(path(c.name), spec)) << OIIO::geterror();
    ASSERT_TRUE(out->write_image(type, isDeep ? static_cast<const void*>(deepRows.data())
                                              : static_cast<const void*>(wideRows.data())))
        << out->geterror();
    ASSERT_TRUE(out->close());
    EXPECT_EQ(frontend::readImageFile(path(c.name)), *c.image);
  }
}

// A still read at another depth than its file's holds the file's own-depth values converted,
// so a 16-bit file read at 8 or 32 bits renders as it always has.
TEST_F(ImageFiles, AnotherDepthHoldsTheOwnDepthsValuesConverted) {
  Image deep(256, 2, Depth::Bits16);
  for (A_long x = 0; x < 256; ++x) {
    const auto v = static_cast<A_u_short>(x * 128 + 1);
    deep.at<PF_Pixel16>(x, 0) = PF_Pixel16{32768, v, static_cast<A_u_short>(v + 33), 1};
    deep.at<PF_Pixel16>(x, 1) = PF_Pixel16{static_cast<A_u_short>(v - 1), 0, 32768, v};
  }
  frontend::writeImageFile(path("d.png"), deep);
  const Image own = frontend::readImageFile(path("d.png"));
  ASSERT_EQ(own, deep);
  const Image eight = frontend::readImageFile(path("d.png"), Depth::Bits8);
  const Image wide = frontend::readImageFile(path("d.png"), Depth::Bits32);
  using Map16 = pfhost::ChannelMap<PF_Pixel16>;
  using Map8 = pfhost::ChannelMap<PF_Pixel>;
  for (A_long y = 0; y < 2; ++y) {
    for (A_long x = 0; x < 256; ++x) {
      const PF_Pixel16& p = own.at<PF_Pixel16>(x, y);
      const auto to8 = [](A_u_short v) { return Map8::fromFileFloat(Map16::toFileFloat(v)); };
      ASSERT_EQ(eight.at<PF_Pixel>(x, y),
                (PF_Pixel{to8(p.alpha), to8(p.red), to8(p.green), to8(p.blue)}))
          << x << "," << y;
      ASSERT_EQ(wide.at<PF_PixelFloat>(x, y),
                (PF_PixelFloat{p.alpha / 32768.0f, p.red / 32768.0f, p.green / 32768.0f,
                               p.blue / 32768.0f}))
          << x << "," << y;
    }
  }
}

TEST_F(ImageFiles, JpegDropsAlphaAndReadsBackOpaque) {
  Image image(8, 8, Depth::Bits8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) image.at<PF_Pixel>(x, y) = PF_Pixel{10, 128, 128, 128};
  }
  frontend::writeImageFile(path("a.jpg"), image);
  const Image back = frontend::readImageFile(path("a.jpg"));
  EXPECT_EQ(back.at<PF_Pixel>(3, 3).alpha, 255);
  EXPECT_NEAR(back.at<PF_Pixel>(3, 3).red, 128, 2);
}

// The JPEG library's own handler would end the process on an image wider than JPEG holds.
TEST_F(ImageFiles, JpegTooWideIsRefusedBeforeTheEncoder) {
  try {
    frontend::writeImageFile(path("wide.jpg"), Image(65501, 1, Depth::Bits8));
    FAIL() << "a JPEG wider than 65500 pixels was written";
  } catch (const frontend::UserError& e) {
    EXPECT_EQ(e.exitCode, frontend::kExitFailure);
    EXPECT_NE(std::string(e.what()).find("'" + path("wide.jpg") + "': the image is 65501 x 1"),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(strayFiles({}).empty());
}

TEST_F(ImageFiles, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
  Image image(4, 4, Depth::Bits8);
  try {
    frontend::writeImageFile(path("missing/x.png"), image);
    FAIL() << "writing into a missing folder succeeded";
  } catch (const frontend::UserError& e) {
    EXPECT_EQ(e.exitCode, frontend::kExitFailure);
    EXPECT_NE(std::string(e.what()).find("missing/x.png"), std::string::npos) << e.what();
  }
  try {
    frontend::writeImageFile(path("x.unknownext"), image);
    FAIL() << "an unknown extension was written";
  } catch (const frontend::UserError& e) {
    EXPECT_EQ(e.exitCode, frontend::kExitUsage);
    EXPECT_NE(std::string(e.what()).find("'.unknownext'"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(strayFiles({}).empty());
}

TEST_F(ImageFiles, GreyFilesSpreadToRedGreenBlue) {
  Image grey(3, 1, Depth::Bits8);
  grey.at<PF_Pixel>(0, 0) = PF_Pixel{255, 9, 9, 9};
  grey.at<PF_Pixel>(1, 0) = PF_Pixel{255, 100, 100, 100};
  grey.at<PF_Pixel>(2, 0) = PF_Pixel{255, 250, 250, 250};
  // Written through OpenImageIO as one channel by a PGM writer.
  {
    std::ofstream pgm(path("g.pgm"), std::ios::binary);
    pgm << "P5\n3 1\n255\n" << char(9) << char(100) << char(250);
  }
  EXPECT_EQ(frontend::readImageFile(path("g.pgm")), grey);
}

}  // namespace
