// Every parameter value that rendering reads, in one flat record filled by the descriptors.
#pragma once

#include <cstdint>

#include "PF_Params.h"

namespace dotscreen::params {

// A point value: 16.16 fixed layer pixels, x then y.
struct FixedPoint {
  PF_Fixed x;
  PF_Fixed y;
};

// One effector group's values. Field order is part of the data model: each descriptor copies
// its value to its field's offset.
struct EffectorParams {
  std::uint8_t enable;
  std::int32_t effectMap;
  PF_Fixed angle;
  FixedPoint position;
  std::uint8_t centerDotToFront;
  double size;
  double falloff;
  PF_LayerDef* customMapLayer;
  std::uint8_t fitToLayer;
  std::uint8_t pickSourceColor;
  std::int32_t tiling;
  std::uint8_t absolute;
  double absSize;
  double absAspect;
  PF_Fixed absRotation;
  double absOpacity;
  double ratioSize;
  double ratioAspect;
  double ratioRotation;
  double ratioOpacity;
  double offsetSize;
  double offsetAspect;
  PF_Fixed offsetRotation;
  double offsetOpacity;
  std::uint8_t color;
  std::int32_t blendMode;
  PF_Pixel blendColor;
  PF_Fixed shiftHue;
};

// Cleared to zero before every fill; the frame driver scales its lengths in place, so each
// render owns its block.
struct ParamBlock {
  std::int32_t dotShape;
  PF_Pixel dotColor;
  double dotSize;
  double dotAspect;
  PF_Fixed dotRotation;
  std::int32_t rotationType;
  double dotOpacity;
  std::int32_t distanceBetween;
  double dotDistanceX;
  double dotDistanceY;
  FixedPoint centerPosition;
  std::uint8_t centerDotToFront;
  PF_Fixed globalRotation;
  std::int32_t globalRotationCenter;
  std::int32_t mask;
  PF_LayerDef* maskTargetLayer;
  std::uint8_t invertMask;
  std::uint8_t clearBackground;
  std::int32_t randomInterval;
  std::int32_t randomArray;
  std::int32_t randomSeed;
  double randomSize;
  double randomAspect;
  double randomRotation;
  double randomOpacity;
  double randomDistanceX;
  double randomDistanceY;
  PF_Fixed randomHue;
  double randomSaturation;
  double randomValue;
  EffectorParams effectors[3];
};

}  // namespace dotscreen::params
