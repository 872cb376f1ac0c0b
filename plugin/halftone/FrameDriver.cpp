// The frame driver: one algorithm for the three pixel types.
#include "halftone/FrameDriver.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "halftone/BandedDrawing.h"
#include "params/PopupItems.h"
#include "share/AEUtil/EffectWorldPtr.h"
#include "share/AEUtil/SuiteCache.h"
#include "share/AEUtil/WorldSuite.h"

namespace dotscreen::halftone {

namespace {

// Host rectangles hold 16-bit values; the narrowing is the host interface's own.
constexpr A_short s16(A_long v) { return static_cast<A_short>(v); }

double ratio(const PF_RationalScale& scale) {
  return static_cast<double>(scale.num) / static_cast<double>(scale.den);
}

// Where the source lands in the output: both worlds' origins taken into account, each edge
// limited from above by the output's size only.
PF_Rect backgroundDestination(const PF_EffectWorld& in, const PF_EffectWorld& out) {
  PF_Rect r;
  r.top = std::min(s16(in.origin_y - out.origin_y), s16(out.height));
  r.left = std::min(s16(in.origin_x - out.origin_x), s16(out.width));
  r.bottom = std::min(s16(in.origin_y + in.height - out.origin_y), s16(out.height));
  r.right = std::min(s16(in.origin_x + in.width - out.origin_x), s16(out.width));
  return r;
}

void scaleLengths(params::ParamBlock& params, double dsx, double dsy) {
  const double s = dsx > dsy ? dsy : dsx;
  params.dotSize *= s;
  for (params::EffectorParams& e : params.effectors) {
    e.size *= s;
    e.absSize *= s;
    e.offsetSize *= s;
  }
  params.dotDistanceX *= dsx;
  params.dotDistanceY *= dsy;
}

// The threads the host lets this render use; one when it does not say.
std::int32_t renderThreads(AEUtil::SuiteCache& suites, const PF_InData* in) {
  const PF_RenderThreadsSuite1* suite = suites.renderThreadsSuite();
  A_long threads = 1;
  if (suite == nullptr || suite->PF_GetRenderThreadCount(in->effect_ref, &threads) != PF_Err_NONE)
    return 1;
  return std::max<A_long>(threads, 1);
}

A_short centredOffset(A_long origin, A_long extent, A_long maskExtent) {
  return s16(static_cast<A_long>(
      std::floor(static_cast<double>(origin + extent - maskExtent) * 0.5 + 0.5)));
}

}  // namespace

template <AEUtil::HostPixel P>
PF_Err FrameDriver<P>::run() {
  AEUtil::SuiteCache suites(in);

  const PF_Pixel transparent{0, 0, 0, 0};
  const PF_Rect whole{0, 0, s16(output.height), s16(output.width)};
  PF_Rect dst = backgroundDestination(input, output);
  // A background copy over the whole output replaces every pixel, so clearing it first would
  // be a wasted pass; otherwise the output starts transparent.
  const bool copyCoversOutput = !params.clearBackground && dst.top == whole.top &&
                                dst.left == whole.left && dst.bottom == whole.bottom &&
                                dst.right == whole.right;
  const PF_FillMatteSuite1* fillSuite = suites.fillMatteSuite();
  PF_Err err = PF_Err_NONE;
  if (!copyCoversOutput) err = fillSuite->fill(in->effect_ref, &transparent, &whole, &output);

  if (!params.clearBackground) {
    PF_Rect src{0, 0, s16(input.height), s16(input.width)};
    if (!err) {
      const PF_WorldTransformSuite1* transform = suites.worldTransformSuite();
      auto copy = in->quality == PF_Quality_HI ? transform->copy_hq : transform->copy;
      err = copy(in->effect_ref, &input, &output, &src, &dst);
    }
  }

  const double dsx = ratio(in->downsample_x);
  const double dsy = ratio(in->downsample_y);
  const AEUtil::EffectWorldPtr dotLayer = AEUtil::WorldSuite::newWorld(
      in, static_cast<A_long>(in->width * dsx + 0.5), static_cast<A_long>(in->height * dsy + 0.5),
      AEUtil::PixelTraits<P>::kFormat);
  if (!dotLayer) throw std::bad_alloc();
  if (err) return err;

  scaleLengths(params, dsx, dsy);
  err = runDotLayout<P>(params, in, *dotLayer.get(), renderThreads(suites, in));
  if (err) return err;

  const auto maskMode = static_cast<params::MaskMode>(params.mask);
  PF_Rect src;
  if (!isSmartRender || (maskMode == params::MaskMode::Normal && !params.invertMask)) {
    src = PF_Rect{s16(input.origin_y), s16(input.origin_x), s16(input.origin_y + input.height),
                  s16(input.origin_x + input.width)};
  } else {
    src = PF_Rect{0, 0, s16(dotLayer->height), s16(dotLayer->width)};
  }

  PF_MaskWorld mask{};
  if (params.invertMask && maskMode != params::MaskMode::None)
    mask.what_is_mask = PF_MaskFlag_INVERTED;
  const PF_MaskWorld* maskArg = nullptr;
  if (maskMode == params::MaskMode::Layer) {
    if (const PF_LayerDef* target = params.maskTargetLayer) {
      mask.mask = *target;
      mask.offset.h = centredOffset(output.origin_x, output.width, target->width);
      mask.offset.v = centredOffset(output.origin_y, output.height, target->height);
    }
    maskArg = &mask;
  } else if (maskMode == params::MaskMode::Normal) {
    mask.mask = input;
    if (params.invertMask) {
      mask.offset.h = s16(input.origin_x);
      mask.offset.v = s16(input.origin_y);
    }
    maskArg = &mask;
  }

  const PF_CompositeMode inFront{PF_Xfer_IN_FRONT, 0, 255, false, 32768};
  return suites.worldTransformSuite()->transfer_rect(
      in->effect_ref, in->quality, PF_MF_Alpha_STRAIGHT, PF_Field_FRAME, &src, dotLayer.get(),
      &inFront, maskArg, 0, 0, &output);
}

template class FrameDriver<AEUtil::Pixel8>;
template class FrameDriver<AEUtil::Pixel16>;
template class FrameDriver<AEUtil::Pixel32>;

}  // namespace dotscreen::halftone
