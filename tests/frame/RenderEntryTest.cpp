// The render entry points against a host that records every callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "frame/BaseFilter.h"
#include "frame/RenderEntry.h"
#include "params/ParamRegistry.h"
#include "params/ParameterList.h"
#include "params/PopupItems.h"
#include "support/FakeBasicSuite.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::frame;

namespace {

using AEUtil::Pixel8;

constexpr A_long kMaskTargetIndex = 16;  // host indices of the four layer parameters
constexpr A_long kCustomMapIndices[] = {40, 70, 100};
constexpr A_long kMaskIndex = 15;
constexpr A_long kInvertMaskIndex = 17;

// Stands in for the host: handles, parameter checkouts, the pre-render and smart-render
// callbacks and the world suite's format query. Calls land on the one live instance.
class RecordingRenderHost {
 public:
  struct LayerCall {
    A_long index, checkoutId;
    PF_RenderRequest request;
  };

  RecordingRenderHost() {
    current = this;
    if (ParamRegistry::instance().count() == 0) buildParameterList();
    utils.host_new_handle = &newHandle;
    utils.host_lock_handle = &lockHandle;
    utils.host_unlock_handle = &unlockHandle;
    utils.host_dispose_handle = &disposeHandle;
    utils.copy = &utilCopy;
    worldSuite.PF_GetPixelFormat = &getPixelFormat;
    basic.offer(kPFWorldSuite, kPFWorldSuiteVersion2, &worldSuite);
    in.utils = &utils;
    in.pica_basicP = basic.get();
    in.inter.checkout_param = &checkoutParam;
    in.inter.checkin_param = &checkinParam;
    in.appl_id = PF_APPL_ID_AFTER_EFFECTS;
    in.width = 1920;
    in.height = 1080;
    in.downsample_x = {1, 2};
    in.downsample_y = {1, 2};
    in.current_time = 7;
    in.time_step = 1;
    in.time_scale = 25;
    preCallbacks.checkout_layer = &checkoutLayer;
    preExtra = {&preInput, &preOutput, &preCallbacks};
    renderCallbacks.checkout_layer_pixels = &checkoutLayerPixels;
    renderCallbacks.checkin_layer_pixels = &checkinLayerPixels;
    renderCallbacks.checkout_output = &checkoutOutput;
    renderExtra = {&renderInput, &renderCallbacks};
    for (PF_ParamDef& def : arrayDefs) paramArray.push_back(&def);
    paramArray[0] = &inputParam;
    inputParam.u.ld = input.get();
  }
  ~RecordingRenderHost() { current = nullptr; }
  RecordingRenderHost(const RecordingRenderHost&) = delete;
  RecordingRenderHost& operator=(const RecordingRenderHost&) = delete;

  // Popup and checkbox values served by host index; everything else checks out as zero.
  std::map<A_long, A_long> values;
  A_long failCheckoutAt = -1;
  PF_Err failCheckoutWith = 0;
  bool handlesRunOut = false;
  bool locksFail = false;
  A_long failLayerCheckoutId = -1;  // of checkout_layer and checkout_layer_pixels
  bool noInputPixels = false;
  PF_Err outputResult = 0;
  PF_Err checkinResult = 0;
  PF_Err formatResult = 0;

  std::vector<A_long> checkedOut, checkedIn;
  std::vector<LayerCall> layerCalls;
  std::vector<A_long> pixelCheckouts, pixelCheckins;
  int copies = 0;
  int locks = 0, unlocks = 0;
  std::set<void*> liveHandles;

  PF_InData in{};
  PF_OutData out{};
  PF_PreRenderInput preInput{};
  PF_PreRenderOutput preOutput{};
  PF_PreRenderExtra preExtra{};
  PF_SmartRenderInput renderInput{};
  PF_SmartRenderExtra renderExtra{};
  TestWorld<Pixel8> input{8, 8};
  TestWorld<Pixel8> output{8, 8};
  std::map<A_long, std::unique_ptr<TestWorld<Pixel8>>> layerWorlds;
  PF_ParamDef inputParam{};
  std::vector<PF_ParamDef> arrayDefs =
      std::vector<PF_ParamDef>(123);  // enabled, as the UI left them
  std::vector<PF_ParamDef*> paramArray;

