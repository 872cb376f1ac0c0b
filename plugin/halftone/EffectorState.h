// The three effectors of a frame: their values prepared once, and the step that lets them
// change one dot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "PixelTraits.h"
#include "halftone/BaseEffectMap.h"
#include "halftone/LayerEffectMap.h"
#include "params/ParamBlock.h"

namespace dotscreen::halftone {

// One dot's working values while it is laid out.
template <AEUtil::HostPixel P>
struct DotWork {
  double x, y;  // position (read by the effectors)
  double key;   // -1.0 in scan order
  double size, aspect, rotation /*radians*/, opacity;
  P color;
};

// One effector, prepared once per frame. Angles are in radians, aspects clamped to
// [-1, 1], opacities in opacity units, hueShift in turns.
template <AEUtil::HostPixel P>
struct EffectorState {
  bool active;  // enabled and its map layer present
  bool front;   // Center Dot to Front n
  bool enabled;
  std::int32_t mapKind;  // Effect Map popup item
  double ex, ey;         // Position n
  bool pick;
  std::int32_t tiling;  // Tiling popup item
  bool absolute;
  double absSize, absAspect, absRotation, absOpacity;
  double ratioSize, ratioAspect, ratioRotation, ratioOpacity;
  double offsetSize, offsetAspect, offsetRotation, offsetOpacity;
  bool color;
  std::int32_t blendMode;  // blend mode number 1..12
  P blendColor;
  double hueShift;
  std::shared_ptr<BaseEffectMap> map;
  const LayerEffectMap<P>* layerMap;  // `map` when it samples a layer of type P, else null
};

template <AEUtil::HostPixel P>
using EffectorSet = std::array<EffectorState<P>, 3>;

// Blend Mode popup item to blend mode number (separators and unknown items are Normal).
std::int32_t blendModeForItem(std::int32_t item);

// `width`, `height`: the dot layer's size. Makes the map also for an inactive effector.
template <AEUtil::HostPixel P>
EffectorState<P> prepareEffector(const params::EffectorParams& params, std::int32_t width,
                                 std::int32_t height);

template <AEUtil::HostPixel P>
EffectorSet<P> prepareEffectors(const params::ParamBlock& params, std::int32_t width,
                                std::int32_t height);

// One effector's step on a dot; does nothing for an inactive effector.
template <AEUtil::HostPixel P>
void applyEffector(const EffectorState<P>& effector, bool keyOrder, DotWork<P>& dot);

// The effector step for effectors 1, 2, 3 in order; each works on what the last one left.
template <AEUtil::HostPixel P>
void applyEffectors(const EffectorSet<P>& effectors, bool keyOrder, DotWork<P>& dot);

}  // namespace dotscreen::halftone
