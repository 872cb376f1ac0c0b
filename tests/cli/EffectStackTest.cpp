// Derived layers (separations, brightness, inverses), the rule that combines a stack's results,
// and stacks rendered by the command against their instances rendered one by one.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "DerivedLayer.h"
#include "ImageFile.h"
#include "SolidLayer.h"
#include "StackCombine.h"
#include "support/PixelPrinters.h"

namespace {

using frontend::CombineMode;
using frontend::DerivedLayer;
using pfhost::Depth;
using pfhost::World;

// One 8-bit pixel's derived value, as the alpha of the white matte made from a 1 x 1 world.
int derived8(const char* name, PF_Pixel in) {
  World input(1, 1, Depth::Bits8);
  input.at<PF_Pixel>(0, 0) = in;
  const PF_Pixel out = DerivedLayer::parse(name)->make(input).at<PF_Pixel>(0, 0);
  EXPECT_EQ(out.red & out.green & out.blue, 255);
  return out.alpha;
}

TEST(DerivedLayer, SeparationsWorkedByHand) {
  // (64, 128, 192): max 192/255, so k = 63/255; c = (192 - 64) / 192 = 2/3, m = 1/3, y = 0.
  // A grey has no colour ink; pure red needs magenta and yellow only; black is all k.
  struct Case {
    PF_Pixel in;
    A_u_char c, m, y, k;
  };
  const Case cases[] = {
      {{255, 64, 128, 192}, 170, 85, 0, 63}, {{255, 128, 128, 128}, 0, 0, 0, 127},
      {{255, 255, 0, 0}, 0, 255, 255, 0},    {{255, 255, 128, 0}, 0, 127, 255, 0},
      {{255, 0, 0, 0}, 0, 0, 0, 255},        {{255, 255, 255, 255}, 0, 0, 0, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(t.in.red) << "," << int(t.in.green) << "," << int(t.in.blue));
    const std::pair<const char*, A_u_char> inks[] = {
        {"sep:c", t.c}, {"sep:m", t.m}, {"sep:y", t.y}, {"sep:k", t.k}};
    for (const auto& [name, value] : inks) {
      SCOPED_TRACE(name);
      EXPECT_EQ(derived8(name, t.in), value);
    }
  }
}

TEST(DerivedLayer, BrightnessInversesAndAlpha) {
  // 0.298912 x 200 + 0.586611 x 100 + 0.114478 x 50 = 124.166 of 255.
  EXPECT_EQ(derived8("luma", {255, 200, 100, 50}), 124);
  EXPECT_EQ(derived8("INV:luma", {255, 200, 100, 50}), 131);
  EXPECT_EQ(derived8("luma", {255, 255, 255, 255}), 255);
  // The input's alpha scales the value: 192/255 x 90 = 67.8.
  EXPECT_EQ(derived8("inv:sep:k", {90, 64, 128, 192}), 68);
  // The root comes last: sqrt(127/255) = 0.706, and sqrt(1 - 124.17/255) = 0.716.
  EXPECT_EQ(derived8("sqrt:sep:k", {255, 128, 128, 128}), 180);
  EXPECT_EQ(derived8("sqrt:inv:luma", {255, 200, 100, 50}), 183);
  for (const char* other : {"sep:x", "luma2", "inv:", "self", "map.png", "inv:sqrt:luma"})
    EXPECT_FALSE(DerivedLayer::parse(other)) << other;
}

TEST(DerivedLayer, DeeperPicturesKeepTheirScale) {
  World deep(1, 1, Depth::Bits16);
  deep.at<PF_Pixel16>(0, 0) = {32768, 8192, 16384, 24576};  // 1/4, 1/2, 3/4
  EXPECT_EQ(DerivedLayer::parse("sep:c")->make(deep).at<PF_Pixel16>(0, 0),
            (PF_Pixel16{21845, 32768, 32768, 32768}));  // 2/3 of 32768, rounded
  World fl(1, 1, Depth::Bits32);
  // Out-of-range float channels count as 0..1 for inks.
  fl.at<PF_PixelFloat>(0, 0) = {1.0f, 2.0f, -1.0f, 0.5f};
  const PF_PixelFloat k = DerivedLayer::parse("sep:k")->make(fl).at<PF_PixelFloat>(0, 0);
  const PF_PixelFloat m = DerivedLayer::parse("sep:m")->make(fl).at<PF_PixelFloat>(0, 0);
  EXPECT_EQ(k.alpha, 0.0f);
  EXPECT_EQ(m.alpha, 1.0f);
}

TEST(StackCombine, NormalAndMultiplyWorkedByHand) {
  struct Case {
    const char* what;
    CombineMode mode;
    PF_Pixel below, above, expected;
  };
  const Case cases[] = {
      {"opaque normal: the one above",
       CombineMode::Normal,
       {255, 10, 20, 30},
       {255, 200, 100, 50},
       {255, 200, 100, 50}},
      {"opaque multiply: the product",
       CombineMode::Multiply,
       {255, 128, 255, 64},
       {255, 255, 128, 128},
       {255, 128, 128, 32}},  // 64 x 128 / 255 = 32.1
      {"cyan multiplied over white is cyan",
       CombineMode::Multiply,
       {255, 255, 255, 255},
       {255, 0, 255, 255},
       {255, 0, 255, 255}},
      {"half-covered black ink over white",
       CombineMode::Multiply,
       {255, 255, 255, 255},
       {128, 0, 0, 0},
       {255, 127, 127, 127}},  // 1 - 128/255 = 0.498
      {"half-covered normal over white",
       CombineMode::Normal,
       {255, 255, 255, 255},
       {128, 0, 0, 0},
       {255, 127, 127, 127}},
      {"multiply over nothing: the one above",
       CombineMode::Multiply,
       {0, 9, 9, 9},
       {77, 1, 2, 3},
       {77, 1, 2, 3}},
      {"nothing above: the one below",
       CombineMode::Multiply,
       {40, 1, 2, 3},
       {0, 255, 0, 0},
       {40, 1, 2, 3}},
      // a = 0.502 + 0.502 x 0.498 = 0.752 (191.75); red (0.25 x 1 + 0.25 x 1 x 0 + 0.25 x 0) /
      // 0.752.
      {"two halves multiplied",
       CombineMode::Multiply,
       {128, 0, 255, 0},
       {128, 255, 0, 0},
       {192, 85, 85, 0}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(frontend::combinePixel(t.mode, t.below, t.above), t.expected);
  }
}

TEST(StackCombine, DeepAndFloatPixels) {
  EXPECT_EQ(frontend::combinePixel(CombineMode::Multiply, PF_Pixel16{32768, 32768, 16384, 0},
                                   PF_Pixel16{32768, 16384, 16384, 32768}),
            (PF_Pixel16{32768, 16384, 8192, 0}));
  // Float colours are not limited: a bright light stays bright over white.
  const PF_PixelFloat lit = frontend::combinePixel(CombineMode::Multiply, PF_PixelFloat{1, 1, 1, 1},
                                                   PF_PixelFloat{1, 2.5f, 0.5f, 0.25f});
  EXPECT_EQ(lit, (PF_PixelFloat{1, 2.5f, 0.5f, 0.25f}));
  // (2 x 0.9 + 0.3) / 3 = 0.7 for normal at halves.
  const PF_PixelFloat half = frontend::combinePixel(
      CombineMode::Normal, PF_PixelFloat{0.5f, 0.3f, 0, 0}, PF_PixelFloat{0.5f, 0.9f, 0, 0});
  EXPECT_EQ(half.alpha, 0.75f);
  EXPECT_FLOAT_EQ(half.red, 0.7f);
}

// A picture with every kind of colour: hue across, brightness down.
World colourField(int w, int h) {
  World image(w, h, Depth::Bits8);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto v = [&](int phase) {
        return static_cast<A_u_char>((255 - 4 * y) * ((x * 7 + phase) % 256) / 255);
      };
      image.at<PF_Pixel>(x, y) = PF_Pixel{255, v(0), v(85), v(170)};
    }
  }
  return image;
}