 private:
  static PF_Handle newHandle(A_u_longlong size) {
    if (current->handlesRunOut) return nullptr;
    auto* block = new std::vector<unsigned char>(size, 0xAB);  // not zeroed: the effect clears
    current->liveHandles.insert(block);
    return reinterpret_cast<PF_Handle>(block);
  }
  static void* lockHandle(PF_Handle h) {
    if (current->locksFail) return nullptr;
    ++current->locks;
    return reinterpret_cast<std::vector<unsigned char>*>(h)->data();
  }
  static void unlockHandle(PF_Handle) { ++current->unlocks; }
  static void disposeHandle(PF_Handle h) {
    auto* block = reinterpret_cast<std::vector<unsigned char>*>(h);
    EXPECT_EQ(current->liveHandles.erase(block), 1u) << "disposed twice or never made";
    delete block;
  }
  static PF_Err utilCopy(PF_ProgPtr, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* srcR,
                         PF_Rect* dstR) {
    ++current->copies;
    EXPECT_EQ(src->data, current->input.get().data);
    EXPECT_EQ(dst, &current->output.get());
    EXPECT_EQ(srcR, nullptr);
    EXPECT_EQ(dstR, nullptr);
    return 0;
  }
  static PF_Err getPixelFormat(const PF_EffectWorld*, PF_PixelFormat* format) {
    if (current->formatResult) return current->formatResult;
    *format = PF_PixelFormat_ARGB32;
    return 0;
  }
  static PF_Err checkoutParam(PF_ProgPtr, PF_ParamIndex index, A_long time, A_long step,
                              A_u_long scale, PF_ParamDef* def) {
    EXPECT_EQ(time, 7);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(scale, 25u);
    if (index == current->failCheckoutAt) return current->failCheckoutWith;
    *def = PF_ParamDef{};
    def->unused = index;  // tells checkin which parameter comes back
    if (auto it = current->values.find(index); it != current->values.end()) {
      def->u.pd.value = it->second;
    }
    current->checkedOut.push_back(index);
    return 0;
  }
  static PF_Err checkinParam(PF_ProgPtr, PF_ParamDef* def) {
    current->checkedIn.push_back(def->unused);
    return 0;
  }
  static PF_Err checkoutLayer(PF_ProgPtr, PF_ParamIndex index, A_long checkoutId,
                              const PF_RenderRequest* req, A_long time, A_long, A_u_long,
                              PF_CheckoutResult* result) {
    EXPECT_EQ(time, 7);
    current->layerCalls.push_back({index, checkoutId, *req});
    if (checkoutId == current->failLayerCheckoutId) return 21;
    result->ref_width = 100 + index;
    result->ref_height = 50 + index;
    if (checkoutId == 0) {
      result->result_rect = PF_LRect{10, 20, 300, 200};
      result->max_result_rect = PF_LRect{0, 0, 960, 540};
    }
    return 0;
  }
  static PF_Err checkoutLayerPixels(PF_ProgPtr, A_long checkoutId, PF_EffectWorld** world) {
    current->pixelCheckouts.push_back(checkoutId);
    if (checkoutId == current->failLayerCheckoutId) return 23;
    if (checkoutId == 0) {
      *world = current->noInputPixels ? nullptr : &current->input.get();
      return 0;
    }
    auto& layer = current->layerWorlds[checkoutId];
    layer = std::make_unique<TestWorld<Pixel8>>(4, 4);
    *world = &layer->get();
    return 0;
  }
  static PF_Err checkinLayerPixels(PF_ProgPtr, A_long checkoutId) {
    current->pixelCheckins.push_back(checkoutId);
    return current->checkinResult;
  }
  static PF_Err checkoutOutput(PF_ProgPtr, PF_EffectWorld** world) {
    if (current->outputResult) return current->outputResult;
    *world = &current->output.get();
    return 0;
  }

  static inline RecordingRenderHost* current = nullptr;
  FakeBasicSuite basic;
  PF_WorldSuite2 worldSuite{};
  PF_UtilCallbacks utils{};
  PF_PreRenderCallbacks preCallbacks{};
  PF_SmartRenderCallbacks renderCallbacks{};
};

// Keeps the context it is asked to render; the pre-render uses the effect's own rectangles.
class RecordingFilter : public BaseFilter {
 public:
  PF_Err prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                           RenderContext& ctx) override {
    return RenderEntry::prepareResultRectCustom(in, out, extra, ctx);
  }
  PF_Err renderFrame(RenderContext& ctx) override {
    ++frames;
    seen = ctx;
    if (throws) throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
    return result;
  }
  int frames = 0;
  RenderContext seen{};
  PF_Err result = 0;
  bool throws = false;
};

