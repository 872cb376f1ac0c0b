// The classic render, the smart pre-render and smart render, and the output rectangles.
#include "frame/RenderEntry.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "PixelTraits.h"
#include "frame/BaseFilter.h"
#include "halftone/FrameDriver.h"
#include "params/GetParamByCheckout.h"
#include "params/ParamId.h"
#include "params/ParamReadState.h"
#include "params/ParamReading.h"
#include "params/ParamRegistry.h"
#include "params/PopupItems.h"
#include "share/AEUtil/WorldSuite.h"

namespace dotscreen::frame {

namespace {

static_assert(std::is_trivially_copyable_v<RenderContext>,
              "the smart pre-render keeps its context in raw host memory");

// Layer parameters that the smart render receives as worlds, by checkout number 1..4: the
// mask target, then each effector's custom map. The input layer is checkout 0.
constexpr A_long kLayerCount = 1 + params::kEffectorGroupCount;
constexpr A_long kInputCheckout = 0;
constexpr A_long kProbeOffset = 1000000;  // a sizing checkout that the smart render never uses

constexpr std::int32_t layerParamId(A_long checkoutId) {
  if (checkoutId == 1) return paramId(params::ParamId::MaskTargetLayer);
  return paramId(params::EffectorParam::CustomMapLayer, static_cast<int>(checkoutId - 1));
}

PF_LayerDef** layerField(params::ParamBlock& params, A_long checkoutId) {
  if (checkoutId == 1) return &params.maskTargetLayer;
  return &params.effectors[checkoutId - 2].customMapLayer;
}

bool isEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

void unionInto(PF_LRect& dst, const PF_LRect& src) {
  if (isEmpty(dst)) {
    dst = src;
  } else if (!isEmpty(src)) {
    dst.left = std::min(dst.left, src.left);
    dst.top = std::min(dst.top, src.top);
    dst.right = std::max(dst.right, src.right);
    dst.bottom = std::max(dst.bottom, src.bottom);
  }
}

double ratio(const PF_RationalScale& scale) {
  return static_cast<double>(scale.num) / static_cast<double>(scale.den);
}

PF_Err checkoutInput(PF_InData* in, PF_PreRenderExtra* extra, PF_CheckoutResult& result) {
  PF_RenderRequest request = extra->input->output_request;
  return extra->cb->checkout_layer(in->effect_ref, 0, kInputCheckout, &request, in->current_time,
                                   in->time_step, in->time_scale, &result);
}

// Asks the layer's size with a probe, then checks out the whole layer under its number.
PF_Err checkoutLayerParams(PF_InData* in, PF_PreRenderExtra* extra) {
  for (A_long n = 1; n <= kLayerCount; ++n) {
    const PF_ParamIndex index = params::ParamRegistry::instance().hostIndexOf(layerParamId(n));
    PF_RenderRequest request{};
    request.field = PF_Field_FRAME;
    request.channel_mask = PF_ChannelMask_ARGB;
    PF_CheckoutResult probe{};
    PF_Err err = extra->cb->checkout_layer(in->effect_ref, index, n + kProbeOffset, &request,
                                           in->current_time, in->time_step, in->time_scale, &probe);
    if (err) return err;
    request.rect = PF_LRect{0, 0, probe.ref_width, probe.ref_height};
    PF_CheckoutResult result{};
    err = extra->cb->checkout_layer(in->effect_ref, index, n, &request, in->current_time,
                                    in->time_step, in->time_scale, &result);
    if (err) return err;
  }
  return PF_Err_NONE;
}

// Hands back every value a read fetched, also when an exception leaves the render.
class ValueRelease {
 public:
  ValueRelease(PF_InData* in, params::ParamReadState& readState)
      : getter(in, nullptr, false), state(readState) {}
  ~ValueRelease() {
    if (!done) params::releaseAllValues(getter, state);
  }
  ValueRelease(const ValueRelease&) = delete;
  ValueRelease& operator=(const ValueRelease&) = delete;

  PF_Err finish() {
    done = true;
    return params::releaseAllValues(getter, state);
  }

 private:
  params::GetParamByCheckout getter;
  params::ParamReadState& state;
  bool done = false;
};

// A host handle locked for the length of one call.
class HandleLock {
 public:
  HandleLock(const PF_UtilCallbacks* hostUtils, PF_Handle locked)
      : utils(hostUtils), handle(locked), data(hostUtils->host_lock_handle(locked)) {}
  ~HandleLock() {
    if (data) utils->host_unlock_handle(handle);
  }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

