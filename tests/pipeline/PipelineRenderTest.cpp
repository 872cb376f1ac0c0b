// Whole frames rendered by the plug-in library through the host library, by both render
// paths and at every depth.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EffectInstance.h"
#include "HandleStore.h"
#include "Host.h"
#include "HostError.h"
#include "PluginModule.h"
#include "World.h"
#include "params/PopupItems.h"
#include "support/PixelPrinters.h"

using namespace dotscreen::params;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;
using pfhost::Depth;
using pfhost::ParamValue;
using pfhost::RenderPath;
using pfhost::World;

// Host indices of the parameters these tests set.
enum Param : A_long {
  kDotShape = 1,
  kDotSize = 3,
  kDotRotation = 5,
  kDotDistanceX = 9,
  kDotDistanceY = 10,
  kCenterPosition = 11,
  kGlobalRotation = 13,
  kMask = 15,
  kMaskTargetLayer = 16,
  kInvertMask = 17,
  kClearBackground = 18,
  kRandomSeed = 22,
  kRandomSize = 23,
  kRandomAspect = 24,
  kRandomRotation = 25,
  kRandomOpacity = 26,
  kRandomDistanceX = 27,
  kRandomDistanceY = 28,
  kEnableEffector1 = 34,
  kEffectMap1 = 39,
  kCustomMapLayer1 = 40,
  kAbsolute1 = 45,
  kAbsSize1 = 46,
};
constexpr A_long kSquare = 2;

constexpr Depth kDepths[] = {Depth::Bits8, Depth::Bits16, Depth::Bits32};
constexpr RenderPath kPaths[] = {RenderPath::Classic, RenderPath::Smart};

std::shared_ptr<pfhost::PluginModule> plugin() {
  static const auto module =
      pfhost::PluginModule::load(std::string(DOTSCREEN_BINARY_DIR) + "/lib/libdotscreen.so");
  return module;
}

std::string describe(Depth depth, RenderPath path) {
  return std::to_string(static_cast<int>(depth)) + "-bit " +
         (path == RenderPath::Classic ? "classic" : "smart");
}

PF_Fixed fixed(double v) { return static_cast<PF_Fixed>(std::lround(v * 65536.0)); }

// The default dot colour (255, 125, 20), opaque, in each depth's units.
template <class P>
P dotColour();
template <>
Pixel8 dotColour<Pixel8>() {
  return {255, 255, 125, 20};
}
template <>
Pixel16 dotColour<Pixel16>() {
  return {32768, 32768, static_cast<A_u_short>(125 * 32768 / 255),
          static_cast<A_u_short>(20 * 32768 / 255)};
}
template <>
Pixel32 dotColour<Pixel32>() {
  return {1.0f, 1.0f, 125.0f / 255.0f, 20.0f / 255.0f};
}

// Calls `each(std::type_identity<P>)` with the pixel type of `depth`.
template <class Each>
void withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Bits8: return each(std::type_identity<Pixel8>{});
    case Depth::Bits16: return each(std::type_identity<Pixel16>{});
    case Depth::Bits32: return each(std::type_identity<Pixel32>{});
  }
}

// Where two worlds first differ, or the empty text when they are equal.
std::string firstDifference(const World& got, const World& want) {
  if (got.width() != want.width() || got.height() != want.height() || got.depth() != want.depth()) {
    std::ostringstream os;
    os << "got " << got.width() << " x " << got.height() << " at " << int(got.depth())
       << " bits, want " << want.width() << " x " << want.height() << " at " << int(want.depth());
    return os.str();
  }
  std::string text;
  withDepth(got.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < got.height() && text.empty(); ++y) {
      for (A_long x = 0; x < got.width() && text.empty(); ++x) {
        const P& g = got.at<P>(x, y);
        const P& w = want.at<P>(x, y);
        if (g == w) continue;
        std::ostringstream os;
        os << "pixel (" << x << ", " << y << "): got ";
        PrintTo(g, &os);
        os << ", want ";
        PrintTo(w, &os);
        text = os.str();
      }
    }
  });
  return text;
}

// The dot colour on [x0, x1) x [y0, y1), zero elsewhere.
World squareOn(A_long width, A_long height, Depth depth, A_long x0, A_long x1, A_long y0,
               A_long y1) {
  World world(width, height, depth);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    for (A_long y = y0; y < y1; ++y)
      for (A_long x = x0; x < x1; ++x) world.at<P>(x, y) = dotColour<P>();
  });
  return world;
}