std::vector<A_long> sorted(std::vector<A_long> v) {
  std::sort(v.begin(), v.end());
  return v;
}

PF_Err preRender(RecordingRenderHost& host, RecordingFilter& filter) {
  return RenderEntry::smartPreRender(filter, &host.in, &host.out, &host.preExtra);
}

PF_Err render(RecordingRenderHost& host, RecordingFilter& filter) {
  return RenderEntry::render(filter, &host.in, &host.out, host.paramArray.data(),
                             &host.output.get());
}

// Runs a successful pre-render and hands its data to the smart render's input.
void preparedSmartRender(RecordingRenderHost& host, RecordingFilter& filter) {
  ASSERT_EQ(preRender(host, filter), PF_Err_NONE);
  host.renderInput.pre_render_data = host.preOutput.pre_render_data;
}

void deletePreRenderData(RecordingRenderHost& host) {
  ASSERT_NE(host.preOutput.delete_pre_render_data_func, nullptr);
  host.preOutput.delete_pre_render_data_func(host.preOutput.pre_render_data);
}

}  // namespace

TEST(RenderEntryClassic, PremiereGetsAnExactCopyAndNoParameterIsRead) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.in.appl_id = PF_APPL_ID_PREMIERE;
  EXPECT_EQ(render(host, filter), PF_Err_NONE);
  EXPECT_EQ(host.copies, 1);
  EXPECT_TRUE(host.checkedOut.empty());
  EXPECT_EQ(filter.frames, 0);
}

TEST(RenderEntryClassic, ReadsRendersAndReleasesEveryValue) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.values[kMaskIndex] = itemNumber(MaskMode::None);
  ASSERT_EQ(render(host, filter), PF_Err_NONE);
  ASSERT_EQ(filter.frames, 1);
  EXPECT_FALSE(filter.seen.isSmartRender);
  EXPECT_EQ(filter.seen.pixelFormat, PF_PixelFormat_ARGB32);
  EXPECT_EQ(filter.seen.inputWorld, &host.inputParam.u.ld);
  EXPECT_EQ(filter.seen.outputWorld, &host.output.get());
  EXPECT_EQ(filter.seen.params.mask, itemNumber(MaskMode::None));
  EXPECT_FALSE(host.checkedOut.empty());
  // Layer parameters are read too on this path.
  EXPECT_NE(std::find(host.checkedOut.begin(), host.checkedOut.end(), kMaskTargetIndex),
            host.checkedOut.end());
  EXPECT_EQ(sorted(host.checkedIn), sorted(host.checkedOut));
}

TEST(RenderEntryClassic, FailedCheckoutReleasesWhatWasFetchedAndSkipsTheFrame) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.failCheckoutAt = 40;
  host.failCheckoutWith = 77;
  EXPECT_EQ(render(host, filter), 77);
  EXPECT_EQ(filter.frames, 0);
  ASSERT_FALSE(host.checkedOut.empty());
  EXPECT_LT(*std::max_element(host.checkedOut.begin(), host.checkedOut.end()), 40);
  EXPECT_EQ(sorted(host.checkedIn), sorted(host.checkedOut));
  EXPECT_EQ(host.checkedOut.front(), 1);
  EXPECT_EQ(host.checkedOut.back(), 39);
}

TEST(RenderEntryClassic, UnknownPixelFormatReadsNothing) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.formatResult = 19;
  EXPECT_EQ(render(host, filter), 19);
  EXPECT_TRUE(host.checkedOut.empty());
  EXPECT_EQ(filter.frames, 0);
}

TEST(RenderEntryClassic, ValuesComeBackWhenTheFrameFailsOrThrows) {
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns an error");
    RecordingRenderHost host;
    RecordingFilter filter;
    filter.result = 33;
    filter.throws = throws;
    if (throws) {
      EXPECT_THROW(render(host, filter), PF_Err);
    } else {
      EXPECT_EQ(render(host, filter), 33);
    }
    EXPECT_EQ(filter.frames, 1);
    EXPECT_EQ(sorted(host.checkedIn), sorted(host.checkedOut));
  }
}

