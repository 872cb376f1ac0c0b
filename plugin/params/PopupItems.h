// The items of the effect's popups by name. Each enum carries the numbers the host gives the
// items, 1 for the first, counting separators ("(-") like any other item; ParamBlock keeps the
// number as it came, so a value may lie outside the enum.
#pragma once

#include <cstdint>

namespace dotscreen::params {

// "Rotation Type": "Normal|Look At Center|Fix Dot Angle".
enum class RotationType : std::int32_t { Normal = 1, LookAtCenter, FixDotAngle };

// "Distance Between": "Dots|Centers".
enum class DistanceBetween : std::int32_t { Dots = 1, Centers };

// "Global Rotation Center": "Center|FX1|FX2|FX3", the grid centre or an effector's position.
enum class GlobalRotationCenter : std::int32_t { Center = 1, FX1, FX2, FX3 };

// "Mask": "Normal|None|Layer".
enum class MaskMode : std::int32_t { Normal = 1, None, Layer };

// "Effect Map n": "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror".
enum class EffectMapKind : std::int32_t {
  UseCustomMap = 1,
  Separator,
  Radial,
  RadialMirror,
  Linear,
  LinearMirror
};

// "Tiling n": "None|Repeat|Mirror|Extend Edge".
enum class Tiling : std::int32_t { None = 1, Repeat, Mirror, ExtendEdge };

// "Blend Mode n": "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|
// Darken|Lighten|Difference|Exclusion". The separators make these numbers differ from the
// blend modes' own.
enum class BlendModeItem : std::int32_t {
  Normal = 1,
  Separator1,
  Add,
  Substract,
  Multiply,
  Screen,
  Overlay,
  HardLight,
  SoftLight,
  Separator2,
  Darken,
  Lighten,
  Difference,
  Exclusion
};

// The number of a popup item, as the parameter list and ParamBlock hold it.
template <class Item>
constexpr std::int32_t itemNumber(Item item) {
  return static_cast<std::int32_t>(item);
}

}  // namespace dotscreen::params
