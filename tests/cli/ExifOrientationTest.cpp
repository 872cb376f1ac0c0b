// JPEG files tagged with an EXIF orientation read as viewers show them.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <cstdlib>
#include <vector>

#include "CliRunner.h"
#include "ImageFile.h"

namespace {

namespace OIIO = OIIO_NAMESPACE;

class ExifOrientations : public ScratchFolder {};

// Quadrant colours of the stored 32 x 16 picture, red, green and blue.
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
constexpr int kColour[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

TEST_F(ExifOrientations, EachOrientationTurnsTheStoredCornersIntoPlace) {
  // Which stored corner shows at the top left, top right, bottom left and bottom right.
  const struct {
    int orientation;
    Corner shown[4];
  } cases[] = {
      {1, {TopLeft, TopRight, BottomLeft, BottomRight}},
      {2, {TopRight, TopLeft, BottomRight, BottomLeft}},
      {3, {BottomRight, BottomLeft, TopRight, TopLeft}},
      {4, {BottomLeft, BottomRight, TopLeft, TopRight}},
      {5, {TopLeft, BottomLeft, TopRight, BottomRight}},
      {6, {BottomLeft, TopLeft, BottomRight, TopRight}},
      {7, {BottomRight, TopRight, BottomLeft, TopLeft}},
      {8, {TopRight, BottomRight, TopLeft, BottomLeft}},
  };
  constexpr int kW = 32, kH = 16;
  std::vector<std::uint8_t> stored(kW * kH * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int corner = (y < kH / 2 ? 0 : 2) + (x < kW / 2 ? 0 : 1);
      for (int c = 0; c < 3; ++c) stored[(y * kW + x) * 3 + c] = kColour[corner][c];
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string name = path("o" + std::to_string(c.orientation) + ".jpg");
    OIIO::ImageSpec spec(kW, kH, 3, OIIO::TypeDesc::UINT8);
    spec.attribute("Orientation", c.orientation);
    spec.attribute("Compression", "jpeg:100");
    auto out = OIIO::ImageOutput::create(name);
    ASSERT_TRUE(out && out->open(name, spec) &&
                out->write_image(OIIO::TypeDesc::UINT8, stored.data()) && out->close());

    const pfhost::World shown = frontend::readImageFile(name);
    const bool turned = c.orientation >= 5;
    ASSERT_EQ(shown.width(), turned ? kH : kW);
    ASSERT_EQ(shown.height(), turned ? kW : kH);
    const A_long right = shown.width() - 3, bottom = shown.height() - 3;
    const A_long at[4][2] = {{2, 2}, {right, 2}, {2, bottom}, {right, bottom}};
    for (int k = 0; k < 4; ++k) {
      const PF_Pixel& p = shown.at<PF_Pixel>(at[k][0], at[k][1]);
      const int* want = kColour[c.shown[k]];
      EXPECT_LE(
          std::abs(p.red - want[0]) + std::abs(p.green - want[1]) + std::abs(p.blue - want[2]), 24)
          << "corner " << k;
    }
  }
}

}  // namespace
