// The frame driver's calls to the host suites, against a host that records them.
#include "halftone/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "params/PopupItems.h"
#include "support/FakeBasicSuite.h"
#include "support/RandomFrames.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::halftone;

namespace {

using AEUtil::Pixel8;

// Records every suite call the driver makes; worlds made through the world suite are real
// zeroed memory, so the dot layout can draw into them.
class RecordingFrameHost {
 public:
  struct Copy {
    bool hq;
    PF_Rect src, dst;
  };
  struct Transfer {
    PF_Quality quality;
    PF_ModeFlags flags;
    PF_Field field;
    PF_Rect src;
    PF_CompositeMode mode;
    bool masked;
    PF_MaskWorld mask;
    A_long x, y;
    A_long layerWidth, layerHeight;
  };

  RecordingFrameHost() {
    current = this;
    worldSuite.PF_NewWorld = &newWorld;
    worldSuite.PF_DisposeWorld = &disposeWorld;
    worldSuite.PF_GetPixelFormat = &getPixelFormat;
    fillSuite.fill = &fill;
    transformSuite.copy = &copy;
    transformSuite.copy_hq = &copyHq;
    transformSuite.transfer_rect = &transferRect;
    basic.offer(kPFWorldSuite, kPFWorldSuiteVersion2, &worldSuite);
    basic.offer(kPFFillMatteSuite, kPFFillMatteSuiteVersion1, &fillSuite);
    basic.offer(kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1, &transformSuite);
  }
  ~RecordingFrameHost() { current = nullptr; }

  // Lets the effect draw with `count` threads.
  void offerThreads(A_long count) {
    threads = count;
    threadsSuite.PF_GetRenderThreadCount = &renderThreadCount;
    basic.offer(kPFRenderThreadsSuite, kPFRenderThreadsSuiteVersion1, &threadsSuite);
  }

  FakeBasicSuite basic;
  PF_Err fillResult = PF_Err_NONE;
  PF_Err copyResult = PF_Err_NONE;
  PF_Err progressResult = PF_Err_NONE;
  std::vector<PF_Rect> fills;
  std::vector<Copy> copies;
  std::vector<Transfer> transfers;
  std::vector<std::pair<A_long, A_long>> worldsMade;
  int worldsDisposed = 0;
  int progressCalls = 0;
  A_long threads = 0;
  int threadQuestions = 0;
  std::vector<unsigned char> lastLayer;  // the dot layer's rows at the last transfer

  static PF_Err progress(PF_ProgPtr, A_long, A_long) {
    ++current->progressCalls;
    return current->progressResult;
  }

