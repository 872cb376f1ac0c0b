// Rendering: both paths of a real effect, in_data, parameter values and layers at the render's
// time and resolution, pre-render data, cancel, concurrent renders and refused requests.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include <thread>

#include "Host.h"
#include "HostTestPlugins.h"
#include "Transfer.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;
using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;
using testing::pluginPath;

enum SimpleParam { kColor = 1, kOpacity, kCenter, kSize, kMaskLayer, kUseMask };

// A layer with colour and alpha gradients, so copies, scaling and masks all show.
World gradient(A_long width, A_long height) {
  World w(width, height, Depth::Bits8);
  for (A_long y = 0; y < height; ++y)
    for (A_long x = 0; x < width; ++x)
      w.at<Pixel8>(x, y) = {static_cast<A_u_char>(255 - 7 * y), static_cast<A_u_char>(8 * x),
                            static_cast<A_u_char>(5 * y), static_cast<A_u_char>(100 + x + y)};
  return w;
}

int deletedPreRenderData(const PluginModule& module) {
  return reinterpret_cast<int (*)()>(module.symbol("simpleDeletedPreRenderData"))();
}

TEST(Render, ClassicAndSmartPathsGiveIdenticalPixels) {
  Host host(PluginModule::load(pluginPath("SimpleEffect")));
  const World input = gradient(32, 24);
  auto mask = std::make_shared<World>(gradient(16, 12));
  for (Depth depth : {Depth::Bits8, Depth::Bits16, Depth::Bits32}) {
    for (A_u_long den : {1u, 2u}) {
      for (bool useMask : {false, true}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(depth)) + " bits, 1/" + std::to_string(den) +
                     (useMask ? ", masked" : ""));
        auto instance = host.createInstance(32, 24);
        instance->setValue(kSize, ParamValue::floatSlider(6.0));
        instance->setValue(kOpacity, ParamValue::slider(60));
        instance->setValue(kUseMask, ParamValue::checkbox(useMask));
        instance->setLayer(kMaskLayer, mask);
        RenderRequest request{
            .downsampleX = {1, den}, .downsampleY = {1, den}, .depth = depth, .input = &input};
        const World classic = instance->render(request);
        request.path = RenderPath::Smart;
        const World smart = instance->render(request);
        EXPECT_EQ(classic.width(), static_cast<A_long>(32 / den));
        EXPECT_EQ(classic.depth(), depth);
        EXPECT_TRUE(classic == smart);
        // The input's copy differs from the composite inside the box only.
        World copy =
            transfer::resample(input.effectWorld(), classic.width(), classic.height(), depth);
        EXPECT_FALSE(classic == copy);
      }
    }
  }
}

TEST(Render, ComposesTheBoxOverTheInput) {
  Host host(PluginModule::load(pluginPath("SimpleEffect")));
  World input(8, 8, Depth::Bits8);
  auto instance = host.createInstance(8, 8);
  instance->setValue(kSize, ParamValue::floatSlider(2.0));
  const World out = instance->render({.depth = Depth::Bits16, .input = &input});
  // Default colour (255, 200, 40, 10) at 16 bits, over a transparent input: the source exactly.
  EXPECT_EQ(out.at<Pixel16>(4, 4), (Pixel16{32768, 25700, 5140, 1285}));
  EXPECT_EQ(out.at<Pixel16>(0, 0), (Pixel16{0, 0, 0, 0}));
}

TEST(Render, CallsThePreRenderDataDeleterOncePerSmartRender) {
  HostOptions options;
  options.cancelAfterProgressCalls = 1;
  auto module = PluginModule::load(pluginPath("SimpleEffect"));
  Host host(module);
  Host cancelling(module, options);
  const World input = gradient(8, 8);
  const int before = deletedPreRenderData(*module);
  host.createInstance(8, 8)->render({.path = RenderPath::Smart, .input = &input});
  host.createInstance(8, 8)->render({.path = RenderPath::Classic, .input = &input});
  EXPECT_EQ(deletedPreRenderData(*module), before + 1);
  EXPECT_THROW(
      cancelling.createInstance(8, 8)->render({.path = RenderPath::Smart, .input = &input}),
      CommandError);
  EXPECT_EQ(deletedPreRenderData(*module), before + 2);
}

