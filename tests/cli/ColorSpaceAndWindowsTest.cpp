// What the values of a still are (its colour space tag), OpenEXR's two windows, and the notes
// for what an output cannot keep.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

namespace OIIO = OIIO_NAMESPACE;

class ColorSpaceAndWindows : public ScratchFolder {
 protected:
  // A picture whose every value is `value`, written with `configure` applied to its spec.
  template <class Configure>
  void write(const std::string& name, OIIO::ImageSpec spec, float value, Configure configure) {
    configure(spec);
    std::vector<float> pixels(static_cast<std::size_t>(spec.width) * spec.height * spec.nchannels,
                              value);
    auto out = OIIO::ImageOutput::create(path(name));
    ASSERT_TRUE(out && out->open(path(name), spec)) << OIIO::geterror();
    ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
    ASSERT_TRUE(out->close());
  }

  // The spec of a file as our reader sees it (`colorSpace` as the tag it reads).
  OIIO::ImageSpec specOf(const std::string& name) {
    auto in = OIIO::ImageInput::open(path(name));
    EXPECT_TRUE(in) << OIIO::geterror();
    return in ? in->spec() : OIIO::ImageSpec();
  }

  static std::string tagOf(const OIIO::ImageSpec& spec) {
    return spec.get_string_attribute("colorSpace", spec.get_string_attribute("oiio:ColorSpace"));
  }

  float firstValue(const std::string& name) {
    auto in = OIIO::ImageInput::open(path(name));
    std::vector<float> pixels(static_cast<std::size_t>(in->spec().image_pixels()) *
                              in->spec().nchannels);
    EXPECT_TRUE(
        in->read_image(0, 0, 0, in->spec().nchannels, OIIO::TypeDesc::FLOAT, pixels.data()));
    return pixels[0];
  }

  const std::vector<std::string> passThrough = {"--set", "Dot Size=0", "-q"};
};

