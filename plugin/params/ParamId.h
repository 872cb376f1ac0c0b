// Parameter ids by name: the stable numbers the host saves with a project, given to it as
// disk ids. The registry finds every parameter by its id.
#pragma once

#include <cstdint>

namespace dotscreen::params {

// The global parameters and the group "Randomize", in host order.
enum class ParamId : std::int32_t {
  DotShape = 1,
  DotColor = 2,
  DotSize = 3,
  DotAspect = 4,
  DotRotation = 5,
  RotationType = 6,
  DotOpacity = 7,
  DistanceBetween = 8,
  DotDistanceX = 9,
  DotDistanceY = 10,
  CenterPosition = 11,
  CenterDotToFront = 125,
  GlobalRotation = 12,
  GlobalRotationCenter = 13,
  Mask = 14,
  MaskTargetLayer = 15,
  InvertMask = 16,
  ClearBackground = 17,
  Randomize = 18,
  RandomInterval = 20,
  RandomArray = 132,
  RandomSeed = 21,
  RandomSize = 22,
  RandomAspect = 23,
  RandomRotation = 24,
  RandomOpacity = 25,
  RandomDistanceX = 26,
  RandomDistanceY = 27,
  RandomHue = 32,
  RandomSaturation = 33,
  RandomValue = 34,
  RandomizeEnd = 19,
};

// A parameter of an effector group, named by its id in group 1, in host order.
enum class EffectorParam : std::int32_t {
  Group = 35,
  Enable = 37,
  Position = 41,
  Size = 42,
  Angle = 40,
  Falloff = 43,
  EffectMap = 136,
  CustomMapLayer = 45,
  FitToLayer = 139,
  PickSourceColor = 129,
  Tiling = 133,
  CenterDotToFront = 126,
  Absolute = 46,
  AbsSize = 47,
  AbsAspect = 48,
  AbsRotation = 49,
  AbsOpacity = 50,
  RatioSize = 52,
  RatioAspect = 53,
  RatioRotation = 54,
  RatioOpacity = 55,
  OffsetSize = 57,
  OffsetAspect = 58,
  OffsetRotation = 59,
  OffsetOpacity = 60,
  Color = 61,
  BlendMode = 62,
  BlendColor = 63,
  ShiftHue = 64,
  GroupEnd = 36,
};

inline constexpr int kEffectorGroupCount = 3;

constexpr std::int32_t paramId(ParamId param) { return static_cast<std::int32_t>(param); }

// The id of a parameter in effector group `group` (1, 2 or 3). Groups 2 and 3 repeat group
// 1's ids 30 and 60 higher; the ids from 126 on came with later versions, after the global
// 125, and step by 1 from group to group instead.
constexpr std::int32_t paramId(EffectorParam param, int group) {
  const auto first = static_cast<std::int32_t>(param);
  return first + (group - 1) * (first >= 126 ? 1 : 30);
}

}  // namespace dotscreen::params