TEST(Render, ReleasesPreRenderDataOfARenderAbandonedAtPreRender) {
  static int deleted = 0;
  deleted = 0;
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void* extra) -> PF_Err {
        if (cmd == PF_Cmd_SMART_RENDER) ADD_FAILURE() << "smart render after a failed pre-render";
        if (cmd != PF_Cmd_SMART_PRE_RENDER) return kHookDefault;
        auto* output = static_cast<PF_PreRenderExtra*>(extra)->output;
        output->pre_render_data = &deleted;
        output->delete_pre_render_data_func = [](void* data) { ++*static_cast<int*>(data); };
        return PF_Err_OUT_OF_MEMORY;
      });
  Host host(effect.module);
  const World input(4, 4, Depth::Bits8);
  EXPECT_THROW(host.createInstance(4, 4)->render({.path = RenderPath::Smart, .input = &input}),
               CommandError);
  EXPECT_EQ(deleted, 1);
}

TEST(Render, ProgressCancelsAfterTheConfiguredCallsOrByCallback) {
  auto module = PluginModule::load(pluginPath("SimpleEffect"));
  const World input = gradient(8, 8);
  HostOptions afterTwo;
  afterTwo.cancelAfterProgressCalls = 2;
  std::vector<std::pair<A_long, A_long>> calls;
  HostOptions byCallback;
  byCallback.progress = [&](A_long current, A_long total) {
    calls.emplace_back(current, total);
    return current < 3;
  };
  for (HostOptions* options : {&afterTwo, &byCallback}) {
    Host host(module, *options);
    try {
      host.createInstance(8, 8)->render({.input = &input});
      ADD_FAILURE() << "no cancel";
    } catch (const CommandError& e) {
      EXPECT_EQ(e.code(), PF_Interrupt_CANCEL);
      EXPECT_EQ(e.command(), "PF_Cmd_RENDER");
    }
  }
  const std::vector<std::pair<A_long, A_long>> expected = {{1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(calls, expected);
  HostOptions afterFour;
  afterFour.cancelAfterProgressCalls = 4;  // exactly the effect's four calls
  Host patient(module, afterFour);
  EXPECT_NO_THROW(patient.createInstance(8, 8)->render({.input = &input}));
}

TEST(Render, ConcurrentFramesMatchSerialRenders) {
  Host host(PluginModule::load(pluginPath("SimpleEffect")));
  const World input = gradient(160, 120);
  auto instance = host.createInstance(160, 120);
  instance->setValue(kSize, ParamValue::floatSlider(30.0));
  instance->setKeyframe(kColor, 0, ParamValue::color({255, 255, 0, 0}));
  instance->setKeyframe(kColor, 15, ParamValue::color({128, 0, 0, 255}));
  instance->setKeyframe(kCenter, 0, ParamValue::point(5 << 16, 5 << 16));
  instance->setKeyframe(kCenter, 15, ParamValue::point(140 << 16, 100 << 16));
  instance->setKeyframe(kOpacity, 0, ParamValue::slider(100));
  instance->setKeyframe(kOpacity, 15, ParamValue::slider(20));
  constexpr int kFrames = 16;
  auto request = [&](int frame) {
    return RenderRequest{.frame = frame,
                         .depth = frame % 2 ? Depth::Bits32 : Depth::Bits8,
                         .path = frame % 3 ? RenderPath::Smart : RenderPath::Classic,
                         .input = &input};
  };
  std::vector<World> serial;
  for (int frame = 0; frame < kFrames; ++frame) serial.push_back(instance->render(request(frame)));
  EXPECT_FALSE(serial[0] == serial[2]);
  std::vector<World> parallel(kFrames);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int frame = t; frame < kFrames; frame += 8)
        parallel[frame] = instance->render(request(frame));
    });
  for (auto& thread : threads) thread.join();
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(parallel[frame] == serial[frame]);
  }
}

// What HookEffect sees of one render.
struct Seen {
  PF_InData in{};
  PF_Fixed pointX = 0, pointY = 0;
  A_long sliderNow = 0, sliderLater = 0;
  PF_LayerDef own{}, none{}, given{};  // records only: their pixels go with the render
  World ownPixels, givenPixels;
  PF_PixelFormat ownFormat = 0;
  PF_CheckoutResult givenCheckout{};
};

enum HookParam { kPoint = 1, kSlider, kOwnLayer, kNoLayer, kGivenLayer, kHookParams };