 private:
  static PF_Err newWorld(PF_ProgPtr, A_long width, A_long height, PF_Boolean, PF_PixelFormat format,
                         PF_EffectWorld* world) {
    const A_long pixelSize = format == PF_PixelFormat_ARGB32   ? 4
                             : format == PF_PixelFormat_ARGB64 ? 8
                                                               : 16;
    auto& bytes = current->memory.emplace_back(
        std::make_unique<std::vector<unsigned char>>(std::size_t(width * height * pixelSize)));
    std::memset(world, 0, sizeof *world);
    world->data = bytes->data();
    world->width = width;
    world->height = height;
    world->rowbytes = width * pixelSize;
    world->host_pixel_format = format;
    current->worldsMade.emplace_back(width, height);
    return PF_Err_NONE;
  }
  static PF_Err renderThreadCount(PF_ProgPtr, A_long* count) {
    ++current->threadQuestions;
    *count = current->threads;
    return PF_Err_NONE;
  }
  static PF_Err disposeWorld(PF_ProgPtr, PF_EffectWorld*) {
    ++current->worldsDisposed;
    return PF_Err_NONE;
  }
  static PF_Err getPixelFormat(const PF_EffectWorld* world, PF_PixelFormat* format) {
    *format = world->host_pixel_format;
    return PF_Err_NONE;
  }
  static PF_Err fill(PF_ProgPtr, const PF_Pixel*, const PF_Rect* rect, PF_EffectWorld*) {
    current->fills.push_back(*rect);
    return current->fillResult;
  }
  static PF_Err copy(PF_ProgPtr, PF_EffectWorld*, PF_EffectWorld*, PF_Rect* src, PF_Rect* dst) {
    current->copies.push_back({false, *src, *dst});
    return current->copyResult;
  }
  static PF_Err copyHq(PF_ProgPtr, PF_EffectWorld*, PF_EffectWorld*, PF_Rect* src, PF_Rect* dst) {
    current->copies.push_back({true, *src, *dst});
    return current->copyResult;
  }
  static PF_Err transferRect(PF_ProgPtr, PF_Quality quality, PF_ModeFlags flags, PF_Field field,
                             const PF_Rect* src, const PF_EffectWorld* layer,
                             const PF_CompositeMode* mode, const PF_MaskWorld* mask, A_long x,
                             A_long y, PF_EffectWorld*) {
    current->transfers.push_back({quality, flags, field, *src, *mode, mask != nullptr,
                                  mask ? *mask : PF_MaskWorld{}, x, y, layer->width,
                                  layer->height});
    const auto* bytes = static_cast<const unsigned char*>(layer->data);
    current->lastLayer.assign(bytes, bytes + std::size_t(layer->rowbytes) * layer->height);
    return PF_Err_NONE;
  }

  static inline RecordingFrameHost* current = nullptr;
  PF_WorldSuite2 worldSuite{};
  PF_FillMatteSuite1 fillSuite{};
  PF_WorldTransformSuite1 transformSuite{};
  PF_RenderThreadsSuite1 threadsSuite{};
  std::vector<std::unique_ptr<std::vector<unsigned char>>> memory;
};

// One frame of an 8-bit 40 x 40 layer with a single square dot at (15, 15).
struct Frame {
  RecordingFrameHost host;
  TestWorld<Pixel8> input{40, 40};
  TestWorld<Pixel8> output{40, 40};
  PF_InData in{};
  ParamBlock params{};
  PF_EffectWorld* outputWorld = &output.get();
  bool isSmartRender = false;

  Frame() {
    in.pica_basicP = host.basic.get();
    in.inter.progress = &RecordingFrameHost::progress;
    in.width = 40;
    in.height = 40;
    in.downsample_x = {1, 1};
    in.downsample_y = {1, 1};
    in.quality = PF_Quality_LO;
    ParamBlock& p = params;
    p.dotShape = 2;
    p.dotColor = PF_Pixel{255, 255, 125, 20};
    p.dotSize = 10.0;
    p.dotOpacity = 100.0;
    p.rotationType = itemNumber(RotationType::Normal);
    p.distanceBetween = itemNumber(DistanceBetween::Dots);
    p.dotDistanceX = 10000.0;
    p.dotDistanceY = 10000.0;
    p.centerPosition = FixedPoint{15 << 16, 15 << 16};
    p.globalRotationCenter = itemNumber(GlobalRotationCenter::Center);
    p.mask = itemNumber(MaskMode::None);
    for (EffectorParams& e : p.effectors) {
      e.effectMap = itemNumber(EffectMapKind::Radial);
      e.tiling = itemNumber(Tiling::ExtendEdge);
      e.size = 200.0;
      e.absSize = 20.0;
      e.offsetSize = 5.0;
    }
  }