// A seeded layer with varied colour and alpha, at `depth`.
World noiseLayer(A_long width, A_long height, Depth depth, unsigned seed, bool transparent) {
  World world(width, height, depth);
  std::mt19937 rng(seed);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    auto channel = [&](int v) {
      if constexpr (Traits::kIsFloat) {
        return static_cast<float>(v) / 255.0f;
      } else {
        return static_cast<typename Traits::Channel>(v * Traits::kFull / 255);
      }
    };
    for (A_long y = 0; y < height; ++y) {
      for (A_long x = 0; x < width; ++x) {
        const int alpha = transparent ? 0 : (x < width / 2 ? 255 : int(rng() % 256));
        world.at<P>(x, y) = P{channel(alpha), channel(int(rng() % 256)), channel(int(rng() % 256)),
                              channel(int(rng() % 256))};
      }
    }
  });
  return world;
}

// A host, an instance on a layer of the given size, and the render of one request.
struct Pipeline {
  explicit Pipeline(A_long width, A_long height, pfhost::HostOptions options = {})
      : host(plugin(), std::move(options)), instance(host.createInstance(width, height)) {}

  // One square dot of size `size` centred on (cx, cy), with no neighbours in the layer.
  void oneSquareDot(double size, double cx, double cy) {
    instance->setValue(kDotShape, ParamValue::popup(kSquare));
    instance->setValue(kDotSize, ParamValue::floatSlider(size));
    instance->setValue(kDotDistanceX, ParamValue::floatSlider(10000));
    instance->setValue(kDotDistanceY, ParamValue::floatSlider(10000));
    instance->setValue(kCenterPosition, ParamValue::point(fixed(cx), fixed(cy)));
  }

  World render(const World& input, Depth depth, RenderPath path, PF_RationalScale ds = {1, 1}) {
    pfhost::RenderRequest request;
    request.depth = depth;
    request.path = path;
    request.input = &input;
    request.downsampleX = ds;
    request.downsampleY = ds;
    return instance->render(request);
  }

  pfhost::Host host;
  std::unique_ptr<pfhost::EffectInstance> instance;
};

// Runs `body(depth, path)` for every depth by both render paths.
template <class Body>
void forEveryDepthAndPath(Body body) {
  for (Depth depth : kDepths) {
    for (RenderPath path : kPaths) {
      SCOPED_TRACE(describe(depth, path));
      body(depth, path);
    }
  }
}

}  // namespace

// The single square dot, at full and at half resolution (the pattern scaled down).
TEST(PipelineRender, OneSquareDotAtEveryDepthByBothPathsAndResolutions) {
  struct Case {
    const char* what;
    PF_RationalScale downsample;
    A_long size, first, end;  // the output's side and the dot's pixels first..end-1
  };
  const Case cases[] = {{"full resolution", {1, 1}, 40, 10, 20},
                        {"half resolution", {1, 2}, 20, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forEveryDepthAndPath([&](Depth depth, RenderPath path) {
      Pipeline p(40, 40);
      p.oneSquareDot(10, 15, 15);
      p.instance->setValue(kMask, ParamValue::popup(itemNumber(MaskMode::None)));
      p.instance->setValue(kClearBackground, ParamValue::checkbox(true));
      const World input(40, 40, depth);
      const World got = p.render(input, depth, path, c.downsample);
      EXPECT_EQ(
          firstDifference(got, squareOn(c.size, c.size, depth, c.first, c.end, c.first, c.end)),
          "");
    });
  }
}

TEST(PipelineRender, ClassicAndSmartPathsAgree) {
  struct Case {
    const char* what;
    MaskMode mask;
    bool invert, clear;
  };
  const Case cases[] = {
      {"normal mask over the source", MaskMode::Normal, false, false},
      {"inverted normal mask", MaskMode::Normal, true, false},
      {"no mask, cleared", MaskMode::None, false, true},
  };
  for (const Case& c : cases) {
    for (Depth depth : kDepths) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(int(depth)) + "-bit");
      Pipeline p(64, 48);
      p.instance->setValue(kDotSize, ParamValue::floatSlider(9.5));
      p.instance->setValue(kDotDistanceX, ParamValue::floatSlider(11));
      p.instance->setValue(kDotDistanceY, ParamValue::floatSlider(7));
      p.instance->setValue(kGlobalRotation, ParamValue::angle(fixed(17)));
      p.instance->setValue(kRandomSize, ParamValue::floatSlider(0.4));
      p.instance->setValue(kMask, ParamValue::popup(itemNumber(c.mask)));
      p.instance->setValue(kInvertMask, ParamValue::checkbox(c.invert));
      p.instance->setValue(kClearBackground, ParamValue::checkbox(c.clear));
      const World input = noiseLayer(64, 48, depth, 5, false);
      const World classic = p.render(input, depth, RenderPath::Classic);
      const World smart = p.render(input, depth, RenderPath::Smart);
      EXPECT_EQ(firstDifference(smart, classic), "");
      EXPECT_NE(firstDifference(classic, input), "") << "the frame shows no dots";
    }
  }
}