HookedEffect recordingEffect(Seen& seen) {
  return HookedEffect([&seen](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef** params,
                              PF_LayerDef*, void* extra) -> PF_Err {
    if (cmd == PF_Cmd_PARAMS_SETUP) {
      PF_ParamDef point = paramDef(PF_Param_POINT, "Point");
      point.u.td.x_dephault = 25 << 16;
      point.u.td.y_dephault = 75 << 16;
      PF_ParamDef slider = paramDef(PF_Param_SLIDER, "Slider");
      PF_ParamDef own = paramDef(PF_Param_LAYER, "Own");
      own.u.ld.dephault = PF_LayerDefault_MYSELF;
      PF_ParamDef none = paramDef(PF_Param_LAYER, "None");
      PF_ParamDef given = paramDef(PF_Param_LAYER, "Given");
      for (PF_ParamDef* def : {&point, &slider, &own, &none, &given})
        in->inter.add_param(in->effect_ref, -1, def);
      out->num_params = kHookParams;
      return PF_Err_NONE;
    }
    if (cmd != PF_Cmd_RENDER && cmd != PF_Cmd_SMART_PRE_RENDER && cmd != PF_Cmd_SMART_RENDER)
      return kHookDefault;
    if (cmd == PF_Cmd_SMART_RENDER) {
      auto* smart = static_cast<PF_SmartRenderExtra*>(extra);
      PF_EffectWorld* world = nullptr;
      EXPECT_EQ(smart->cb->checkout_layer_pixels(in->effect_ref, 1, &world), PF_Err_NONE);
      seen.own = world ? *world : PF_LayerDef{};
      seen.ownPixels = World::copyOf(seen.own);
      EXPECT_EQ(smart->cb->checkout_layer_pixels(in->effect_ref, 2, &world), PF_Err_NONE);
      EXPECT_EQ(world, nullptr);
      EXPECT_EQ(smart->cb->checkout_layer_pixels(in->effect_ref, 3, &world), PF_Err_NONE);
      seen.given = world ? *world : PF_LayerDef{};
      seen.givenPixels = World::copyOf(seen.given);
      EXPECT_EQ(smart->cb->checkout_layer_pixels(in->effect_ref, 9, &world),
                PF_Err_BAD_CALLBACK_PARAM);
      return PF_Err_NONE;
    }
    seen.in = *in;
    PF_ParamDef def;
    in->inter.checkout_param(in->effect_ref, kPoint, in->current_time, in->time_step,
                             in->time_scale, &def);
    seen.pointX = def.u.td.x_value;
    seen.pointY = def.u.td.y_value;
    in->inter.checkout_param(in->effect_ref, kSlider, in->current_time, in->time_step,
                             in->time_scale, &def);
    seen.sliderNow = def.u.sd.value;
    in->inter.checkout_param(in->effect_ref, kSlider, in->current_time + 2 * in->time_step,
                             in->time_step, in->time_scale, &def);
    seen.sliderLater = def.u.sd.value;
    if (cmd == PF_Cmd_RENDER) {
      seen.own = params[kOwnLayer]->u.ld;
      seen.ownPixels = World::copyOf(seen.own);
      seen.none = params[kNoLayer]->u.ld;
      in->inter.checkout_param(in->effect_ref, kGivenLayer, in->current_time, in->time_step,
                               in->time_scale, &def);
      seen.given = def.u.ld;
      seen.givenPixels = World::copyOf(seen.given);
    } else {
      auto* pre = static_cast<PF_PreRenderExtra*>(extra);
      PF_RenderRequest request = pre->input->output_request;
      PF_CheckoutResult result;
      pre->cb->checkout_layer(in->effect_ref, 0, 0, &request, in->current_time, in->time_step,
                              in->time_scale, &result);
      pre->output->result_rect = result.result_rect;
      pre->cb->checkout_layer(in->effect_ref, kOwnLayer, 1, &request, in->current_time,
                              in->time_step, in->time_scale, &result);
      pre->cb->checkout_layer(in->effect_ref, kNoLayer, 2, &request, in->current_time,
                              in->time_step, in->time_scale, &result);
      pre->cb->checkout_layer(in->effect_ref, kGivenLayer, 3, &request, in->current_time,
                              in->time_step, in->time_scale, &seen.givenCheckout);
      EXPECT_EQ(pre->cb->checkout_layer(in->effect_ref, kSlider, 4, &request, 0, 1, 1, &result),
                PF_Err_INVALID_INDEX);
    }
    return PF_Err_NONE;
  });
}