TEST_F(ColorSpaceAndWindows, OutputsAreTaggedWithWhatTheValuesAre) {
  const auto none = [](OIIO::ImageSpec&) {};
  write("srgb.png", OIIO::ImageSpec(8, 4, 3, OIIO::TypeDesc::UINT8), 0.5f, none);
  write("linear.exr", OIIO::ImageSpec(8, 4, 3, OIIO::TypeDesc::FLOAT), 0.5f, none);
  struct Case {
    const char* in;
    const char* out;
    const char* tag;
  };
  const Case cases[] = {
      {"srgb.png", "srgb.exr", "sRGB"},        // sRGB values into OpenEXR stay named sRGB
      {"srgb.exr", "back.png", "sRGB"},        // and come back as they were
      {"linear.exr", "linear.png", "Linear"},  // linear values are not passed off as sRGB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> args = {"render", path(c.in), "-o", path(c.out)};
    args.insert(args.end(), passThrough.begin(), passThrough.end());
    const CliResult r = runDotscreen(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(tagOf(specOf(c.out)), c.tag);
  }
  // Through float and back to a 16-bit PNG: within a 16-bit step of the 8-bit input.
  EXPECT_NEAR(firstValue("back.png"), firstValue("srgb.png"), 1.0f / 65535);
}

TEST_F(ColorSpaceAndWindows, ColorspaceConvertsTheValuesAndTheTag) {
  write("srgb.png", OIIO::ImageSpec(8, 4, 3, OIIO::TypeDesc::UINT8), 0.5f, [](OIIO::ImageSpec&) {});
  std::vector<std::string> args = {"render",           path("srgb.png"), "-o",
                                   path("linear.exr"), "--colorspace",   "linear"};
  args.insert(args.end(), passThrough.begin(), passThrough.end());
  const CliResult r = runDotscreen(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Linear is what OpenEXR holds untagged: no sRGB tag may remain.
  EXPECT_TRUE(OIIO::Strutil::iequals(tagOf(specOf("linear.exr")), "linear"));
  // 128 of 255 in sRGB is 0.2158 in linear light.
  const float expected = std::pow((128.0f / 255.0f + 0.055f) / 1.055f, 2.4f);
  EXPECT_NEAR(firstValue("linear.exr"), expected, 1e-3f);

  const CliResult bad =
      runDotscreen({"render", path("srgb.png"), "-o", path("x.exr"), "--colorspace", "ProPhoto"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("bad --colorspace 'ProPhoto' (known: "), std::string::npos) << bad.err;
  const CliResult video =
      runDotscreen({"render", path("srgb.png"), "-o", path("x.mp4"), "--colorspace", "linear"});
  EXPECT_EQ(video.exitCode, 2);
  EXPECT_NE(video.err.find("--colorspace converts still files only"), std::string::npos)
      << video.err;
}

// The first part's channels after colour and alpha, as float values.
std::vector<float> depthOf(const std::string& file) {
  auto in = OIIO::ImageInput::open(file);
  const OIIO::ImageSpec& spec = in->spec();
  std::vector<float> z(spec.image_pixels());
  if (spec.z_channel < 0 ||
      !in->read_image(0, 0, spec.z_channel, spec.z_channel + 1, OIIO::TypeDesc::FLOAT, z.data()))
    return {};
  return z;
}

TEST_F(ColorSpaceAndWindows, WindowsAndDepthGoIntoOpenExrAndAreNamedWhereTheyCannot) {
  write("win.exr", OIIO::ImageSpec(40, 20, 5, OIIO::TypeDesc::HALF), 0.5f, [](OIIO::ImageSpec& s) {
    s.channelnames = {"R", "G", "B", "A", "Z"};
    s.alpha_channel = 3;
    s.z_channel = 4;
    s.x = 10;
    s.y = -5;
    s.full_width = 64;
    s.full_height = 36;
  });
  const std::string z = "note: the channel Z beyond colour and alpha is not written";
  const std::string windows =
      "note: the data window at 10,-5 of the display window 64 x 36 at 0,0 is not kept";
  struct Case {
    const char* out;
    std::vector<std::string> extra;
    bool kept;  // windows and the depth channel
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"win-out.exr", {}, true, {}},
      {"win-out.png", {}, false, {windows, z}},
      // At another size than the input's the depth no longer lines up with the pixels.
      {"small.exr", {"--downsample", "2"}, false, {z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> args = {"render", path("win.exr"), "-o", path(c.out), "-q"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliResult r = runDotscreen(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& note : c.notes) EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
    if (c.notes.empty()) EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;
    if (c.extra.empty()) {
      const OIIO::ImageSpec out = specOf(c.out);
      EXPECT_EQ(out.width, 40);
      EXPECT_EQ(out.height, 20);
      EXPECT_EQ(out.x, c.kept ? 10 : 0);
      EXPECT_EQ(out.y, c.kept ? -5 : 0);
      EXPECT_EQ(out.full_width, c.kept ? 64 : 40);
      EXPECT_EQ(out.full_height, c.kept ? 36 : 20);
    }
    if (c.kept) {
      const OIIO::ImageSpec out = specOf(c.out);
      ASSERT_EQ(out.nchannels, 5);
      EXPECT_EQ(out.channelnames[4], "Z");
      EXPECT_EQ(out.channelformat(4), OIIO::TypeDesc::HALF);
      EXPECT_EQ(depthOf(path(c.out)), depthOf(path("win.exr")));
    }
  }
}

TEST_F(ColorSpaceAndWindows, FurtherPartsGoAlongIntoOpenExrUnchanged) {
  OIIO::ImageSpec first(8, 4, 4, OIIO::TypeDesc::HALF);
  OIIO::ImageSpec second(6, 3, 1, OIIO::TypeDesc::FLOAT);
  second.channelnames = {"mask"};
  // Parts of one file share its display window.
  second.full_width = 8;
  second.full_height = 4;
  second.attribute("name", "matte");
  first.attribute("name", "beauty");
  const OIIO::ImageSpec specs[] = {first, second};
  std::vector<float> pixels(8 * 4 * 4, 0.25f);
  std::vector<float> matte(6 * 3);
  for (std::size_t i = 0; i < matte.size(); ++i) matte[i] = 0.1f * static_cast<float>(i);
  auto out = OIIO::ImageOutput::create(path("parts.exr"));
  ASSERT_TRUE(out->supports("multiimage"));
  ASSERT_TRUE(out->open(path("parts.exr"), 2, specs)) << out->geterror();
  ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
  ASSERT_TRUE(out->open(path("parts.exr"), specs[1], OIIO::ImageOutput::AppendSubimage));
  ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, matte.data()));
  ASSERT_TRUE(out->close());

  const CliResult r = runDotscreen({"render", path("parts.exr"), "-o", path("both.exr"), "-q"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;
  auto in = OIIO::ImageInput::open(path("both.exr"));
  ASSERT_TRUE(in) << OIIO::geterror();
  ASSERT_TRUE(in->seek_subimage(1, 0));
  EXPECT_EQ(in->spec().width, 6);
  EXPECT_EQ(in->spec().channelnames, std::vector<std::string>{"mask"});
  std::vector<float> carried(matte.size());
  ASSERT_TRUE(in->read_image(1, 0, 0, 1, OIIO::TypeDesc::FLOAT, carried.data()));
  EXPECT_EQ(carried, matte);
  EXPECT_FALSE(in->seek_subimage(2, 0));

  const CliResult png = runDotscreen({"render", path("parts.exr"), "-o", path("one.png"), "-q"});
  ASSERT_EQ(png.exitCode, 0) << png.err;
  EXPECT_NE(png.err.find("note: only the first of the input's 2 parts is rendered and written"),
            std::string::npos)
      << png.err;
}

}  // namespace