TEST(PipelineRender, NormalMaskOverATransparentSourceShowsTheBackgroundOnly) {
  forEveryDepthAndPath([](Depth depth, RenderPath path) {
    Pipeline p(40, 40);
    p.oneSquareDot(30, 20, 20);
    const World input = noiseLayer(40, 40, depth, 9, true);
    EXPECT_EQ(firstDifference(p.render(input, depth, path), input), "");
  });
}

TEST(PipelineRender, InvertedMaskShowsDotsOnlyWhereTheSourceIsTransparent) {
  forEveryDepthAndPath([](Depth depth, RenderPath path) {
    Pipeline p(40, 40);
    p.oneSquareDot(40, 20, 20);
    p.instance->setValue(kInvertMask, ParamValue::checkbox(true));
    p.instance->setValue(kClearBackground, ParamValue::checkbox(true));
    // Opaque left half, transparent right half.
    World input(40, 40, depth);
    withDepth(depth, [&]<class P>(std::type_identity<P>) {
      for (A_long y = 0; y < 40; ++y)
        for (A_long x = 0; x < 20; ++x) input.at<P>(x, y) = dotColour<P>();
    });
    EXPECT_EQ(firstDifference(p.render(input, depth, path), squareOn(40, 40, depth, 20, 40, 0, 40)),
              "");
  });
}

TEST(PipelineRender, MaskLayerIsCentredOnTheOutputRoundingHalvesUp) {
  forEveryDepthAndPath([](Depth depth, RenderPath path) {
    Pipeline p(40, 40);
    p.oneSquareDot(40, 20, 20);
    p.instance->setValue(kMask, ParamValue::popup(itemNumber(MaskMode::Layer)));
    p.instance->setValue(kClearBackground, ParamValue::checkbox(true));
    // 23 x 22 opaque: offsets (40 - 23) / 2 = 8.5 -> 9 and (40 - 22) / 2 = 9.
    auto mask = std::make_shared<World>(23, 22, Depth::Bits8);
    for (A_long y = 0; y < 22; ++y)
      for (A_long x = 0; x < 23; ++x) mask->at<Pixel8>(x, y) = Pixel8{255, 0, 0, 0};
    p.instance->setLayer(kMaskTargetLayer, mask);
    const World input(40, 40, depth);
    EXPECT_EQ(firstDifference(p.render(input, depth, path), squareOn(40, 40, depth, 9, 32, 9, 31)),
              "");
  });
}

TEST(PipelineRender, PremiereGetsTheSourceUnchanged) {
  pfhost::HostOptions options;
  options.applId = PF_APPL_ID_PREMIERE;
  for (Depth depth : {Depth::Bits8, Depth::Bits16}) {
    SCOPED_TRACE(int(depth));
    Pipeline p(40, 40, options);
    p.oneSquareDot(10, 15, 15);
    const World input = noiseLayer(40, 40, depth, 3, false);
    EXPECT_EQ(firstDifference(p.render(input, depth, RenderPath::Classic), input), "");
  }
}

TEST(PipelineRender, CancelThroughProgressReturnsItsValue) {
  for (RenderPath path : kPaths) {
    SCOPED_TRACE(describe(Depth::Bits8, path));
    pfhost::HostOptions options;
    options.cancelAfterProgressCalls = 2;
    Pipeline p(40, 40, options);
    p.instance->setValue(kDotDistanceX, ParamValue::floatSlider(5));
    p.instance->setValue(kDotDistanceY, ParamValue::floatSlider(5));
    const World input(40, 40, Depth::Bits8);
    try {
      p.render(input, Depth::Bits8, path);
      ADD_FAILURE() << "the render was not cancelled";
    } catch (const pfhost::CommandError& e) {
      EXPECT_EQ(e.code(), PF_Interrupt_CANCEL);
    }
  }
}