TEST(Render, FillsInDataFromTheRequestAndTheOptions) {
  Seen seen;
  HookedEffect effect = recordingEffect(seen);
  HostOptions options;
  options.applId = PF_APPL_ID_PREMIERE;
  options.version = {13, 5};
  Host host(effect.module, options);
  auto instance = host.createInstance(200, 100);
  const World input(200, 100, Depth::Bits8);
  instance->render({.frame = 7,
                    .fpsNum = 30000,
                    .fpsDen = 1001,
                    .downsampleX = {1, 2},
                    .downsampleY = {1, 4},
                    .quality = PF_Quality_LO,
                    .input = &input});
  EXPECT_EQ(seen.in.width, 200);
  EXPECT_EQ(seen.in.height, 100);
  EXPECT_EQ(seen.in.current_time, 7 * 1001);
  EXPECT_EQ(seen.in.time_step, 1001);
  EXPECT_EQ(seen.in.time_scale, 30000u);
  EXPECT_EQ(seen.in.downsample_x.den, 2u);
  EXPECT_EQ(seen.in.downsample_y.den, 4u);
  EXPECT_EQ(seen.in.quality, PF_Quality_LO);
  EXPECT_EQ(seen.in.appl_id, PF_APPL_ID_PREMIERE);
  EXPECT_EQ(seen.in.version.major, 13);
  EXPECT_EQ(seen.in.version.minor, 5);
  EXPECT_EQ(seen.in.num_params, kHookParams);
  EXPECT_NE(seen.in.pica_basicP, nullptr);
  EXPECT_NE(seen.in.utils, nullptr);
  EXPECT_NE(seen.in.effect_ref, nullptr);
}

// Point defaults (25 %, 75 %) become layer pixels, delivered in the pixels of the render's
// resolution; values at other times come from the keyframes.
TEST(Render, DeliversPointsAndValuesAtTheRenderTimeAndResolution) {
  Seen seen;
  HookedEffect effect = recordingEffect(seen);
  Host host(effect.module);
  auto instance = host.createInstance(200, 100);
  EXPECT_EQ(instance->valueAt(kPoint, 0).u.td.x_value, 50 << 16);
  EXPECT_EQ(instance->valueAt(kPoint, 0).u.td.y_value, 75 << 16);
  instance->setKeyframe(kSlider, 0, ParamValue::slider(0));
  instance->setKeyframe(kSlider, 10, ParamValue::slider(100));
  const World input(200, 100, Depth::Bits8);
  for (RenderPath path : {RenderPath::Classic, RenderPath::Smart}) {
    SCOPED_TRACE(path == RenderPath::Smart ? "smart" : "classic");
    instance->render({.frame = 4,
                      .fpsNum = 24,
                      .downsampleX = {1, 2},
                      .downsampleY = {1, 2},
                      .path = path,
                      .input = &input});
    EXPECT_EQ(seen.pointX, 25 << 16);
    EXPECT_EQ(seen.pointY, 75 << 15);
    EXPECT_EQ(seen.sliderNow, 40);
    EXPECT_EQ(seen.sliderLater, 60);
    instance->render({.frame = 4, .path = path, .input = &input});
    EXPECT_EQ(seen.pointX, 50 << 16);
  }
}

TEST(Render, HandsLayersAtTheRenderDepthAndResolution) {
  Seen seen;
  HookedEffect effect = recordingEffect(seen);
  Host host(effect.module);
  auto instance = host.createInstance(8, 6);
  auto given = std::make_shared<World>(4, 4, Depth::Bits8);
  given->at<Pixel8>(3, 3) = {255, 255, 0, 0};
  instance->setLayer(kGivenLayer, given);
  const World input = gradient(8, 6);
  for (RenderPath path : {RenderPath::Classic, RenderPath::Smart}) {
    SCOPED_TRACE(path == RenderPath::Smart ? "smart" : "classic");
    instance->render({.downsampleX = {1, 2},
                      .downsampleY = {1, 2},
                      .depth = Depth::Bits32,
                      .path = path,
                      .input = &input});
    EXPECT_EQ(seen.own.width, 4);
    EXPECT_EQ(seen.own.height, 3);
    EXPECT_EQ(seen.own.host_pixel_format, PF_PixelFormat_ARGB128);
    // Nearest scaling by 2 takes the odd source pixels: (1, 0) shows (3, 1).
    EXPECT_EQ(seen.ownPixels.at<Pixel32>(1, 0),
              (Pixel32{static_cast<float>(248 / 255.0), static_cast<float>(24 / 255.0),
                       static_cast<float>(5 / 255.0), static_cast<float>(104 / 255.0)}));
    EXPECT_EQ(seen.given.width, 2);
    EXPECT_EQ(seen.givenPixels.at<Pixel32>(1, 1), (Pixel32{1.0f, 1.0f, 0.0f, 0.0f}));
    if (path == RenderPath::Classic) {
      EXPECT_EQ(seen.none.data, nullptr);
      EXPECT_EQ(seen.none.dephault, PF_LayerDefault_NONE);
    } else {
      EXPECT_EQ(seen.givenCheckout.ref_width, 4);
      EXPECT_EQ(seen.givenCheckout.max_result_rect.right, 2);
    }
  }
  instance->setLayer(kGivenLayer, nullptr);
  instance->render({.input = &input});
  EXPECT_EQ(seen.given.data, nullptr);
  EXPECT_HOST_ERROR(instance->setLayer(kSlider, given), "not a layer parameter");
}

