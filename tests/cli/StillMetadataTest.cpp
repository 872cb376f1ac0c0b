// What a still holds besides its pixels, carried from the input file to the output.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <cstring>
#include <vector>

#include "CliRunner.h"

namespace {

namespace OIIO = OIIO_NAMESPACE;

class StillMetadata : public ScratchFolder {};

// The smallest profile the PNG and TIFF libraries take: a header and an empty tag table.
std::vector<unsigned char> iccProfile(const char* colourSpace) {
  std::vector<unsigned char> icc(136, 0);
  const auto put = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) icc[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
  };
  put(0, 136);
  put(8, 0x02100000);
  std::memcpy(&icc[12], "mntr", 4);
  std::memcpy(&icc[16], colourSpace, 4);
  std::memcpy(&icc[20], "XYZ ", 4);
  std::memcpy(&icc[36], "acsp", 4);
  put(68, 0xF6D6);  // the D50 white point
  put(72, 0x10000);
  put(76, 0xD32D);
  return icc;
}

struct Case {
  const char* what;
  const char* in;
  int channels;
  float xdpi, ydpi;  // 0: no resolution
  float gamma;       // 0: no gamma
  bool icc;
  const char* out;
  std::vector<std::string> sets;
  int outChannels;
};

TEST_F(StillMetadata, ResolutionGammaProfileAndChannelsReachTheOutput) {
  const std::vector<std::string> passThrough = {"--set", "Dot Size=0"};
  const Case cases[] = {
      {"grey png", "grey.png", 1, 300, 150, 0, false, "grey-out.png", passThrough, 1},
      {"grey tif", "grey.tif", 1, 72, 72, 0, true, "grey-out.tif", passThrough, 1},
      {"rgb png gamma", "gamma.png", 3, 0, 0, 1.8f, false, "gamma-out.png", passThrough, 3},
      {"rgb tif profile", "icc.tif", 3, 300, 300, 0, true, "icc-out.tif", passThrough, 3},
      {"rgb tif to jpeg", "icc2.tif", 3, 200, 200, 0, true, "icc-out.jpg", passThrough, 3},
      {"grey alpha png", "ga.png", 2, 0, 0, 0, false, "ga-out.png", passThrough, 2},
      {"transparency added",
       "clear.png",
       3,
       0,
       0,
       0,
       false,
       "clear-out.png",
       {"--set", "Clear Background=on"},
       4},
  };
  constexpr int kW = 24, kH = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OIIO::ImageSpec spec(kW, kH, c.channels, OIIO::TypeDesc::UINT8);
    if (c.channels == 2 || c.channels == 4) spec.alpha_channel = c.channels - 1;
    spec.attribute("oiio:UnassociatedAlpha", 1);
    if (c.xdpi > 0) {
      spec.attribute("XResolution", c.xdpi);
      spec.attribute("YResolution", c.ydpi);
      spec.attribute("PixelAspectRatio", c.ydpi / c.xdpi);
      spec.attribute("ResolutionUnit", "in");
    }
    if (c.gamma > 0) {
      spec.attribute("oiio:ColorSpace", "Gamma1.8");
      spec.attribute("oiio:Gamma", c.gamma);
    }
    const std::vector<unsigned char> icc = iccProfile(c.channels >= 3 ? "RGB " : "GRAY");
    if (c.icc)
      spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, icc.size()), icc.data());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW * kH * c.channels));
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] =
          static_cast<std::uint8_t>(i % c.channels == 1 && c.channels == 2 ? 255 - i % 7 : i * 37);
    auto out = OIIO::ImageOutput::create(path(c.in));
    ASSERT_TRUE(out && out->open(path(c.in), spec) &&
                out->write_image(OIIO::TypeDesc::UINT8, pixels.data()) && out->close())
        << OIIO::geterror();

    std::vector<std::string> args = {"render", path(c.in), "-o", path(c.out), "--quiet"};
    args.insert(args.end(), c.sets.begin(), c.sets.end());
    const CliResult r = runDotscreen(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path(c.out), &config);
    ASSERT_TRUE(in) << OIIO::geterror();
    const OIIO::ImageSpec& got = in->spec();
    EXPECT_EQ(got.nchannels, c.outChannels);
    if (c.xdpi > 0) {
      EXPECT_NEAR(got.get_float_attribute("XResolution"), c.xdpi, 0.05f);
      EXPECT_NEAR(got.get_float_attribute("YResolution"), c.ydpi, 0.05f);
    }
    if (c.gamma > 0) {
      EXPECT_NEAR(got.get_float_attribute("oiio:Gamma"), c.gamma, 1e-4f);
    }
    if (c.icc) {
      const OIIO::ParamValue* p = got.find_attribute("ICCProfile");
      ASSERT_TRUE(p) << "no ICC profile in the output";
      const auto* bytes = static_cast<const unsigned char*>(p->data());
      EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + p->type().size() * p->nvalues()), icc);
    }
    if (c.sets == passThrough && !std::string_view(c.out).ends_with(".jpg")) {
      std::vector<std::uint8_t> back(pixels.size());
      ASSERT_TRUE(in->read_image(0, 0, 0, c.channels, OIIO::TypeDesc::UINT8, back.data()));
      EXPECT_EQ(back, pixels);
    }
  }
}

}  // namespace