class EffectStackRender : public ScratchFolder {
 protected:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(path(name)) << text;
  }
};

// Each ink on its own cleared layer, sized by its separation, the way a colour screen is made.
std::string inkPreset(const char* color, int angle, const char* layer) {
  return std::string(R"({"values": {"Dot Color": ")") + color +
         R"(", "Dot Size": 0, "Distance Between": "Centers", "Dot Distance X": 6,
    "Dot Distance Y": 6, "Global Rotation": )" +
         std::to_string(angle) + R"(, "Mask": "None", "Clear Background": true,
    "Enable Effector 1": true, "Effect Map 1": "Use Custom Map", "Custom Map Layer 1": ")" +
         layer + R"(", "Fit to Layer 1": true, "Absolute 1": true, "ABS Size 1": 9}})";
}

TEST_F(EffectStackRender, StackEqualsItsInstancesRenderedOneByOne) {
  frontend::writeImageFile(path("in.png"), colourField(48, 40));
  write("c.json", inkPreset("#00FFFF", 15, "sep:c"));
  write("m.json", inkPreset("#FF00FF", 75, "sep:m"));
  write("k.json", inkPreset("#000000", 45, "inv:luma"));
  // The second instance lies normally on the first, the third is multiplied over both.
  write("stack.json", R"({"base": "#FFFFE0", "instances": [
      {"preset": "c.json", "combine": "multiply"},
      {"preset": "m.json", "values": {"Dot Opacity": 60}},
      {"name": "key", "preset": "k.json", "combine": "multiply"}]})");
  const struct {
    const char* depth;
    const char* ext;
    Depth bits;
  } depths[] = {
      {"8", ".png", Depth::Bits8}, {"16", ".png", Depth::Bits16}, {"32", ".tif", Depth::Bits32}};
  for (const auto& d : depths) {
    SCOPED_TRACE(d.depth);
    const std::string out = path(std::string("stack") + d.depth + d.ext);
    const CliResult r = runDotscreen({"render", path("in.png"), "--depth", d.depth, "--stack",
                                      path("stack.json"), "-o", out, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    World expected = frontend::SolidLayer{48, 40, PF_Pixel{255, 255, 255, 224}}.make(d.bits);
    const std::pair<const char*, CombineMode> parts[] = {{"c.json", CombineMode::Multiply},
                                                         {"m.json", CombineMode::Normal},
                                                         {"k.json", CombineMode::Multiply}};
    for (const auto& [preset, mode] : parts) {
      const std::string one = path(std::string("one-") + preset + d.depth + d.ext);
      std::vector<std::string> args = {"render",   path("in.png"), "--depth", d.depth,
                                       "--preset", path(preset),   "-o",      one,
                                       "--quiet"};
      if (std::string(preset) == "m.json") args.insert(args.end(), {"--set", "Dot Opacity=60"});
      const CliResult each = runDotscreen(args);
      ASSERT_EQ(each.exitCode, 0) << each.err;
      frontend::combineOnto(expected, frontend::readImageFile(one, d.bits), mode);
    }
    const World stack = frontend::readImageFile(out, d.bits);
    EXPECT_TRUE(stack == expected);
    // The inks did print: the stack is not the paper.
    const World paper = frontend::SolidLayer{48, 40, PF_Pixel{255, 255, 255, 224}}.make(d.bits);
    EXPECT_FALSE(stack == paper);
  }
}

TEST_F(EffectStackRender, CommandLineValuesGoOnEveryInstance) {
  frontend::writeImageFile(path("in.png"), colourField(32, 32));
  // The picture with blue dots, and red dots alone above it: a value that missed either
  // instance would leave its dots.
  write("stack.json", R"({"instances": [{"values": {"Dot Color": "#0000FF"}},
      {"values": {"Dot Color": "#FF0000", "Clear Background": true, "Center Position": "3,3"}}]})");
  const CliResult r = runDotscreen({"render", path("in.png"), "--stack", path("stack.json"),
                                    "--set", "Dot Size=0", "-o", path("out.png"), "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // No dot in either instance: the picture itself, laid normally over nothing.
  EXPECT_TRUE(frontend::readImageFile(path("out.png")) == colourField(32, 32));
}

TEST_F(EffectStackRender, DerivedLayerServesAsMask) {
  // Dark on the left, light on the right: the darkness lets dots through on the left only.
  World input(40, 20, Depth::Bits8);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      input.at<PF_Pixel>(x, y) = x < 20 ? PF_Pixel{255, 0, 0, 0} : PF_Pixel{255, 255, 255, 255};
  frontend::writeImageFile(path("in.png"), input);
  const CliResult r = runDotscreen({"render", path("in.png"), "-o", path("out.png"), "--set",
                                    "Mask=Layer", "--set", "Mask Target Layer=inv:luma", "--set",
                                    "Clear Background=on", "--set", "Dot Size=6", "--set",
                                    "Dot Distance X=2", "--set", "Dot Distance Y=2", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const World out = frontend::readImageFile(path("out.png"), Depth::Bits8);
  int left = 0, right = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) (x < 20 ? left : right) += out.at<PF_Pixel>(x, y).alpha != 0;
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0);
}

TEST_F(EffectStackRender, BadStacksAreRefusedWithThePlace) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"instances": []})", "give at least one instance"},
      {R"({"instances": [{"combine": "screen"}]})",
       "unknown rule 'screen' (give normal or multiply)"},
      {R"({"base": "white", "instances": [{}]})", "bad colour 'white'"},
      {R"({"instances": [{"values": {"Dot Sise": 3}}]})", "Dot Size"},
      {R"({"instances": [{"preset": "missing.json"}]})", "missing.json"},
      {R"({"instance": []})", "instances"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    write("bad.json", t.text);
    const CliResult r = runDotscreen(
        {"render", "solid:8x8", "--stack", path("bad.json"), "-o", path("out.png"), "--quiet"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(t.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
  }
  write("ok.json", R"({"instances": [{}]})");
  const CliResult both = runDotscreen(
      {"render", "solid:8x8", "--stack", path("ok.json"), "--save-preset", path("p.json")});
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("a stack renders several instances"), std::string::npos) << both.err;
}

}  // namespace

