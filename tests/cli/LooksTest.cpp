// The built-in looks end to end: each renders a visible result at every depth, the looks that
// size dots by brightness follow a ramp, --look sits under --preset and --set, outputs without
// alpha are laid over a background, and points in percent follow the layer's size.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "CliRunner.h"
#include "DemoPicture.h"
#include "ImageFile.h"
#include "JsonDocument.h"
#include "LookLibrary.h"
#include "Subprocess.h"
#include "VideoPipe.h"

namespace {

using pfhost::Depth;
using Image = pfhost::World;

std::filesystem::path buildLooks() {
  return std::filesystem::path(DOTSCREEN_BINARY_DIR) / "share/dotscreen/looks";
}

// Brightness 0..1 of a pixel at any depth, laid over white where it is transparent (as the
// pixel shows on a page).
double brightness(const Image& image, A_long x, A_long y) {
  return pfhost::withPixelType(image.depth(), [&]<class P>(std::type_identity<P>) {
    const P& p = image.at<P>(x, y);
    const double full = static_cast<double>(AEUtil::PixelTraits<P>::kFull);
    const double a = std::min(1.0, p.alpha / full);
    const double luma = (0.299 * p.red + 0.587 * p.green + 0.114 * p.blue) / full;
    return luma * a + (1.0 - a);
  });
}

struct Difference {
  double meanChange;  // mean |brightness(out) - brightness(in)|
  double spread;      // standard deviation of the output's brightness
};

Difference differenceOf(const Image& in, const Image& out) {
  double change = 0.0, sum = 0.0, squares = 0.0;
  const double n = static_cast<double>(in.width()) * in.height();
  for (A_long y = 0; y < in.height(); ++y) {
    for (A_long x = 0; x < in.width(); ++x) {
      const double b = brightness(out, x, y);
      change += std::fabs(b - brightness(in, x, y));
      sum += b;
      squares += b * b;
    }
  }
  const double mean = sum / n;
  return {change / n, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

class Looks : public ScratchFolder {};

TEST_F(Looks, EachRendersAVisibleResultAtEveryDepth) {
  const frontend::LookLibrary library(buildLooks());
  ASSERT_GE(library.all().size(), 10u);
  const Image picture = cli::demoPicture(120, 80);
  frontend::writeImageFile(path("photo.png"), picture);
  for (const frontend::Look& look : library.all()) {
    EXPECT_FALSE(look.description.empty()) << look.name;
    for (const auto& [depth, name] :
         {std::pair{"8", "out8.png"}, std::pair{"16", "out16.png"}, std::pair{"32", "out32.exr"}}) {
      SCOPED_TRACE(look.name + " at " + depth + " bits");
      const CliResult r = runDotscreen({"render", path("photo.png"), "-o", path(name), "--look",
                                        look.name, "--depth", depth, "--quiet"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      // An untouched frame changes nothing; a blank one has no spread.
      const Difference d = differenceOf(picture, frontend::readImageFile(path(name)));
      EXPECT_GT(d.meanChange, 0.04);
      EXPECT_GT(d.spread, 0.05);
    }
  }
}

TEST_F(Looks, DriftMovesOverTimeWhileStillLooksHold) {
  frontend::writeImageFile(path("photo.png"), cli::demoPicture(120, 80));
  for (const auto& [look, moves] : {std::pair{"drift", true}, std::pair{"newsprint", false}}) {
    SCOPED_TRACE(look);
    for (const char* frame : {"0", "150"}) {
      const CliResult r =
          runDotscreen({"render", path("photo.png"), "-o", path(std::string("f") + frame + ".png"),
                        "--look", look, "--frame", frame, "--quiet"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_EQ(frontend::readImageFile(path("f0.png")) == frontend::readImageFile(path("f150.png")),
              !moves);
  }
}

// A grey ramp from black on the left to white on the right.
Image ramp(A_long width, A_long height) {
  Image image(width, height, Depth::Bits8);
  for (A_long y = 0; y < height; ++y) {
    for (A_long x = 0; x < width; ++x) {
      const auto v = static_cast<A_u_char>(x * 255 / (width - 1));
      image.at<PF_Pixel>(x, y) = PF_Pixel{255, v, v, v};
    }
  }
  return image;
}

TEST_F(Looks, BrightnessLooksFollowADarkToLightRamp) {
  constexpr A_long kWidth = 512, kHeight = 64, kBands = 8;
  frontend::writeImageFile(path("ramp.png"), ramp(kWidth, kHeight));
  // Ink looks cover less as the ramp lightens; white-on-black lights more of the black.
  const struct {
    const char* look;
    bool inkIsDark;
  } cases[] = {{"newsprint", true},      {"fine-screen", true},    {"coarse-screen", true},
               {"star-screen", true},    {"diamond-screen", true}, {"drift", true},
               {"white-on-black", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    const CliResult r =
        runDotscreen({"render", path("ramp.png"), "-o", path("out.png"), "--look", c.look});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image out = frontend::readImageFile(path("out.png"));
    std::vector<double> coverage;
    for (A_long band = 0; band < kBands; ++band) {
      double sum = 0.0;
      for (A_long y = 0; y < kHeight; ++y)
        for (A_long x = band * kWidth / kBands; x < (band + 1) * kWidth / kBands; ++x)
          sum += brightness(out, x, y);
      const double mean = sum / (kHeight * kWidth / kBands);
      coverage.push_back(c.inkIsDark ? 1.0 - mean : mean);
    }
    for (A_long band = 1; band < kBands; ++band) {
      SCOPED_TRACE(band);
      if (c.inkIsDark) {
        EXPECT_LT(coverage[band], coverage[band - 1]);
      } else {
        EXPECT_GT(coverage[band], coverage[band - 1]);
      }
    }
    // From mostly covered to nearly bare (stars leave gaps between their points).
    EXPECT_GT(std::fabs(coverage.front() - coverage.back()), 0.5);
  }
}

TEST_F(Looks, NamesAreFoundListedAndSuggested) {
  const CliResult list = runDotscreen({"looks"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // One line a look: its name, then its description.
  const frontend::LookLibrary library(buildLooks());
  for (const frontend::Look& look : library.all()) {
    const std::size_t line = list.out.find("\n" + look.name + " ");
    const std::size_t at = line == std::string::npos ? 0 : line + 1;
    EXPECT_TRUE(list.out.compare(at, look.name.size() + 1, look.name + " ") == 0) << look.name;
    EXPECT_EQ(list.out.substr(list.out.find(look.description, at), look.description.size() + 1),
              look.description + "\n")
        << look.name;
  }
  const CliResult typo =
      runDotscreen({"render", "solid:8x8", "-o", path("out.png"), "--look", "newsprnt"});
  EXPECT_EQ(typo.exitCode, 2);
  EXPECT_NE(typo.err.find("no look named 'newsprnt'; did you mean 'newsprint'?"), std::string::npos)
      << typo.err;
  EXPECT_FALSE(std::filesystem::exists(path("out.png")));
  // Another case is the same look.
  EXPECT_EQ(
      runDotscreen({"render", "solid:8x8", "-o", path("out.png"), "--look", "NewsPrint"}).exitCode,
      0);
}

TEST_F(Looks, PresetsAndSetsGoOnTopOfTheLook) {
  std::ofstream(path("p.json")) << R"({"values": {"Dot Size": 4, "Dot Shape": "Star"}})";
  const CliResult r =
      runDotscreen({"render", "solid:40x40", "--look", "newsprint", "--preset", path("p.json"),
                    "--set", "Dot Size=6", "--save-preset", path("saved.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const frontend::Json saved = frontend::Json::parse(std::ifstream(path("saved.json")));
  const frontend::Json& values = saved.at("values");
  EXPECT_EQ(values.at("Dot Size"), 6);           // --set over the preset
  EXPECT_EQ(values.at("Dot Shape"), "Star");     // the preset over the look
  EXPECT_EQ(values.at("Global Rotation"), 45);   // the look's own
  EXPECT_EQ(saved.at("background"), "#F2EEE3");  // and its paper, so it renders the same
}

// One square dot of side 10 on a cleared background, from a preset placing it.
void writeSquarePreset(const std::string& file, const std::string& center) {
  std::ofstream(file) << R"({"values": {"Dot Shape": "Square", "Dot Size": 10,
    "Dot Distance X": 10000, "Dot Distance Y": 10000, "Mask": "None",
    "Clear Background": true, "Center Position": )"
                      << center << "}}";
}

// The left edge of the first opaque run of row y, or -1.
int firstOpaque(const Image& image, A_long y) {
  for (A_long x = 0; x < image.width(); ++x)
    if (image.at<PF_Pixel>(x, y).alpha == 255) return x;
  return -1;
}

TEST_F(Looks, PointsInPercentSitTheSameWayOnEverySize) {
  const struct {
    const char* what;
    const char* center;
    int leftAt40, leftAt80;
  } cases[] = {
      {"percent", R"("25%,50%")", 5, 15},        // centre 10 and 20
      {"pixels as before", "[20, 20]", 15, 15},  // the same pixel on both
      {"pixels as text", R"("20,20")", 15, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSquarePreset(path("p.json"), c.center);
    for (const auto& [size, left] :
         {std::pair{"40x40", c.leftAt40}, std::pair{"80x40", c.leftAt80}}) {
      const CliResult r = runDotscreen({"render", std::string("solid:") + size, "-o",
                                        path("out.png"), "--preset", path("p.json")});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(firstOpaque(frontend::readImageFile(path("out.png")), 20), left) << size;
    }
  }
  // A preset saved on one size keeps the place on another.
  writeSquarePreset(path("p.json"), R"("25%,50%")");
  ASSERT_EQ(runDotscreen({"render", "solid:40x40", "--preset", path("p.json"), "--save-preset",
                          path("saved.json")})
                .exitCode,
            0);
  const CliResult again = runDotscreen(
      {"render", "solid:80x40", "-o", path("again.png"), "--preset", path("saved.json")});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(firstOpaque(frontend::readImageFile(path("again.png")), 20), 15);
}

TEST_F(Looks, OutputsWithoutAlphaAreLaidOverTheBackground) {
  writeSquarePreset(path("p.json"), R"("50%,50%")");
  const struct {
    const char* what;
    std::vector<std::string> extra;
    PF_Pixel corner;
  } cases[] = {
      {"white by default", {}, PF_Pixel{255, 255, 255, 255}},
      {"--background", {"--background", "#2040C0"}, PF_Pixel{255, 0x20, 0x40, 0xC0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"render",        "solid:40x40", "-o",
                                  path("out.jpg"), "--preset",    path("p.json")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliResult r = runDotscreen(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("note: the render has transparency"), std::string::npos) << r.err;
    const Image jpeg = frontend::readImageFile(path("out.jpg"));
    const PF_Pixel corner = jpeg.at<PF_Pixel>(2, 2);
    EXPECT_NEAR(corner.red, c.corner.red, 3);
    EXPECT_NEAR(corner.green, c.corner.green, 3);
    EXPECT_NEAR(corner.blue, c.corner.blue, 3);
    // The dot itself keeps its colour (the default orange).
    EXPECT_NEAR(jpeg.at<PF_Pixel>(20, 20).red, 255, 3);
    EXPECT_NEAR(jpeg.at<PF_Pixel>(20, 20).blue, 20, 6);
  }
  // A format with alpha keeps the transparency, without a note.
  const CliResult png =
      runDotscreen({"render", "solid:40x40", "-o", path("out.png"), "--preset", path("p.json")});
  ASSERT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(png.err.find("note:"), std::string::npos) << png.err;
  EXPECT_EQ(frontend::readImageFile(path("out.png")).at<PF_Pixel>(2, 2).alpha, 0);
  // An opaque render into JPEG needs no note.
  const CliResult opaque =
      runDotscreen({"render", "solid:40x40:#FF808080", "-o", path("opaque.jpg")});
  ASSERT_EQ(opaque.exitCode, 0) << opaque.err;
  EXPECT_EQ(opaque.err.find("note:"), std::string::npos) << opaque.err;
}

TEST_F(Looks, ClearBackgroundIntoH264IsNeverBlack) {
  ASSERT_TRUE(frontend::Subprocess::available("ffmpeg") &&
              frontend::Subprocess::available("ffprobe"))
      << "ffmpeg and ffprobe are needed (scripts/install-deps.sh installs them)";
  writeSquarePreset(path("p.json"), R"("50%,50%")");
  const CliResult r = runDotscreen(
      {"render", "solid:64x64", "-o", path("out.mp4"), "--preset", path("p.json"), "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("note: the render has transparency"), std::string::npos) << r.err;
  const frontend::VideoInfo info = frontend::probeVideo(path("out.mp4"));
  frontend::VideoReader reader(path("out.mp4"), info, std::nullopt);
  Image frame;
  ASSERT_TRUE(reader.next(frame, Depth::Bits8));
  const PF_Pixel corner = frame.at<PF_Pixel>(4, 4);
  EXPECT_GE(corner.red, 245);
  EXPECT_GE(corner.green, 245);
  EXPECT_GE(corner.blue, 245);
}

}  // namespace
