// The three effectors of a frame: preparation and the effector step.
#include "halftone/EffectorState.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "halftone/ColorHsv.h"
#include "halftone/EffectMapFactory.h"
#include "halftone/ParamColor.h"
#include "params/PopupItems.h"
#include "raster/BlendModes.h"

namespace dotscreen::halftone {

namespace {

constexpr double kDegree = 0.017453292519943295;

double fixedDegreesToRadians(PF_Fixed angle) { return angle / 65536.0 * kDegree; }

double percentAspect(double value) { return std::clamp(value / 100.0, -1.0, 1.0); }

// Moves `c` towards `b` by w; integer channels by trunc(w * 32768) in 1/32768 steps.
template <AEUtil::HostPixel P>
typename AEUtil::PixelTraits<P>::Channel moveChannel(typename AEUtil::PixelTraits<P>::Channel c,
                                                     typename AEUtil::PixelTraits<P>::Channel b,
                                                     double w) {
  using Traits = AEUtil::PixelTraits<P>;
  if constexpr (Traits::kIsFloat) {
    return static_cast<float>((b - c) * w + c);
  } else {
    // Wide is 64-bit for 16-bit pixels: (b - c) * wi needs more than 32 bits only for
    // channels above full scale, and gives the same result in range.
    using Wide = typename Traits::Wide;
    const Wide wi = static_cast<Wide>(w * 32768.0);
    const Wide moved = static_cast<Wide>(c) + ((static_cast<Wide>(b) - c) * wi) / 32768;
    return static_cast<typename Traits::Channel>(moved);
  }
}

}  // namespace

std::int32_t blendModeForItem(std::int32_t item) {
  using M = raster::BlendMode;
  // By item number; the menu's two separator lines blend as Normal.
  static constexpr raster::BlendMode kModes[] = {
      M::Normal,    M::Normal,    M::Add,    M::Subtract, M::Multiply, M::Screen,     M::Overlay,
      M::HardLight, M::SoftLight, M::Normal, M::Darken,   M::Lighten,  M::Difference, M::Exclusion};
  static_assert(std::ssize(kModes) == itemNumber(params::BlendModeItem::Exclusion));
  if (item < itemNumber(params::BlendModeItem::Normal) ||
      item > itemNumber(params::BlendModeItem::Exclusion))
    return static_cast<std::int32_t>(M::Normal);
  return static_cast<std::int32_t>(kModes[item - 1]);
}

template <AEUtil::HostPixel P>
EffectorState<P> prepareEffector(const params::EffectorParams& params, std::int32_t width,
                                 std::int32_t height) {
  EffectorState<P> e{};
  e.enabled = params.enable != 0;
  e.active = e.enabled && mapLayerPresent(params);
  e.front = params.centerDotToFront != 0;
  e.mapKind = params.effectMap;
  e.ex = params.position.x / 65536.0;
  e.ey = params.position.y / 65536.0;
  e.pick = params.pickSourceColor != 0;
  e.tiling = params.tiling;
  e.absolute = params.absolute != 0;
  e.absSize = params.absSize;
  e.absAspect = percentAspect(params.absAspect);
  e.absRotation = fixedDegreesToRadians(params.absRotation);
  e.absOpacity = params.absOpacity / 100.0;
  e.ratioSize = params.ratioSize;
  e.ratioAspect = params.ratioAspect;
  e.ratioRotation = params.ratioRotation;
  e.ratioOpacity = params.ratioOpacity;
  e.offsetSize = params.offsetSize;
  e.offsetAspect = percentAspect(params.offsetAspect);
  e.offsetRotation = fixedDegreesToRadians(params.offsetRotation);
  e.offsetOpacity = params.offsetOpacity / 100.0;
  e.color = params.color != 0;
  e.blendMode = blendModeForItem(params.blendMode);
  e.blendColor = fromParamColor<P>(params.blendColor);
  e.hueShift = params.shiftHue / 65536.0 / 360.0;
  e.map = EffectMapFactory<P>::create(params, width, height);
  e.layerMap = dynamic_cast<const LayerEffectMap<P>*>(e.map.get());
  return e;
}

template <AEUtil::HostPixel P>
EffectorSet<P> prepareEffectors(const params::ParamBlock& params, std::int32_t width,
                                std::int32_t height) {
  return {prepareEffector<P>(params.effectors[0], width, height),
          prepareEffector<P>(params.effectors[1], width, height),
          prepareEffector<P>(params.effectors[2], width, height)};
}

template <AEUtil::HostPixel P>
void applyEffector(const EffectorState<P>& e, bool keyOrder, DotWork<P>& dot) {
  using Traits = AEUtil::PixelTraits<P>;
  if (!e.active) return;

  if (keyOrder && e.front) {
    const double dx = dot.x - e.ex;
    const double dy = dot.y - e.ey;
    const double d2 = dx * dx + dy * dy;
    if (dot.key == -1.0 || d2 <= dot.key) dot.key = d2;
  }

  if (e.mapKind == itemNumber(params::EffectMapKind::UseCustomMap) && e.pick &&
      e.layerMap != nullptr) {
    if (edgeModeForTiling(e.tiling) == EdgeMode::None) {
      // Without tiling a dot outside the layer keeps its colour instead of turning black.
      const LayerPosition p = e.layerMap->layerPosition(dot.x, dot.y);
      if (e.layerMap->contains(p)) dot.color = e.layerMap->pixel(p);
    } else {
      dot.color = e.layerMap->sample(dot.x, dot.y);
    }
  }

  if constexpr (Traits::kIsFloat) {
    dot.color.alpha = std::min(dot.color.alpha, 1.0f);
    dot.color.red = std::min(dot.color.red, 1.0f);
    dot.color.green = std::min(dot.color.green, 1.0f);
    dot.color.blue = std::min(dot.color.blue, 1.0f);
  }

  const double w = std::clamp(e.map->weightAt(dot.x, dot.y), 0.0, 1.0);
  if (w == 0.0) return;

  if (e.absolute) {
    dot.size = (1.0 - w) * dot.size + w * e.absSize;
    dot.aspect = (1.0 - w) * dot.aspect + w * e.absAspect;
    dot.rotation = (1.0 - w) * dot.rotation + w * e.absRotation;
    dot.opacity = (1.0 - w) * dot.opacity + w * e.absOpacity;
  }
  dot.size = ((e.ratioSize - 1.0) * w + 1.0) * dot.size + w * e.offsetSize;
  dot.aspect = ((e.ratioAspect - 1.0) * w + 1.0) * dot.aspect + w * e.offsetAspect;
  dot.rotation = ((e.ratioRotation - 1.0) * w + 1.0) * dot.rotation + w * e.offsetRotation;
  dot.opacity = ((e.ratioOpacity - 1.0) * w + 1.0) * dot.opacity + w * e.offsetOpacity;

  if (e.color) {
    // blendPixel leaves the alpha alone, so b keeps the dot's and the alpha does not move.
    P b = dot.color;
    raster::blendPixel(b, dot.color, e.blendColor, e.blendMode);
    dot.color.alpha = moveChannel<P>(dot.color.alpha, b.alpha, w);
    dot.color.red = moveChannel<P>(dot.color.red, b.red, w);
    dot.color.green = moveChannel<P>(dot.color.green, b.green, w);
    dot.color.blue = moveChannel<P>(dot.color.blue, b.blue, w);
  }

  if (e.hueShift != 0.0) {
    const Hsv hsv = pixelToHsv(dot.color);
    dot.color = hsvToPixel<P>(wrapHue(hsv.h + w * e.hueShift), hsv.s, hsv.v, 1.0);
  }
}

template <AEUtil::HostPixel P>
void applyEffectors(const EffectorSet<P>& effectors, bool keyOrder, DotWork<P>& dot) {
  for (const EffectorState<P>& e : effectors) applyEffector(e, keyOrder, dot);
}

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

template EffectorState<Pixel8> prepareEffector<Pixel8>(const params::EffectorParams&, std::int32_t,
                                                       std::int32_t);
template EffectorState<Pixel16> prepareEffector<Pixel16>(const params::EffectorParams&,
                                                         std::int32_t, std::int32_t);
template EffectorState<Pixel32> prepareEffector<Pixel32>(const params::EffectorParams&,
                                                         std::int32_t, std::int32_t);
template EffectorSet<Pixel8> prepareEffectors<Pixel8>(const params::ParamBlock&, std::int32_t,
                                                      std::int32_t);
template EffectorSet<Pixel16> prepareEffectors<Pixel16>(const params::ParamBlock&, std::int32_t,
                                                        std::int32_t);
template EffectorSet<Pixel32> prepareEffectors<Pixel32>(const params::ParamBlock&, std::int32_t,
                                                        std::int32_t);
template void applyEffector(const EffectorState<Pixel8>&, bool, DotWork<Pixel8>&);
template void applyEffector(const EffectorState<Pixel16>&, bool, DotWork<Pixel16>&);
template void applyEffector(const EffectorState<Pixel32>&, bool, DotWork<Pixel32>&);
template void applyEffectors(const EffectorSet<Pixel8>&, bool, DotWork<Pixel8>&);
template void applyEffectors(const EffectorSet<Pixel16>&, bool, DotWork<Pixel16>&);
template void applyEffectors(const EffectorSet<Pixel32>&, bool, DotWork<Pixel32>&);

}  // namespace dotscreen::halftone
