// Files whose alpha convention is not the effect's straight alpha: each read by its own tags
// and a pass-through returning the picture the input shows.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <vector>

#include "AssociatedAlpha.h"
#include "CliRunner.h"

namespace {

namespace OIIO = OIIO_NAMESPACE;

// One pixel as red, green, blue, alpha.
using Rgba = std::vector<float>;

class AlphaConventions : public ScratchFolder {
 protected:
  // A file of the pixels in a row, premultiplied (`associated`) or straight as its tags say.
  void writeFile(const std::string& name, OIIO::TypeDesc type, const std::vector<Rgba>& pixels,
                 bool associated) {
    OIIO::ImageSpec spec(static_cast<int>(pixels.size()), 1, 4, type);
    spec.alpha_channel = 3;
    if (!associated) spec.attribute("oiio:UnassociatedAlpha", 1);
    std::vector<float> values;
    for (const Rgba& p : pixels) values.insert(values.end(), p.begin(), p.end());
    auto out = OIIO::ImageOutput::create(path(name));
    ASSERT_TRUE(out && out->open(path(name), spec)) << OIIO::geterror();
    ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, values.data())) << out->geterror();
    ASSERT_TRUE(out->close());
  }

  // The file's pixels premultiplied, by its own tags: what a compositor sees, independent of
  // the command's reader.
  std::vector<Rgba> premultipliedPixels(const std::string& name) {
    auto in = OIIO::ImageInput::open(path(name));
    EXPECT_TRUE(in) << OIIO::geterror();
    if (!in) return {};
    const OIIO::ImageSpec& spec = in->spec();
    std::vector<float> values(static_cast<std::size_t>(spec.width) * spec.height * 4);
    EXPECT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::FLOAT, values.data()));
    std::vector<Rgba> pixels;
    for (std::size_t i = 0; i < values.size(); i += 4)
      pixels.push_back(Rgba(values.begin() + i, values.begin() + i + 4));
    return pixels;
  }

  void expectPassThrough(const std::string& in, const std::string& out, float tolerance) {
    const CliResult r =
        runDotscreen({"render", path(in), "-o", path(out), "--set", "Dot Size=0", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Rgba> want = premultipliedPixels(in);
    const std::vector<Rgba> got = premultipliedPixels(out);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t p = 0; p < want.size(); ++p) {
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[p][c], want[p][c], tolerance) << "pixel " << p << " channel " << c;
    }
  }
};

// Premultiplied values, each colour at most its alpha.
const std::vector<Rgba> kPremultiplied = {
    {63 / 255.0f, 63 / 255.0f, 63 / 255.0f, 63 / 255.0f},  // white at a quarter
    {0.1f, 0.05f, 0.0f, 0.4f},
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.2f, 0.6f, 1.0f, 1.0f},
};

// An OpenEXR pixel that adds light without covering: colour at alpha 0.
const std::vector<Rgba> kEmissive = {{0.5f, 0.25f, 0.125f, 0.5f},
                                     {0.3f, 0.2f, 0.1f, 0.0f},
                                     {1.5f, 0.75f, 0.0f, 0.75f},
                                     {0.0f, 0.0f, 0.0f, 0.0f}};

