// End-to-end runs of 'dotscreen render' on generated inputs, checked pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#include <signal.h>
#include <tuple>

#include "CliRunner.h"
#include "ImageFile.h"
#include "JsonDocument.h"
#include "UserError.h"
#include "support/PixelPrinters.h"

namespace {

using pfhost::Depth;
using Image = pfhost::World;

// One square dot of size 10 centred at (15, 15), every other grid point out of reach, drawn
// on a cleared background without a mask.
const std::vector<std::string> kOneSquare = {
    "--set", "Dot Shape=Square",      "--set", "Dot Size=10",
    "--set", "Center Position=15,15", "--set", "Dot Distance X=10000",
    "--set", "Dot Distance Y=10000",  "--set", "Mask=None",
    "--set", "Clear Background=on"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool insideSquare(int x, int y) { return x >= 10 && x < 20 && y >= 10 && y < 20; }

template <class P>
void expectOneSquare(const Image& image, const P& dot) {
  ASSERT_EQ(image.width(), 40);
  ASSERT_EQ(image.height(), 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      ASSERT_EQ(image.at<P>(x, y), insideSquare(x, y) ? dot : P{});
    }
  }
}

class RenderCommand : public ScratchFolder {};

TEST_F(RenderCommand, SquareDotAtEachDepth) {
  {
    SCOPED_TRACE("8-bit PNG");
    const auto r =
        runDotscreen(join({"render", "solid:40x40", "-o", path("dot8.png")}, kOneSquare));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image image = frontend::readImageFile(path("dot8.png"));
    EXPECT_EQ(image.depth(), Depth::Bits8);
    expectOneSquare(image, PF_Pixel{255, 255, 125, 20});
  }
  {
    SCOPED_TRACE("16-bit PNG");
    const auto r = runDotscreen(
        join({"render", "solid:40x40", "--depth", "16", "-o", path("dot16.png")}, kOneSquare));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image image = frontend::readImageFile(path("dot16.png"));
    EXPECT_EQ(image.depth(), Depth::Bits16);
    // 8-bit colour parameters become trunc(c / 255 * 32768) in 16-bit worlds.
    expectOneSquare(image, PF_Pixel16{32768, 32768, 16062, 2570});
  }
  {
    SCOPED_TRACE("32-bit EXR");
    const auto r = runDotscreen(
        join({"render", "solid:40x40", "--depth", "32", "-o", path("dot32.exr")}, kOneSquare));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image image = frontend::readImageFile(path("dot32.exr"));
    EXPECT_EQ(image.depth(), Depth::Bits32);
    const PF_PixelFloat& p = image.at<PF_PixelFloat>(12, 17);
    EXPECT_EQ(p.alpha, 1.0f);
    EXPECT_EQ(p.red, 1.0f);
    EXPECT_FLOAT_EQ(p.green, 125.0f / 255.0f);
    EXPECT_FLOAT_EQ(p.blue, 20.0f / 255.0f);
    EXPECT_EQ(image.at<PF_PixelFloat>(9, 9), PF_PixelFloat{});
    EXPECT_EQ(image.at<PF_PixelFloat>(20, 15), PF_PixelFloat{});
  }
  EXPECT_TRUE(strayFiles({"dot8.png", "dot16.png", "dot32.exr"}).empty());
}

TEST_F(RenderCommand, ClassicPathMatchesSmartPath) {
  const auto smart =
      runDotscreen(join({"render", "solid:40x40", "-o", path("smart.png")}, kOneSquare));
  const auto classic = runDotscreen(
      join({"render", "solid:40x40", "--path", "classic", "-o", path("classic.png")}, kOneSquare));
  ASSERT_EQ(smart.exitCode, 0) << smart.err;
  ASSERT_EQ(classic.exitCode, 0) << classic.err;
  EXPECT_EQ(frontend::readImageFile(path("smart.png")),
            frontend::readImageFile(path("classic.png")));
}

// A still tall enough for eight bands, with dots across every band edge: one thread and
// several draw the same file.
TEST_F(RenderCommand, ThreadCountsGiveTheSameStill) {
  const std::vector<std::string> dots = {"--set", "Dot Shape=Star", "--set", "Dot Size=23",
                                         "--set", "Size=0.8",       "--set", "Dot Rotation=31",
                                         "--set", "Mask=None",      "--set", "Clear Background=on"};
  for (const char* threads : {"1", "3", "8"}) {
    SCOPED_TRACE(threads);
    const auto r =
        runDotscreen(join({"render", "solid:50x300", "-o",
                           path(std::string("t") + threads + ".png"), "--threads", threads},
                          dots));
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  const Image one = frontend::readImageFile(path("t1.png"));
  EXPECT_EQ(frontend::readImageFile(path("t3.png")), one);
  EXPECT_EQ(frontend::readImageFile(path("t8.png")), one);
  EXPECT_NE(one, Image(50, 300, one.depth())) << "no dot was drawn";
}

// A picture with every kind of straight alpha: opaque, partial and fully transparent pixels.
template <class P>
Image noisePicture(Depth depth, unsigned seed) {
  Image image(37, 23, depth);
  std::mt19937 rng(seed);
  using Channel = typename AEUtil::PixelTraits<P>::Channel;
  const auto full = static_cast<std::uint32_t>(AEUtil::PixelTraits<P>::kFull);
  std::uniform_int_distribution<std::uint32_t> channel(0, full);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t alpha = x % 5 == 0 ? full : x % 5 == 1 ? 0 : channel(rng);
      const auto c = [&] { return static_cast<Channel>(alpha == 0 ? 0 : channel(rng)); };
      image.at<P>(x, y) = P{static_cast<Channel>(alpha), c(), c(), c()};
    }
  }
  return image;
}