TEST(RenderEntrySmartPreRender, ProbesEachLayerThenChecksOutItsWholeSize) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.preInput.output_request.rect = PF_LRect{1, 2, 3, 4};
  host.preInput.output_request.channel_mask = PF_ChannelMask_RED;
  ASSERT_EQ(preRender(host, filter), PF_Err_NONE);

  const A_long indices[] = {kMaskTargetIndex, kCustomMapIndices[0], kCustomMapIndices[1],
                            kCustomMapIndices[2]};
  ASSERT_EQ(host.layerCalls.size(), 9u);
  for (A_long n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const auto& probe = host.layerCalls[2 * (n - 1)];
    const auto& full = host.layerCalls[2 * (n - 1) + 1];
    const A_long index = indices[n - 1];
    EXPECT_EQ(probe.index, index);
    EXPECT_EQ(probe.checkoutId, n + 1000000);
    EXPECT_EQ(probe.request.rect.right, 0);
    EXPECT_EQ(probe.request.rect.bottom, 0);
    EXPECT_EQ(probe.request.field, PF_Field_FRAME);
    EXPECT_EQ(probe.request.channel_mask, PF_ChannelMask_ARGB);
    EXPECT_EQ(full.index, index);
    EXPECT_EQ(full.checkoutId, n);
    EXPECT_EQ(full.request.rect.left, 0);
    EXPECT_EQ(full.request.rect.top, 0);
    EXPECT_EQ(full.request.rect.right, 100 + index);
    EXPECT_EQ(full.request.rect.bottom, 50 + index);
  }
  const auto& inputCall = host.layerCalls[8];
  EXPECT_EQ(inputCall.index, 0);
  EXPECT_EQ(inputCall.checkoutId, 0);
  EXPECT_EQ(inputCall.request.rect.right, 3);
  EXPECT_EQ(inputCall.request.channel_mask, PF_ChannelMask_RED);

  // Values are copied and handed straight back; no layer is fetched as a parameter.
  EXPECT_FALSE(host.checkedOut.empty());
  EXPECT_EQ(std::find(host.checkedOut.begin(), host.checkedOut.end(), kMaskTargetIndex),
            host.checkedOut.end());
  EXPECT_EQ(sorted(host.checkedIn), sorted(host.checkedOut));
  EXPECT_EQ(host.locks, host.unlocks);
  EXPECT_EQ(host.liveHandles.size(), 1u);
  deletePreRenderData(host);
  EXPECT_TRUE(host.liveHandles.empty());
}

