// A ParamBlock holding every parameter's default, with points in pixels of a layer size.
#pragma once

#include <cmath>
#include <cstdint>

#include "params/ParamBlock.h"

// Points default to the middle of the layer; layer parameters to no layer (null), so the
// effectors are inactive until a test gives them a map layer.
inline dotscreen::params::ParamBlock defaultParams(std::int32_t width, std::int32_t height) {
  auto half = [](std::int32_t extent) {
    return static_cast<PF_Fixed>(std::lround(extent * 0.5 * 65536.0));
  };
  const dotscreen::params::FixedPoint middle{half(width), half(height)};
  dotscreen::params::ParamBlock p{};
  p.dotShape = 1;
  p.dotColor = PF_Pixel{255, 255, 125, 20};
  p.dotSize = 10.0;
  p.dotAspect = 0.0;
  p.dotRotation = 0;
  p.rotationType = 1;
  p.dotOpacity = 100.0;
  p.distanceBetween = 1;
  p.dotDistanceX = 20.0;
  p.dotDistanceY = 20.0;
  p.centerPosition = middle;
  p.centerDotToFront = 0;
  p.globalRotation = 0;
  p.globalRotationCenter = 1;
  p.mask = 1;
  p.maskTargetLayer = nullptr;
  p.invertMask = 0;
  p.clearBackground = 0;
  p.randomInterval = 0;
  p.randomArray = 0;
  p.randomSeed = 0;
  p.randomSize = p.randomAspect = p.randomRotation = p.randomOpacity = 0.0;
  p.randomDistanceX = p.randomDistanceY = 0.0;
  p.randomHue = 0;
  p.randomSaturation = p.randomValue = 0.0;
  for (dotscreen::params::EffectorParams& e : p.effectors) {
    e = dotscreen::params::EffectorParams{};
    e.enable = 0;
    e.effectMap = 3;
    e.angle = 0;
    e.position = middle;
    e.centerDotToFront = 0;
    e.size = 200.0;
    e.falloff = 100.0;
    e.customMapLayer = nullptr;
    e.fitToLayer = 0;
    e.pickSourceColor = 0;
    e.tiling = 4;
    e.absolute = 0;
    e.absSize = 20.0;
    e.absAspect = 0.0;
    e.absRotation = 0;
    e.absOpacity = 100.0;
    e.ratioSize = e.ratioAspect = e.ratioRotation = e.ratioOpacity = 1.0;
    e.offsetSize = e.offsetAspect = e.offsetOpacity = 0.0;
    e.offsetRotation = 0;
    e.color = 0;
    e.blendMode = 1;
    e.blendColor = PF_Pixel{255, 255, 255, 255};
    e.shiftHue = 0;
  }
  return p;
}