// Float work keeps values outside 0..1 as they are.
Image floatPicture() {
  Image image(19, 11, Depth::Bits32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const float a = x % 3 == 0 ? 1.0f : 0.125f * (x % 9);
      image.at<PF_PixelFloat>(x, y) = PF_PixelFloat{a, 0.3f * y - 1.0f, 0.7f * x, 1.0f / 3.0f};
    }
  }
  return image;
}

TEST_F(RenderCommand, FilesRoundTripWhenNoDotReachesTheFrame) {
  const std::vector<std::string> farAway = {"--set", "Center Position=-5000,-5000",
                                            "--set", "Dot Distance X=10000",
                                            "--set", "Dot Distance Y=10000"};
  const Image in8 = noisePicture<PF_Pixel>(Depth::Bits8, 1);
  const Image in16 = noisePicture<PF_Pixel16>(Depth::Bits16, 2);
  const Image in32 = floatPicture();
  frontend::writeImageFile(path("in8.png"), in8);
  frontend::writeImageFile(path("in16.png"), in16);
  frontend::writeImageFile(path("in32.exr"), in32);
  for (const auto& [input, output, expected] :
       {std::tuple{"in8.png", "out8.png", &in8}, std::tuple{"in16.png", "out16.png", &in16},
        std::tuple{"in32.exr", "out32.exr", &in32}}) {
    SCOPED_TRACE(input);
    const auto r = runDotscreen(join({"render", path(input), "-o", path(output)}, farAway));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image back = frontend::readImageFile(path(output));
    if (expected->depth() != Depth::Bits32) {
      EXPECT_EQ(back, *expected);
      continue;
    }
    // OpenEXR holds premultiplied colour: straight values are multiplied by alpha on each write
    // and divided on each read, exact only to a few float roundings.
    ASSERT_EQ(back.width(), expected->width());
    ASSERT_EQ(back.height(), expected->height());
    for (A_long y = 0; y < back.height(); ++y) {
      for (A_long x = 0; x < back.width(); ++x) {
        const PF_PixelFloat& got = back.at<PF_PixelFloat>(x, y);
        const PF_PixelFloat& want = expected->at<PF_PixelFloat>(x, y);
        EXPECT_EQ(got.alpha, want.alpha) << x << "," << y;
        for (const auto& [g, w] : {std::pair{got.red, want.red}, std::pair{got.green, want.green},
                                   std::pair{got.blue, want.blue}})
          EXPECT_NEAR(g, w, 5e-7f * std::max(1.0f, std::abs(w))) << x << "," << y;
      }
    }
  }
}