namespace {

// The CMYK look separates as a print would: no ink on white, cyan alone on a light cyan, black
// alone on grey, and half an ink a real screen, neither nothing nor everywhere.
TEST_F(EffectStackRender, CmykLookPrintsEachColourWithItsInks) {
  const struct {
    const char* input;
    bool (*inkOnly)(const PF_Pixel&);
    bool inked;
  } cases[] = {
      {"solid:64x64:#FFFFFFFF",
       [](const PF_Pixel& p) {
         return p == PF_Pixel{255, 255, 255, 255};
       },
       false},
      {"solid:64x64:#FF80FFFF", [](const PF_Pixel& p) { return p.green == 255 && p.blue == 255; },
       true},
      {"solid:64x64:#FF808080",
       [](const PF_Pixel& p) { return p.red == p.green && p.green == p.blue; }, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.input);
    const CliResult r = runDotscreen(
        {"render", t.input, "--look", "cmyk-newsprint", "-o", path("out.png"), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const World out = frontend::readImageFile(path("out.png"), Depth::Bits8);
    int inked = 0;
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) {
        const PF_Pixel& p = out.at<PF_Pixel>(x, y);
        ASSERT_TRUE(t.inkOnly(p)) << x << "," << y;
        ASSERT_EQ(p.alpha, 255);
        inked += p.red < 128;
      }
    }
    if (t.inked) {
      EXPECT_GT(inked, 64 * 64 / 5);
      EXPECT_LT(inked, 64 * 64 * 4 / 5);
    }
  }
}

}  // namespace