TEST(PipelineRender, WithheldSuiteFailsWithBadCallbackParam) {
  for (const char* suite : {kPFFillMatteSuite, kPFWorldTransformSuite}) {
    for (RenderPath path : kPaths) {
      SCOPED_TRACE(std::string(suite) + ", " + describe(Depth::Bits16, path));
      pfhost::HostOptions options;
      options.withheldSuites = {suite};
      Pipeline p(40, 40, options);
      const World input(40, 40, Depth::Bits16);
      try {
        p.render(input, Depth::Bits16, path);
        ADD_FAILURE() << "the render succeeded";
      } catch (const pfhost::CommandError& e) {
        EXPECT_EQ(e.code(), PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(e.message(), "error code = 516\nPF_Err_BAD_CALLBACK_PARAM");
      }
    }
  }
}

TEST(PipelineRender, SmartRendersLeaveNoHandleBehind) {
  struct Case {
    const char* what;
    MaskMode mask;
    const char* withheld;
  };
  const Case cases[] = {
      {"a finished frame", MaskMode::Normal, nullptr},
      {"a mask layer parameter without a layer", MaskMode::Layer, nullptr},
      {"a smart render that fails", MaskMode::Normal, kPFFillMatteSuite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pfhost::HostOptions options;
    if (c.withheld) options.withheldSuites = {c.withheld};
    Pipeline p(40, 40, options);
    p.instance->setValue(kMask, ParamValue::popup(itemNumber(c.mask)));
    const World input = noiseLayer(40, 40, Depth::Bits32, 4, false);
    const std::size_t before = pfhost::HandleStore::liveCount();
    for (int i = 0; i < 3; ++i) {
      try {
        p.render(input, Depth::Bits32, RenderPath::Smart);
        EXPECT_EQ(c.withheld, nullptr);
      } catch (const pfhost::CommandError& e) {
        EXPECT_NE(c.withheld, nullptr) << e.what();
      }
    }
    EXPECT_EQ(pfhost::HandleStore::liveCount(), before);
  }
}

TEST(PipelineRender, ConcurrentRendersMatchSerialOnesBitForBit) {
  constexpr int kFrames = 16;
  Pipeline p(64, 48);
  p.instance->setKeyframe(kDotSize, 0, ParamValue::floatSlider(4));
  p.instance->setKeyframe(kDotSize, kFrames - 1, ParamValue::floatSlider(14));
  p.instance->setKeyframe(kDotRotation, 0, ParamValue::angle(fixed(0)));
  p.instance->setKeyframe(kDotRotation, kFrames - 1, ParamValue::angle(fixed(90)));
  p.instance->setKeyframe(kDotDistanceX, 0, ParamValue::floatSlider(6));
  p.instance->setKeyframe(kDotDistanceX, kFrames - 1, ParamValue::floatSlider(15));
  for (int f = 0; f < kFrames; f += 4) {
    p.instance->setKeyframe(kRandomSeed, f, ParamValue::slider(f * 7 + 1));
  }
  p.instance->setValue(kRandomSize, ParamValue::floatSlider(0.5));
  p.instance->setValue(kRandomOpacity, ParamValue::floatSlider(0.3));
  const World inputs[] = {noiseLayer(64, 48, Depth::Bits8, 1, false),
                          noiseLayer(64, 48, Depth::Bits16, 2, false),
                          noiseLayer(64, 48, Depth::Bits32, 3, false)};

  auto renderFrame = [&](int f) {
    pfhost::RenderRequest request;
    request.frame = f;
    request.depth = kDepths[f % 3];
    request.path = kPaths[(f / 3) % 2];
    request.input = &inputs[f % 3];
    return p.instance->render(request);
  };
  std::vector<World> serial;
  for (int f = 0; f < kFrames; ++f) serial.push_back(renderFrame(f));

  std::vector<World> parallel(kFrames);
  std::vector<std::string> failures(kFrames);
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int f = next++; f < kFrames; f = next++) {
        try {
          parallel[f] = renderFrame(f);
        } catch (const std::exception& e) {
          failures[f] = e.what();
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int f = 0; f < kFrames; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(failures[f], "");
    EXPECT_EQ(firstDifference(parallel[f], serial[f]), "");
  }
  EXPECT_NE(firstDifference(serial[0], serial[3]), "") << "the frames do not differ";
}

// Seeded random frames tall enough for eight bands, at every depth by both paths: each thread
// count the request gives renders the frame of one thread, bit for bit.
TEST(PipelineRender, EveryThreadCountRendersTheSameFrame) {
  for (int n = 0; n < 6; ++n) {
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Depth depth = kDepths[n % 3];
    const RenderPath path = kPaths[(n / 3) % 2];
    SCOPED_TRACE(describe(depth, path) + ", frame " + std::to_string(n));
    Pipeline p(120, 290);
    p.instance->setValue(kDotShape, ParamValue::popup(1 + n % 6));
    // One frame in three has dots larger than the layer.
    p.instance->setValue(
        kDotSize, ParamValue::floatSlider(n % 3 == 2 ? 400 + unit(rng) * 600 : 3 + unit(rng) * 30));
    p.instance->setValue(kDotRotation, ParamValue::angle(fixed(unit(rng) * 360)));
    p.instance->setValue(kDotDistanceX, ParamValue::floatSlider(unit(rng) * 20));
    p.instance->setValue(kDotDistanceY, ParamValue::floatSlider(unit(rng) * 20));
    p.instance->setValue(kCenterPosition,
                         ParamValue::point(fixed(unit(rng) * 120), fixed(unit(rng) * 290)));
    p.instance->setValue(kGlobalRotation, ParamValue::angle(fixed(unit(rng) * 90)));
    p.instance->setValue(kRandomSeed, ParamValue::slider(n + 1));
    p.instance->setValue(kRandomSize, ParamValue::floatSlider(unit(rng)));
    p.instance->setValue(kRandomAspect, ParamValue::floatSlider(unit(rng)));
    p.instance->setValue(kRandomRotation, ParamValue::floatSlider(unit(rng)));
    p.instance->setValue(kRandomOpacity, ParamValue::floatSlider(unit(rng)));
    p.instance->setValue(kRandomDistanceX, ParamValue::floatSlider(unit(rng)));
    p.instance->setValue(kRandomDistanceY, ParamValue::floatSlider(unit(rng)));
    const World input = noiseLayer(120, 290, depth, n, false);
    pfhost::RenderRequest request;
    request.depth = depth;
    request.path = path;
    request.input = &input;
    const World want = p.instance->render(request);
    EXPECT_NE(firstDifference(want, input), "") << "no dot was drawn";
    for (const A_long threads : {2, 3, 4, 8}) {
      SCOPED_TRACE(threads);
      request.threads = threads;
      EXPECT_EQ(firstDifference(p.instance->render(request), want), "");
    }
  }
}

// The effector's map layer is enabled in the interface only while "Effect Map 1" is Use Custom
// Map. A classic render does not fetch a disabled layer, so there a Radial effector acts as if
// it were off; the smart render fetches every layer, so there it acts. The host must keep the
// interface current for values set directly and for a keyframed map that switches mid-sequence.
TEST(PipelineRender, ClassicRenderOfARadialEffectorFollowsTheInterfaceState) {
  for (Depth depth : kDepths) {
    SCOPED_TRACE(int(depth));
    const World input = noiseLayer(48, 40, depth, 11, false);
    Pipeline off(48, 40);
    off.instance->setValue(kDotSize, ParamValue::floatSlider(6));
    off.instance->setValue(kDotDistanceX, ParamValue::floatSlider(4));
    off.instance->setValue(kDotDistanceY, ParamValue::floatSlider(4));
    const World withoutEffector = off.render(input, depth, RenderPath::Classic);

    Pipeline p(48, 40);
    p.instance->setValue(kDotSize, ParamValue::floatSlider(6));
    p.instance->setValue(kDotDistanceX, ParamValue::floatSlider(4));
    p.instance->setValue(kDotDistanceY, ParamValue::floatSlider(4));
    p.instance->setValue(kEnableEffector1, ParamValue::checkbox(true));
    p.instance->setValue(kAbsolute1, ParamValue::checkbox(true));
    p.instance->setValue(kAbsSize1, ParamValue::floatSlider(1));
    p.instance->setLayer(kCustomMapLayer1,
                         std::make_shared<World>(noiseLayer(48, 40, depth, 12, false)));
    p.instance->setValue(kEffectMap1, ParamValue::popup(itemNumber(EffectMapKind::Radial)));
    EXPECT_EQ(firstDifference(p.render(input, depth, RenderPath::Classic), withoutEffector), "");
    EXPECT_NE(firstDifference(p.render(input, depth, RenderPath::Smart), withoutEffector), "")
        << "the smart render did not apply the effector";

    // Frames 0 and 1 use the custom map, frames 2 and 3 are Radial; rendered backwards and
    // forwards so that neither state may linger into the other's frames.
    p.instance->setKeyframe(kEffectMap1, 0,
                            ParamValue::popup(itemNumber(EffectMapKind::UseCustomMap)));
    p.instance->setKeyframe(kEffectMap1, 2, ParamValue::popup(itemNumber(EffectMapKind::Radial)));
    for (A_long frame : {3, 2, 1, 0, 1, 2, 3}) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      pfhost::RenderRequest request;
      request.frame = frame;
      request.depth = depth;
      request.input = &input;
      const std::string difference = firstDifference(p.instance->render(request), withoutEffector);
      if (frame < 2)
        EXPECT_NE(difference, "") << "the custom map did not act";
      else
        EXPECT_EQ(difference, "");
    }
  }
}