  PF_Err run() {
    return FrameDriver<Pixel8>(&in, params, input.get(), *outputWorld, isSmartRender).run();
  }
};

bool sameRect(const PF_Rect& a, const PF_Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

// The output is cleared first unless the copy replaces all of it.
TEST(FrameDriver, BackgroundCopyLandsAtTheOriginsLimitedFromAboveOnly) {
  struct Case {
    const char* what;
    PF_Quality quality;
    A_long inX, inY, outX, outY;
    A_long outW, outH;
    PF_Rect dst;
    bool hq;
    bool cleared;
  };
  const Case cases[] = {
      {"same place, low quality", PF_Quality_LO, 0, 0, 0, 0, 40, 40, {0, 0, 40, 40}, false, false},
      {"high quality uses copy_hq", PF_Quality_HI, 0, 0, 0, 0, 40, 40, {0, 0, 40, 40}, true, false},
      {"input right and down", PF_Quality_LO, 5, 7, 0, 0, 40, 40, {7, 5, 40, 40}, false, true},
      {"output larger, offset", PF_Quality_LO, 0, 0, -4, -6, 60, 60, {6, 4, 46, 44}, false, true},
      {"negative edges kept", PF_Quality_LO, -10, -3, 0, 0, 40, 40, {-3, -10, 37, 30}, false, true},
      {"output smaller than the input",
       PF_Quality_LO,
       0,
       0,
       0,
       0,
       30,
       20,
       {0, 0, 20, 30},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.in.quality = c.quality;
    f.input.get().origin_x = c.inX;
    f.input.get().origin_y = c.inY;
    TestWorld<Pixel8> output(c.outW, c.outH);
    output.get().origin_x = c.outX;
    output.get().origin_y = c.outY;
    f.outputWorld = &output.get();
    ASSERT_EQ(f.run(), PF_Err_NONE);
    ASSERT_EQ(f.host.fills.size(), c.cleared ? 1u : 0u);
    if (c.cleared) {
      EXPECT_TRUE(sameRect(f.host.fills[0], PF_Rect{0, 0, A_short(c.outH), A_short(c.outW)}));
    }
    ASSERT_EQ(f.host.copies.size(), 1u);
    EXPECT_EQ(f.host.copies[0].hq, c.hq);
    EXPECT_TRUE(sameRect(f.host.copies[0].src, PF_Rect{0, 0, 40, 40}));
    const PF_Rect& d = f.host.copies[0].dst;
    EXPECT_TRUE(sameRect(d, c.dst)) << d.top << ' ' << d.left << ' ' << d.bottom << ' ' << d.right;
  }
}

TEST(FrameDriver, ClearBackgroundSkipsTheCopy) {
  Frame f;
  f.params.clearBackground = 1;
  ASSERT_EQ(f.run(), PF_Err_NONE);
  EXPECT_EQ(f.host.fills.size(), 1u);
  EXPECT_TRUE(f.host.copies.empty());
  EXPECT_EQ(f.host.transfers.size(), 1u);
}

TEST(FrameDriver, HostFailuresStopTheFrameAndReleaseTheDotLayer) {
  struct Case {
    const char* what;
    PF_Err fill, copy, progress;
    size_t copies;
  };
  const Case cases[] = {
      {"fill fails: no copy, no dots", 7, 0, 0, 0},
      {"copy fails: no dots", 0, 9, 0, 1},
      {"cancel: background only", 0, 0, PF_Interrupt_CANCEL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.input.get().origin_x = 3;  // the copy leaves a strip, so the output is cleared first
    f.host.fillResult = c.fill;
    f.host.copyResult = c.copy;
    f.host.progressResult = c.progress;
    EXPECT_EQ(f.run(), c.fill ? c.fill : c.copy ? c.copy : c.progress);
    EXPECT_EQ(f.host.copies.size(), c.copies);
    EXPECT_TRUE(f.host.transfers.empty());
    EXPECT_EQ(f.host.progressCalls, c.progress ? 1 : 0);
    EXPECT_EQ(f.host.worldsMade.size(), 1u);
    EXPECT_EQ(f.host.worldsDisposed, 1);
    EXPECT_EQ(f.host.basic.totalAcquired(), f.host.basic.totalReleased());
  }
}

TEST(FrameDriver, MissingSuiteThrowsBadCallbackParamAndReleasesEverything) {
  for (const char* name : {kPFFillMatteSuite, kPFWorldTransformSuite}) {
    SCOPED_TRACE(name);
    Frame f;
    f.host.basic.withhold(name, 1);
    try {
      f.run();
      ADD_FAILURE() << "no exception";
    } catch (PF_Err code) {
      EXPECT_EQ(code, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_EQ(f.host.worldsMade.size(), f.host.worldsDisposed + 0u);
    EXPECT_EQ(f.host.basic.totalAcquired(), f.host.basic.totalReleased());
  }
  Frame f;
  f.in.pica_basicP = nullptr;
  EXPECT_THROW(f.run(), PF_Err);
}

TEST(FrameDriver, LengthsFollowTheDownsampling) {
  Frame f;
  f.in.downsample_x = {1, 1};
  f.in.downsample_y = {1, 2};
  f.in.width = 41;
  f.in.height = 41;
  ASSERT_EQ(f.run(), PF_Err_NONE);
  ASSERT_EQ(f.host.worldsMade.size(), 1u);
  EXPECT_EQ(f.host.worldsMade[0], std::make_pair(A_long{41}, A_long{21}));  // 20.5 + 0.5
  const ParamBlock& p = f.params;
  EXPECT_EQ(p.dotSize, 5.0);
  EXPECT_EQ(p.dotDistanceX, 10000.0);
  EXPECT_EQ(p.dotDistanceY, 5000.0);
  for (const EffectorParams& e : p.effectors) {
    EXPECT_EQ(e.size, 100.0);
    EXPECT_EQ(e.absSize, 10.0);
    EXPECT_EQ(e.offsetSize, 2.5);
  }
  EXPECT_EQ(p.centerPosition.x, 15 << 16);
}

TEST(FrameDriver, CompositeIsInFrontThroughTheChosenMask) {
  using M = MaskMode;
  static TestWorld<Pixel8> maskLayer(43, 37);
  struct Case {
    const char* what;
    bool smart;
    MaskMode mask;
    bool invert;
    bool withLayer;
    bool masked;
    PF_MaskFlags flags;
    PF_Rect src;
    A_short offH, offV;
    A_long maskWidth;
  };
  // The input sits at (2, 3) with its 40 x 40 pixels; the dot layer is 40 x 40.
  const Case cases[] = {
      {"classic none", false, M::None, false, false, false, 0, {3, 2, 43, 42}, 0, 0, 0},
      {"classic none, invert ignored",
       false,
       M::None,
       true,
       false,
       false,
       0,
       {3, 2, 43, 42},
       0,
       0,
       0},
      {"classic normal", false, M::Normal, false, false, true, 0, {3, 2, 43, 42}, 0, 0, 40},
      {"classic normal inverted",
       false,
       M::Normal,
       true,
       false,
       true,
       PF_MaskFlag_INVERTED,
       {3, 2, 43, 42},
       2,
       3,
       40},
      {"smart normal", true, M::Normal, false, false, true, 0, {3, 2, 43, 42}, 0, 0, 40},
      {"smart normal inverted",
       true,
       M::Normal,
       true,
       false,
       true,
       PF_MaskFlag_INVERTED,
       {0, 0, 40, 40},
       2,
       3,
       40},
      {"smart none", true, M::None, false, false, false, 0, {0, 0, 40, 40}, 0, 0, 0},
      // (0 + 40 - 43) * 0.5 = -1.5 rounds to -1; (0 + 40 - 37) * 0.5 = 1.5 rounds to 2.
      {"layer centred", false, M::Layer, false, true, true, 0, {3, 2, 43, 42}, -1, 2, 43},
      {"layer missing: zero record",
       true,
       M::Layer,
       true,
       false,
       true,
       PF_MaskFlag_INVERTED,
       {0, 0, 40, 40},
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.input.get().origin_x = 2;
    f.input.get().origin_y = 3;
    f.in.quality = PF_Quality_HI;
    f.isSmartRender = c.smart;
    f.params.mask = itemNumber(c.mask);
    f.params.invertMask = c.invert;
    f.params.maskTargetLayer = c.withLayer ? &maskLayer.get() : nullptr;
    ASSERT_EQ(f.run(), PF_Err_NONE);
    ASSERT_EQ(f.host.transfers.size(), 1u);
    const RecordingFrameHost::Transfer& t = f.host.transfers[0];
    EXPECT_EQ(t.quality, PF_Quality_HI);
    EXPECT_EQ(t.flags, PF_MF_Alpha_STRAIGHT);
    EXPECT_EQ(t.field, PF_Field_FRAME);
    EXPECT_EQ(t.mode.xfer, PF_Xfer_IN_FRONT);
    EXPECT_EQ(t.mode.opacity, 255);
    EXPECT_EQ(t.mode.opacitySu, 32768);
    EXPECT_EQ(t.mode.rand_seed, 0);
    EXPECT_FALSE(t.mode.rgb_only);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.layerWidth, 40);
    EXPECT_EQ(t.layerHeight, 40);
    EXPECT_TRUE(sameRect(t.src, c.src))
        << t.src.top << ' ' << t.src.left << ' ' << t.src.bottom << ' ' << t.src.right;
    ASSERT_EQ(t.masked, c.masked);
    if (!c.masked) continue;
    EXPECT_EQ(t.mask.what_is_mask, c.flags);
    EXPECT_EQ(t.mask.offset.h, c.offH);
    EXPECT_EQ(t.mask.offset.v, c.offV);
    EXPECT_EQ(t.mask.mask.width, c.maskWidth);
  }
}

namespace {

// The dot layer of one frame as the driver hands it to the composite, drawn with the
// threads the host offers (none: a host without the suite).
template <class P>
std::vector<unsigned char> drawnLayer(const ParamBlock& values, std::int32_t width,
                                      std::int32_t height, std::optional<A_long> threads) {
  RecordingFrameHost host;
  if (threads) host.offerThreads(*threads);
  TestWorld<P> input(width, height);
  TestWorld<P> output(width, height);
  PF_InData in{};
  in.pica_basicP = host.basic.get();
  in.inter.progress = &RecordingFrameHost::progress;
  in.width = width;
  in.height = height;
  in.downsample_x = {1, 1};
  in.downsample_y = {1, 1};
  ParamBlock params = values;
  EXPECT_EQ(FrameDriver<P>(&in, params, input.get(), output.get(), false).run(), PF_Err_NONE);
  EXPECT_EQ(host.threadQuestions, threads ? 1 : 0);
  EXPECT_GT(host.progressCalls, 0);
  return host.lastLayer;
}

template <class P>
class FrameDriverThreads : public ::testing::Test {};
using PixelTypes = ::testing::Types<AEUtil::Pixel8, AEUtil::Pixel16, AEUtil::Pixel32>;
TYPED_TEST_SUITE(FrameDriverThreads, PixelTypes);

}  // namespace

// Seeded random frames, tall enough for eight bands, drawn with every thread count the host
// may give: the layer is the one a host without the suite gets, bit for bit.
TYPED_TEST(FrameDriverThreads, DotLayerIsTheSameAtEveryThreadCount) {
  int drawnFrames = 0;
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(100 + n);
    const std::int32_t width = 90;
    const std::int32_t height = 300;
    const ParamBlock params = randomParams(rng, width, height);
    const std::vector<unsigned char> want = drawnLayer<TypeParam>(params, width, height, {});
    ASSERT_FALSE(want.empty());
    if (std::any_of(want.begin(), want.end(), [](unsigned char b) { return b != 0; })) {
      ++drawnFrames;
    }
    for (const A_long threads : {1, 2, 3, 4, 8}) {
      SCOPED_TRACE(threads);
      EXPECT_TRUE(drawnLayer<TypeParam>(params, width, height, threads) == want);
    }
  }
  EXPECT_GE(drawnFrames, 4) << "the frames hold too few dots to compare";
}