TEST_F(AlphaConventions, PassThroughKeepsThePictureByEachFormatsTags) {
  const struct {
    const std::vector<Rgba>& pixels;
    const char* in;
    OIIO::TypeDesc type;
    bool associated;
    const char* out;
    float tolerance;  // the output's rounding, after straight values were rounded once
  } cases[] = {
      {kPremultiplied, "assoc8.tif", OIIO::TypeDesc::UINT8, true, "out8.tif", 1.0f / 255},
      {kPremultiplied, "assoc16.tif", OIIO::TypeDesc::UINT16, true, "out16.tif", 1.0f / 32768},
      {kPremultiplied, "assocf.tif", OIIO::TypeDesc::FLOAT, true, "outf.tif", 1e-6f},
      {kPremultiplied, "assoc8b.tif", OIIO::TypeDesc::UINT8, true, "out8.png", 1.0f / 255},
      {kPremultiplied, "straight8.tif", OIIO::TypeDesc::UINT8, false, "outs8.tif", 0.5f / 255},
      {kPremultiplied, "p.exr", OIIO::TypeDesc::FLOAT, true, "outp.png", 1.0f / 32768},
      {kPremultiplied, "pt.exr", OIIO::TypeDesc::FLOAT, true, "outp.tif", 1e-6f},
      {kEmissive, "e.exr", OIIO::TypeDesc::FLOAT, true, "oute.exr", 1e-6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    writeFile(c.in, c.type, c.pixels, c.associated);
    expectPassThrough(c.in, c.out, c.tolerance);
  }
}

// Semi-transparent dots over a premultiplied picture are written premultiplied: no colour
// above its alpha anywhere.
TEST_F(AlphaConventions, DotsOverOpenExrHoldNoColourAboveAlpha) {
  std::vector<Rgba> row;
  for (int x = 0; x < 96; ++x) row.push_back({x / 96.0f * 0.5f, 0.4f, 0.3f, 0.5f + x / 192.0f});
  OIIO::ImageSpec spec(96, 64, 4, OIIO::TypeDesc::FLOAT);
  spec.alpha_channel = 3;
  std::vector<float> values;
  for (int y = 0; y < 64; ++y)
    for (const Rgba& p : row) values.insert(values.end(), p.begin(), p.end());
  auto out = OIIO::ImageOutput::create(path("in.exr"));
  ASSERT_TRUE(out && out->open(path("in.exr"), spec) &&
              out->write_image(OIIO::TypeDesc::FLOAT, values.data()) && out->close());
  const CliResult r = runDotscreen({"render", path("in.exr"), "-o", path("dots.exr"), "--set",
                                    "Dot Size=13", "--set", "Global Rotation=17", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int partial = 0;
  for (const Rgba& p : premultipliedPixels("dots.exr")) {
    if (p[3] > 0.0f && p[3] < 1.0f) ++partial;
    for (int c = 0; c < 3; ++c) ASSERT_LE(p[c], p[3] * (1 + 1e-6f)) << "channel " << c;
  }
  EXPECT_GT(partial, 100) << "the render should hold semi-transparent dots";
}

// Values a premultiplied file should not hold are kept as sanely as they can be: colour above
// alpha in an integer file is clipped to full, colour at alpha 0 in a float file is kept.
TEST(AssociatedAlpha, UnpremultiplyRoundsClipsAndKeepsColourAtZeroAlpha) {
  std::uint8_t eight[] = {63, 31, 200, 63, 0, 0, 0, 0};
  frontend::unpremultiplyRows(eight, 2, 4, 3);
  EXPECT_EQ(std::vector<int>(eight, eight + 8), (std::vector<int>{255, 125, 255, 63, 0, 0, 0, 0}));
  std::uint16_t deep[] = {1, 65535, 3};
  frontend::unpremultiplyRows(deep, 1, 3, 2);
  EXPECT_EQ(std::vector<int>(deep, deep + 3), (std::vector<int>{21845, 65535, 3}));
  float wide[] = {0.5f, 0.25f, 2.0f, 0.5f, 0.3f, 0.2f, 0.1f, 0.0f};
  frontend::unpremultiplyRows(wide, 2, 4, 3);
  EXPECT_EQ(std::vector<float>(wide, wide + 8),
            (std::vector<float>{1.0f, 0.5f, 4.0f, 0.5f, 0.3f, 0.2f, 0.1f, 0.0f}));
}

// WebP decodes premultiplied; the straight PNG written from it holds the colour of the file.
TEST_F(AlphaConventions, WebPWithAlphaIsWrittenStraight) {
  ASSERT_TRUE(frontend::Subprocess::available("ffmpeg"))
      << "ffmpeg is needed to make the WebP file";
  writeFile(
      "src.png", OIIO::TypeDesc::UINT8,
      {{1.0f, 1.0f, 1.0f, 64 / 255.0f}, {1.0f, 0.5f, 0.0f, 128 / 255.0f}, {0.2f, 0.4f, 0.6f, 1.0f}},
      false);
  frontend::Subprocess ffmpeg({"ffmpeg", "-nostdin", "-v", "error", "-i", "file:" + path("src.png"),
                               "-c:v", "libwebp", "-lossless", "1", "file:" + path("a.webp")},
                              frontend::Subprocess::Pipe::None);
  ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();
  expectPassThrough("a.webp", "out.png", 1.0f / 255);
  const CliResult r = runDotscreen(
      {"render", path("a.webp"), "-o", path("out.png"), "--set", "Dot Size=0", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto in = OIIO::ImageInput::open(path("out.png"), &config);
  ASSERT_TRUE(in);
  std::vector<std::uint8_t> straight(12);
  ASSERT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::UINT8, straight.data()));
  EXPECT_EQ(std::vector<int>(straight.begin(), straight.end()),
            (std::vector<int>{255, 255, 255, 64, 255, 128, 0, 128, 51, 102, 153, 255}));
}

}  // namespace