// A layer that changes with time: its pixel (0, 0) carries the frame it was made for.
class FrameFeed : public pfhost::LayerFeed {
 public:
  std::shared_ptr<const World> at(A_long frame, const World& input) const override {
    std::lock_guard lock(mutex);
    asked.emplace_back(frame, &input);
    if (frame < 0) throw std::runtime_error("no frame before the clip");
    auto world = std::make_shared<World>(4, 4, Depth::Bits8);
    world->at<Pixel8>(0, 0) = {255, static_cast<A_u_char>(frame), 0, 0};
    return world;
  }
  mutable std::mutex mutex;
  mutable std::vector<std::pair<A_long, const World*>> asked;
};

TEST(Render, AsksALayerFeedForEachRendersFrame) {
  Seen seen;
  HookedEffect effect = recordingEffect(seen);
  Host host(effect.module);
  auto instance = host.createInstance(8, 6);
  auto feed = std::make_shared<FrameFeed>();
  instance->setLayerFeed(kGivenLayer, feed);
  const World input = gradient(8, 6);
  for (RenderPath path : {RenderPath::Classic, RenderPath::Smart}) {
    SCOPED_TRACE(path == RenderPath::Smart ? "smart" : "classic");
    for (A_long frame : {7, 3}) {
      instance->render({.frame = frame, .path = path, .input = &input});
      EXPECT_EQ(seen.givenPixels.at<Pixel8>(0, 0),
                (Pixel8{255, static_cast<A_u_char>(frame), 0, 0}));
      EXPECT_EQ(feed->asked.back(), (std::pair<A_long, const World*>{frame, &input}));
    }
  }
  // The feed's failure is the render's; the instance renders on afterwards.
  EXPECT_THROW(instance->render({.frame = -1, .input = &input}), std::runtime_error);
  instance->render({.frame = 9, .input = &input});
  EXPECT_EQ(seen.givenPixels.at<Pixel8>(0, 0), (Pixel8{255, 9, 0, 0}));
  EXPECT_HOST_ERROR(instance->setLayerFeed(kSlider, feed), "not a layer parameter");
}

TEST(Render, RefusesRequestsItCannotServe) {
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData*, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_GLOBAL_SETUP) return kHookDefault;
        out->out_flags2 = PF_OutFlag2_I_AM_THREADSAFE;  // 8 bits, classic only
        return PF_Err_NONE;
      });
  Host host(effect.module);
  auto instance = host.createInstance(4, 4);
  const World input(4, 4, Depth::Bits8);
  const World wrongSize(5, 4, Depth::Bits8);
  EXPECT_HOST_ERROR(instance->render({}), "no input layer");
  EXPECT_HOST_ERROR(instance->render({.input = &wrongSize}),
                    "the input is 5 x 4 pixels, the instance's layer 4 x 4");
  EXPECT_HOST_ERROR(instance->render({.depth = Depth::Bits16, .input = &input}), "16-bit");
  EXPECT_HOST_ERROR(instance->render({.depth = Depth::Bits32, .input = &input}), "32-bit");
  EXPECT_HOST_ERROR(instance->render({.path = RenderPath::Smart, .input = &input}),
                    "no smart render");
  EXPECT_HOST_ERROR(instance->render({.fpsNum = 0, .input = &input}), "frame rate");
  EXPECT_HOST_ERROR(instance->render({.downsampleX = {2, 1}, .input = &input}), "downsample 2/1");
  EXPECT_HOST_ERROR(host.createInstance(0, 4), "each side must be 1 to 32767");
  EXPECT_HOST_ERROR(instance->setValue(9, ParamValue::slider(1)), "no parameter 9");
  EXPECT_NO_THROW(instance->render({.input = &input}));
}

}  // namespace
}  // namespace pfhost