TEST_F(RenderCommand, KeyframedSequenceChangesPerFrame) {
  const auto r =
      runDotscreen({"render", "solid:40x40",           "--frames", "0-2",
                    "-o",     path("out.####.png"),    "--set",    "Dot Shape=Square",
                    "--set",  "Center Position=20,20", "--set",    "Dot Distance X=10000",
                    "--set",  "Dot Distance Y=10000",  "--set",    "Mask=None",
                    "--set",  "Clear Background=on",   "--key",    "Dot Size@0=4",
                    "--key",  "Dot Size@2=12",         "--jobs",   "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(strayFiles({"out.0000.png", "out.0001.png", "out.0002.png"}).empty());
  // Sizes 4, 8 (interpolated) and 12: whole-pixel squares.
  const int expectedSides[] = {4, 8, 12};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const Image image = frontend::readImageFile(path("out.000" + std::to_string(frame) + ".png"));
    int opaque = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) opaque += image.at<PF_Pixel>(x, y).alpha == 255;
    }
    EXPECT_EQ(opaque, expectedSides[frame] * expectedSides[frame]);
    EXPECT_EQ(image.at<PF_Pixel>(20 - expectedSides[frame] / 2, 20).alpha, 255);
    EXPECT_EQ(image.at<PF_Pixel>(19 - expectedSides[frame] / 2, 20).alpha, 0);
  }
}

TEST_F(RenderCommand, PresetSavedAndLoadedGivesTheSameFrame) {
  const auto saved = runDotscreen(
      join({"render", "solid:40x40", "-o", path("set.png"), "--save-preset", path("p.json")},
           kOneSquare));
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const frontend::Json values = frontend::Json::parse(std::ifstream(path("p.json"))).at("values");
  EXPECT_EQ(values.at("Dot Shape"), "Square");
  // Points are saved in percent of the layer, so the preset sits the same way on any size.
  EXPECT_EQ(values.at("Center Position"), "37.5%,37.5%");
  EXPECT_EQ(values.at("Clear Background"), true);

  const auto loaded =
      runDotscreen({"render", "solid:40x40", "-o", path("preset.png"), "--preset", path("p.json")});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_EQ(frontend::readImageFile(path("preset.png")), frontend::readImageFile(path("set.png")));

  // Without an output only the preset is written; the keyframes go with it.
  const auto only = runDotscreen({"render", "solid:40x40", "--preset", path("p.json"), "--key",
                                  "Dot Size@5=20", "--save-preset", path("q.json")});
  ASSERT_EQ(only.exitCode, 0) << only.err;
  const frontend::Json second = frontend::Json::parse(std::ifstream(path("q.json")));
  EXPECT_EQ(second.at("values").at("Dot Shape"), "Square");
  EXPECT_EQ(second.at("keyframes").at("Dot Size"), frontend::Json::parse("[[5, 20]]"));
  EXPECT_TRUE(strayFiles({"set.png", "p.json", "preset.png", "q.json"}).empty());
}