  RenderContext* context() const { return static_cast<RenderContext*>(data); }

 private:
  const PF_UtilCallbacks* utils;
  PF_Handle handle;
  void* data;
};

// What the host keeps from the smart pre-render to the smart render. Its deleter is given
// nothing but this pointer, so the record carries the utility table that disposes the
// handle holding the context.
struct PreRenderData {
  PF_Handle handle;
  PF_UtilCallbacks* utils;
};

void deletePreRenderData(void* data) {
  auto* record = static_cast<PreRenderData*>(data);
  if (!record) return;
  if (record->handle) record->utils->host_dispose_handle(record->handle);
  delete record;
}

// Owns a new pre-render record and its handle until they are handed to the host.
class PendingPreRenderData {
 public:
  explicit PendingPreRenderData(PF_UtilCallbacks* utils)
      : record(new PreRenderData{utils->host_new_handle(sizeof(RenderContext)), utils}) {}
  ~PendingPreRenderData() {
    if (record) deletePreRenderData(record.release());
  }
  PendingPreRenderData(const PendingPreRenderData&) = delete;
  PendingPreRenderData& operator=(const PendingPreRenderData&) = delete;

  PF_Handle handle() const { return record->handle; }
  bool hasHandle() const { return record->handle != nullptr; }

  void handTo(PF_PreRenderOutput& output) {
    output.pre_render_data = record.release();
    output.delete_pre_render_data_func = &deletePreRenderData;
  }

 private:
  std::unique_ptr<PreRenderData> record;
};

// The smart render's checkouts, handed back in checkout order after the frame and on
// every way out of the call.
class PixelCheckins {
 public:
  PixelCheckins(PF_SmartRenderCallbacks* callbacks, PF_ProgPtr ref)
      : cb(callbacks), effectRef(ref) {}
  ~PixelCheckins() { finish(); }
  PixelCheckins(const PixelCheckins&) = delete;
  PixelCheckins& operator=(const PixelCheckins&) = delete;

  PF_Err checkout(A_long checkoutId, PF_EffectWorld** world) {
    const PF_Err err = cb->checkout_layer_pixels(effectRef, checkoutId, world);
    if (!err) held[checkoutId] = true;
    return err;
  }

  // The first check-in error; every held checkout is handed back regardless.
  PF_Err finish() {
    PF_Err first = PF_Err_NONE;
    for (A_long n = 1; n <= kLayerCount; ++n) checkin(n, first);
    checkin(kInputCheckout, first);
    return first;
  }

 private:
  void checkin(A_long checkoutId, PF_Err& first) {
    if (!held[checkoutId]) return;
    held[checkoutId] = false;
    const PF_Err err = cb->checkin_layer_pixels(effectRef, checkoutId);
    if (!first) first = err;
  }