TEST(RenderEntrySmartPreRender, OutputRectangleFollowsTheMask) {
  struct Case {
    const char* what;
    MaskMode mask;
    A_long invert;
    PF_LRect hostRect;
    PF_LRect result, maxResult;
    PF_RenderOutputFlags flags;
  };
  const Case cases[] = {
      {"normal: union with the input's",
       MaskMode::Normal,
       0,
       {0, 0, 0, 0},
       {10, 20, 300, 200},
       {0, 0, 960, 540},
       0},
      {"normal: merged into the host's",
       MaskMode::Normal,
       0,
       {5, 30, 400, 100},
       {5, 20, 400, 200},
       {0, 0, 960, 540},
       0},
      {"none", MaskMode::None, 0, {5, 30, 400, 100}, {0, 0, 960, 540}, {0, 0, 960, 540}, 1},
      {"layer", MaskMode::Layer, 0, {0, 0, 0, 0}, {0, 0, 960, 540}, {0, 0, 960, 540}, 1},
      {"normal inverted", MaskMode::Normal, 1, {0, 0, 0, 0}, {0, 0, 960, 540}, {0, 0, 960, 540}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingRenderHost host;
    RecordingFilter filter;
    host.values[kMaskIndex] = itemNumber(c.mask);
    host.values[kInvertMaskIndex] = c.invert;
    host.preOutput.result_rect = c.hostRect;
    host.preOutput.max_result_rect = c.hostRect;
    ASSERT_EQ(preRender(host, filter), PF_Err_NONE);
    const PF_LRect& r = host.preOutput.result_rect;
    const PF_LRect& m = host.preOutput.max_result_rect;
    EXPECT_EQ((std::vector<A_long>{r.left, r.top, r.right, r.bottom}),
              (std::vector<A_long>{c.result.left, c.result.top, c.result.right, c.result.bottom}));
    const PF_LRect expectMax = c.flags ? c.result : PF_LRect{0, 0, 960, 540};
    EXPECT_EQ(
        (std::vector<A_long>{m.left, m.top, m.right, m.bottom}),
        (std::vector<A_long>{expectMax.left, expectMax.top, expectMax.right, expectMax.bottom}));
    EXPECT_EQ(host.preOutput.flags, c.flags);
    deletePreRenderData(host);
  }
}

// The whole-layer rectangle is size x num / den + 0.5, truncated, in double precision.
TEST(RenderEntrySmartPreRender, WholeLayerRectangleRoundsHalfUp) {
  struct Case {
    A_long width, height;
    PF_RationalScale dx, dy;
    A_long right, bottom;
  };
  const Case cases[] = {
      {1001, 999, {1, 2}, {1, 2}, 501, 500},   // 500.5 and 499.5 go up
      {1000, 1001, {1, 3}, {2, 3}, 333, 667},  // 333.33 and 667.33 go down
      {7, 5, {1, 4}, {1, 4}, 2, 1},            // 1.75 up, 1.25 down
      {1920, 1080, {1, 1}, {3, 4}, 1920, 810},
      {16777217, 3, {1, 1}, {1, 1}, 16777217, 3},  // beyond single precision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    RecordingRenderHost host;
    RecordingFilter filter;
    host.values[kMaskIndex] = itemNumber(MaskMode::None);
    host.in.width = c.width;
    host.in.height = c.height;
    host.in.downsample_x = c.dx;
    host.in.downsample_y = c.dy;
    ASSERT_EQ(preRender(host, filter), PF_Err_NONE);
    const PF_LRect& r = host.preOutput.result_rect;
    EXPECT_EQ((std::vector<A_long>{r.left, r.top, r.right, r.bottom}),
              (std::vector<A_long>{0, 0, c.right, c.bottom}));
    deletePreRenderData(host);
  }
}

TEST(RenderEntrySmartPreRender, FailureLeavesNothingBehind) {
  struct Case {
    const char* what;
    PF_Err expected;
    void (*arrange)(RecordingRenderHost&);
  };
  const Case cases[] = {
      {"no handle", PF_Err_OUT_OF_MEMORY, [](RecordingRenderHost& h) { h.handlesRunOut = true; }},
      {"lock fails", PF_Err_INTERNAL_STRUCT_DAMAGED,
       [](RecordingRenderHost& h) { h.locksFail = true; }},
      {"parameter checkout fails", 61,
       [](RecordingRenderHost& h) {
         h.failCheckoutAt = 30;
         h.failCheckoutWith = 61;
       }},
      {"layer probe fails", 21, [](RecordingRenderHost& h) { h.failLayerCheckoutId = 1000003; }},
      {"input checkout fails", 21, [](RecordingRenderHost& h) { h.failLayerCheckoutId = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingRenderHost host;
    RecordingFilter filter;
    c.arrange(host);
    EXPECT_EQ(preRender(host, filter), c.expected);
    EXPECT_EQ(host.preOutput.pre_render_data, nullptr);
    EXPECT_EQ(host.preOutput.delete_pre_render_data_func, nullptr);
    EXPECT_TRUE(host.liveHandles.empty());
    EXPECT_EQ(host.locks, host.unlocks);
    EXPECT_EQ(sorted(host.checkedIn), sorted(host.checkedOut));
  }
}

TEST(RenderEntrySmartRender, RendersTheKeptContextWithItsLayersAndChecksAllBackIn) {
  RecordingRenderHost host;
  RecordingFilter filter;
  host.values[kMaskIndex] = itemNumber(MaskMode::Layer);
  preparedSmartRender(host, filter);
  host.checkedOut.clear();
  ASSERT_EQ(RenderEntry::smartRender(filter, &host.in, &host.out, &host.renderExtra), PF_Err_NONE);
  ASSERT_EQ(filter.frames, 1);
  const RenderContext& ctx = filter.seen;
  EXPECT_TRUE(ctx.isSmartRender);
  EXPECT_EQ(ctx.params.mask, itemNumber(MaskMode::Layer));
  EXPECT_EQ(ctx.inData, &host.in);
  EXPECT_EQ(ctx.inputWorld, &host.input.get());
  EXPECT_EQ(ctx.outputWorld, &host.output.get());
  EXPECT_EQ(ctx.pixelFormat, PF_PixelFormat_ARGB32);
  EXPECT_EQ(ctx.params.maskTargetLayer, &host.layerWorlds[1]->get());
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(ctx.params.effectors[n].customMapLayer, &host.layerWorlds[n + 2]->get());
  }
  EXPECT_TRUE(host.checkedOut.empty()) << "values are not read again";
  EXPECT_EQ(host.pixelCheckouts, (std::vector<A_long>{0, 1, 2, 3, 4}));
  EXPECT_EQ(host.pixelCheckins, (std::vector<A_long>{1, 2, 3, 4, 0}));
  EXPECT_EQ(host.locks, host.unlocks);
  deletePreRenderData(host);
  EXPECT_TRUE(host.liveHandles.empty());
}

TEST(RenderEntrySmartRender, EveryCheckoutComesBackOnEveryPath) {
  struct Case {
    const char* what;
    PF_Err expected;
    int frames;
    std::vector<A_long> checkins;
    void (*arrange)(RecordingRenderHost&, RecordingFilter&);
  };
  const Case cases[] = {
      {"frame fails",
       33,
       1,
       {1, 2, 3, 4, 0},
       [](RecordingRenderHost&, RecordingFilter& f) { f.result = 33; }},
      {"third layer fails",
       23,
       0,
       {1, 2, 0},
       [](RecordingRenderHost& h, RecordingFilter&) { h.failLayerCheckoutId = 3; }},
      {"check-in fails",
       5,
       1,
       {1, 2, 3, 4, 0},
       [](RecordingRenderHost& h, RecordingFilter&) { h.checkinResult = 5; }},
      {"no input pixels: the check-in's result",
       0,
       0,
       {0},
       [](RecordingRenderHost& h, RecordingFilter&) { h.noInputPixels = true; }},
      {"output checkout fails",
       9,
       0,
       {0},
       [](RecordingRenderHost& h, RecordingFilter&) { h.outputResult = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingRenderHost host;
    RecordingFilter filter;
    preparedSmartRender(host, filter);
    c.arrange(host, filter);
    EXPECT_EQ(RenderEntry::smartRender(filter, &host.in, &host.out, &host.renderExtra), c.expected);
    EXPECT_EQ(filter.frames, c.frames);
    EXPECT_EQ(host.pixelCheckins, c.checkins);
    EXPECT_EQ(host.locks, host.unlocks);
    deletePreRenderData(host);
  }
  RecordingRenderHost host;
  RecordingFilter filter;
  preparedSmartRender(host, filter);
  filter.throws = true;
  EXPECT_THROW(RenderEntry::smartRender(filter, &host.in, &host.out, &host.renderExtra), PF_Err);
  EXPECT_EQ(host.pixelCheckins, (std::vector<A_long>{1, 2, 3, 4, 0}));
  EXPECT_EQ(host.locks, host.unlocks);
  deletePreRenderData(host);
}

TEST(RenderEntrySmartRender, MissingOrUnlockableDataIsInternalDamage) {
  RecordingRenderHost host;
  RecordingFilter filter;
  EXPECT_EQ(RenderEntry::smartRender(filter, &host.in, &host.out, &host.renderExtra),
            PF_Err_INTERNAL_STRUCT_DAMAGED);
  preparedSmartRender(host, filter);
  host.locksFail = true;
  EXPECT_EQ(RenderEntry::smartRender(filter, &host.in, &host.out, &host.renderExtra),
            PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(filter.frames, 0);
  EXPECT_TRUE(host.pixelCheckouts.empty());
  deletePreRenderData(host);
}

TEST(RenderEntrySmartPreRender, BaseFilterOutputCoversTheInputWhateverTheMask) {
  RecordingRenderHost host;
  BaseFilter filter;
  // The custom filter would cover the whole layer.
  host.values[kMaskIndex] = itemNumber(MaskMode::None);
  host.preOutput.result_rect = PF_LRect{5, 30, 400, 100};
  ASSERT_EQ(RenderEntry::smartPreRender(filter, &host.in, &host.out, &host.preExtra), PF_Err_NONE);
  const PF_LRect& r = host.preOutput.result_rect;
  EXPECT_EQ((std::vector<A_long>{r.left, r.top, r.right, r.bottom}),
            (std::vector<A_long>{5, 20, 400, 200}));
  EXPECT_EQ(host.preOutput.flags, 0);
  deletePreRenderData(host);
}

TEST(RenderEntryFrame, UnknownPixelFormatIsUnrecognized) {
  RenderContext ctx{};
  ctx.pixelFormat = PF_PixelFormat_INVALID;
  EXPECT_EQ(RenderEntry::renderFrameCustom(ctx), PF_Err_UNRECOGNIZED_PARAM_TYPE);
}