// Stored defaults may hold a popup's separator item; a preset saved from them writes its
// number, reads back, and renders as the stored defaults do.
TEST_F(RenderCommand, PresetKeepsSeparatorItemsByNumber) {
  std::filesystem::create_directories(dir / "stored" / "VELLUM" / "Tonework");
  std::ofstream(dir / "stored" / "VELLUM" / "Tonework" / "Dotscreen.ini")
      << "[Version=1.5]\nEffect Map 1=2\nBlend Mode 2=10\n";
  const std::vector<std::string> stored = {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("stored")};
  const std::vector<std::string> none = {"/usr/bin/env", "XDG_CONFIG_HOME=" + path("none")};
  const std::string input = "solid:48x48:#FF808080";

  const auto saved = runDotscreen(
      {"render", input, "-q", "-o", path("stored.png"), "--save-preset", path("p.json")}, stored);
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const auto preset = frontend::JsonDocument::readFile(path("p.json"), "preset");
  EXPECT_EQ(preset.root().at("values").at("Effect Map 1"), 2);
  EXPECT_EQ(preset.root().at("values").at("Blend Mode 2"), 10);

  const auto loaded = runDotscreen({"render", input, "-q", "-o", path("preset.png"), "--preset",
                                    path("p.json"), "--save-preset", path("again.json")},
                                   none);
  ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
  EXPECT_TRUE(frontend::readImageFile(path("preset.png")) ==
              frontend::readImageFile(path("stored.png")));
  std::ifstream a(path("p.json")), b(path("again.json"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(RenderCommand, PresetKeyframesAnimate) {
  {
    std::ofstream preset(path("anim.json"));
    preset << R"({"values": {"Dot Shape": "Square", "Center Position": [20, 20],
                 "Dot Distance X": 10000, "Dot Distance Y": 10000, "Mask": "None",
                 "Clear Background": true},
      "keyframes": {"Dot Size": [[0, 4], [2, 12]]}})";
  }
  const auto r = runDotscreen({"render", "solid:40x40", "--frame", "1", "-o", path("f1.png"),
                               "--preset", path("anim.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Image image = frontend::readImageFile(path("f1.png"));
  EXPECT_EQ(image.at<PF_Pixel>(16, 16).alpha, 255);
  EXPECT_EQ(image.at<PF_Pixel>(15, 16).alpha, 0);
}

TEST_F(RenderCommand, DownsampledRenderIsSmallerWithScaledDot) {
  const auto r = runDotscreen(
      join({"render", "solid:40x40", "--downsample", "2", "-o", path("half.png")}, kOneSquare));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Image image = frontend::readImageFile(path("half.png"));
  ASSERT_EQ(image.width(), 20);
  ASSERT_EQ(image.height(), 20);
  // Size 10 becomes 5 and the centre (15, 15) becomes (7.5, 7.5): pixels 5..9 each way.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const bool inside = x >= 5 && x < 10 && y >= 5 && y < 10;
      ASSERT_EQ(image.at<PF_Pixel>(x, y), (inside ? PF_Pixel{255, 255, 125, 20} : PF_Pixel{}));
    }
  }
}

TEST_F(RenderCommand, MaskLayerFromAnImageFile) {
  Image mask(40, 40, Depth::Bits8);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      mask.at<PF_Pixel>(x, y) = PF_Pixel{x < 15 ? A_u_char{255} : A_u_char{0}, 0, 0, 0};
  }
  frontend::writeImageFile(path("mask.png"), mask);
  std::vector<std::string> args = {"render", "solid:40x40", "-o", path("masked.png")};
  args = join(args, kOneSquare);
  args = join(args, {"--set", "Mask=Layer", "--set", "Mask Target Layer=" + path("mask.png")});
  const auto r = runDotscreen(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Image image = frontend::readImageFile(path("masked.png"));
  EXPECT_EQ(image.at<PF_Pixel>(14, 12), (PF_Pixel{255, 255, 125, 20}));
  EXPECT_EQ(image.at<PF_Pixel>(15, 12), PF_Pixel{});
  const auto missing = runDotscreen(join({"render", "solid:40x40", "-o", path("m2.png"), "--set",
                                          "Mask Target Layer=" + path("nothing.png")},
                                         {}));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nothing.png"), std::string::npos) << missing.err;
}

TEST_F(RenderCommand, InterruptedSequenceLeavesOnlyWholeFrames) {
  frontend::Subprocess child(
      {dotscreenBinary(), "render", "solid:640x360:#FF808080", "--frames", "1-5000", "-o",
       path("s.####.png"), "--jobs", "2", "--set", "Dot Size=6", "--set", "Dot Distance X=2",
       "--set", "Dot Distance Y=2"},
      frontend::Subprocess::Pipe::None);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline &&
         !std::filesystem::exists(path("s.0003.png"))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  child.sendSignal(SIGINT);
  EXPECT_EQ(child.wait(), frontend::kExitInterrupted) << child.errorOutput();
  EXPECT_NE(child.errorOutput().find("interrupted"), std::string::npos) << child.errorOutput();
  int frames = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(name.starts_with("s.") && name.ends_with(".png") && name.size() == 10);
    const Image frame = frontend::readImageFile(entry.path());
    EXPECT_EQ(frame.width(), 640);
    ++frames;
  }
  EXPECT_GE(frames, 3);
  EXPECT_LT(frames, 5000);
}

}  // namespace