  PF_SmartRenderCallbacks* cb;
  PF_ProgPtr effectRef;
  bool held[kLayerCount + 1] = {};
};

}  // namespace

namespace RenderEntry {

PF_Err render(BaseFilter& filter, PF_InData* in, PF_OutData*, PF_ParamDef* params[],
              PF_LayerDef* output) {
  PF_EffectWorld* input = &params[0]->u.ld;
  // This host gets the source unchanged.
  if (in->appl_id == PF_APPL_ID_PREMIERE) {
    return in->utils->copy(in->effect_ref, input, output, nullptr, nullptr);
  }

  RenderContext ctx{};
  ctx.inData = in;
  ctx.inputWorld = input;
  ctx.outputWorld = output;
  ctx.pixelFormat = PF_PixelFormat_INVALID;
  ctx.isSmartRender = false;

  PF_Err err = AEUtil::WorldSuite::getPixelFormat(in, ctx.inputWorld, &ctx.pixelFormat);
  const auto state = std::make_unique<params::ParamReadState>();
  ValueRelease release(in, *state);
  if (!err) {
    params::GetParamByCheckout getter(in, params, false);
    err = params::readAllValues(&ctx.params, getter, *state);
  }
  if (!err) err = filter.renderFrame(ctx);
  const PF_Err releaseErr = release.finish();
  return err ? err : releaseErr;
}

PF_Err smartPreRender(BaseFilter& filter, PF_InData* in, PF_OutData* out,
                      PF_PreRenderExtra* extra) {
  PendingPreRenderData pending(in->utils);
  if (!pending.hasHandle()) return PF_Err_OUT_OF_MEMORY;
  const HandleLock lock(in->utils, pending.handle());
  if (!lock.context()) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  RenderContext* ctx = ::new (lock.context()) RenderContext{};
  ctx->pixelFormat = PF_PixelFormat_INVALID;
  ctx->isSmartRender = true;

  // Layers are skipped here: the smart render receives them as worlds.
  PF_Err err;
  {
    const auto state = std::make_unique<params::ParamReadState>();
    ValueRelease release(in, *state);
    params::GetParamByCheckout getter(in, nullptr, true);
    err = params::readAllValues(&ctx->params, getter, *state);
    const PF_Err releaseErr = release.finish();
    if (!err) err = releaseErr;
  }
  if (!err) err = checkoutLayerParams(in, extra);
  if (!err) err = filter.prepareResultRect(in, out, extra, *ctx);
  // A failed pre-render leaves the host nothing to dispose.
  if (!err) pending.handTo(*extra->output);
  return err;
}

PF_Err smartRender(BaseFilter& filter, PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra) {
  const auto* record = static_cast<const PreRenderData*>(extra->input->pre_render_data);
  if (!record || !record->handle) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  const HandleLock lock(in->utils, record->handle);
  RenderContext* ctx = lock.context();
  if (!ctx) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  ctx->inData = in;

  PixelCheckins checkins(extra->cb, in->effect_ref);
  PF_Err err = checkins.checkout(kInputCheckout, &ctx->inputWorld);
  if (!err) err = extra->cb->checkout_output(in->effect_ref, &ctx->outputWorld);
  if (!ctx->inputWorld || !ctx->outputWorld) {
    const PF_Err checkinErr = checkins.finish();
    return err ? err : checkinErr;
  }
  if (err) return err;

  err = AEUtil::WorldSuite::getPixelFormat(in, ctx->inputWorld, &ctx->pixelFormat);
  if (!err) err = filter.smartRenderSetup(in, out, extra, *ctx);
  for (A_long n = 1; n <= kLayerCount && !err; ++n) {
    err = checkins.checkout(n, layerField(ctx->params, n));
  }
  if (!err) err = filter.renderFrame(*ctx);
  const PF_Err checkinErr = checkins.finish();
  return err ? err : checkinErr;
}

PF_Err prepareResultRectBase(PF_InData* in, PF_OutData*, PF_PreRenderExtra* extra, RenderContext&) {
  PF_CheckoutResult result{};
  const PF_Err err = checkoutInput(in, extra, result);
  unionInto(extra->output->result_rect, result.result_rect);
  unionInto(extra->output->max_result_rect, result.max_result_rect);
  return err;
}

PF_Err prepareResultRectCustom(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                               RenderContext& ctx) {
  const params::ParamBlock& params = ctx.params;
  const auto mask = static_cast<params::MaskMode>(params.mask);
  if (!params.invertMask && mask != params::MaskMode::None && mask != params::MaskMode::Layer) {
    return prepareResultRectBase(in, out, extra, ctx);
  }
  PF_CheckoutResult result{};
  const PF_Err err = checkoutInput(in, extra, result);
  // Dots may show where the input is empty: the output is the whole layer at this resolution.
  PF_PreRenderOutput& output = *extra->output;
  output.result_rect =
      PF_LRect{0, 0, static_cast<A_long>(in->width * ratio(in->downsample_x) + 0.5),
               static_cast<A_long>(in->height * ratio(in->downsample_y) + 0.5)};
  output.max_result_rect = output.result_rect;
  output.flags = PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
  return err;
}

PF_Err renderFrameCustom(RenderContext& ctx) {
  return AEUtil::withPixelType(
      ctx.pixelFormat,
      [&]<class P>(std::type_identity<P>) -> PF_Err {
        return halftone::FrameDriver<P>(ctx.inData, ctx.params, *ctx.inputWorld, *ctx.outputWorld,
                                        ctx.isSmartRender)
            .run();
      },
      []() -> PF_Err { return PF_Err_UNRECOGNIZED_PARAM_TYPE; });
}

}  // namespace RenderEntry

}  // namespace dotscreen::frame
