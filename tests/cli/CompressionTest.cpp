// Still-file compression: every value packs the same pixels its own way; bad values are
// refused with what the format takes.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <filesystem>
#include <map>

#include "CliRunner.h"
#include "Compression.h"
#include "FrameSink.h"
#include "ImageFile.h"
#include "UserError.h"
#include "support/PixelPrinters.h"

namespace {

using pfhost::Depth;
using pfhost::World;

class Compression : public ScratchFolder {};

// Smooth runs with noise in them, so that each codec and level packs them differently.
World texture(Depth depth) {
  World world(97, 61, depth);
  std::uint32_t seed = 12345;
  pfhost::withPixelType(depth, [&]<class P>(std::type_identity<P>) {
    using Channel = decltype(P{}.alpha);
    const auto level = [](double v) {
      return static_cast<Channel>(v * AEUtil::PixelTraits<P>::kFull);
    };
    for (A_long y = 0; y < world.height(); ++y) {
      for (A_long x = 0; x < world.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 24) / 255.0;
        P& p = world.at<P>(x, y);
        p.alpha = level(x < 40 ? 1.0 : noise);
        p.red = level(x / 96.0);
        p.green = level(y < 30 ? 0.5 : noise);
        p.blue = level((x * y % 7) / 6.0);
      }
    }
  });
  return world;
}

std::string codecOf(const std::string& file) {
  auto in = OIIO::ImageInput::open(file);
  EXPECT_TRUE(in) << file;
  return in ? std::string(in->spec().get_string_attribute("compression")) : std::string();
}

TEST_F(Compression, EveryValueKeepsThePixelsAndChangesThePacking) {
  const struct {
    const char* extension;
    Depth depth;
    std::vector<std::string> values;
  } formats[] = {
      {".png", Depth::Bits8, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {".png", Depth::Bits16, {"0", "1", "9"}},
      {".tif", Depth::Bits16, {"none", "lzw", "zip", "packbits"}},
      {".exr", Depth::Bits32, {"none", "rle", "zips", "zip", "piz"}},
  };
  for (const auto& f : formats) {
    const World world = texture(f.depth);
    const std::string fallback = path(std::string("default") + f.extension);
    frontend::writeImageFile(fallback, world);
    const World expected = frontend::readImageFile(fallback);
    std::map<std::uintmax_t, std::string> sizes;
    for (const std::string& value : f.values) {
      SCOPED_TRACE(std::string(f.extension) + " " + std::to_string(int(f.depth)) + "-bit " + value);
      const std::string file = path(value + f.extension);
      frontend::checkCompression(file, value);
      frontend::writeImageFile(file, world, value);
      EXPECT_EQ(frontend::readImageFile(file), expected);
      if (std::string(f.extension) != ".png") {
        EXPECT_EQ(codecOf(file), value);
      }
      sizes.emplace(std::filesystem::file_size(file), value);
    }
    // Level 0 stores, level 9 packs hardest; the codecs each give their own size.
    if (std::string(f.extension) == ".png") {
      EXPECT_EQ(sizes.rbegin()->second, "0");
      EXPECT_LT(std::filesystem::file_size(path(std::string("9") + f.extension)),
                std::filesystem::file_size(path(std::string("1") + f.extension)));
    } else {
      EXPECT_GE(sizes.size(), f.values.size() - 1);  // none and packbits of noise may tie
    }
  }
}

TEST_F(Compression, TheDefaultsAreTheStatedOnes) {
  frontend::writeImageFile(path("d.tif"), texture(Depth::Bits16));
  frontend::writeImageFile(path("d.exr"), texture(Depth::Bits32));
  EXPECT_EQ(codecOf(path("d.tif")), "zip");
  EXPECT_EQ(codecOf(path("d.exr")), "zip");
  const World world = texture(Depth::Bits8);
  frontend::writeImageFile(path("d.png"), world);
  frontend::writeImageFile(path("6.png"), world, "6");
  EXPECT_EQ(std::filesystem::file_size(path("d.png")), std::filesystem::file_size(path("6.png")));
  const std::string help = frontend::compressionHelp();
  EXPECT_NE(help.find("PNG: zlib level 0-9 (default 6)"), std::string::npos) << help;
  EXPECT_NE(help.find("(default zip)"), std::string::npos) << help;
}

TEST_F(Compression, BadValuesAreRefusedWithWhatIsAccepted) {
  const struct {
    std::string output, value, message;
  } cases[] = {
      {"a.png", "10", "bad --compression '10' for PNG (give one of 0, 1, 2"},
      {"a.png", "zip", "for PNG (give one of 0"},
      {"a.png", "", "for PNG"},
      {"a.tif", "piz", "for TIFF (give one of none, lzw, zip, packbits)"},
      {"a.exr", "pxr24", "for OpenEXR (give one of none, rle, zips, zip, piz)"},
      {"a.exr", "ZIP", "for OpenEXR"},
      {"a.jpg", "6", "'a.jpg' takes none (it applies to .png, .tif and .exr outputs)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output + " " + c.value);
    try {
      frontend::checkCompression(c.output, c.value);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, 2);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Outputs are checked when opened, before any frame is rendered.
  for (const char* output : {"out.mp4", "out.####.jpg", "out.jpg"}) {
    SCOPED_TRACE(output);
    frontend::SinkSettings settings;
    settings.compression = "6";
    EXPECT_THROW(frontend::openFrameSink(path(output), settings), frontend::UserError);
  }
  frontend::SinkSettings sequence;
  sequence.compression = "piz";
  EXPECT_NO_THROW(frontend::openFrameSink(path("f.####.exr"), sequence));
}

}  // namespace
