// One parameter of an effect instance: its definition, value and keyframes over time.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "PF_Params.h"

namespace pfhost {

// A value for one kind of parameter, made by the factory of its kind.
struct ParamValue {
  PF_ParamType type = PF_Param_RESERVED;
  A_long integer = 0;     // slider, popup (1-based), checkbox (0 or 1)
  PF_FpLong real = 0.0;   // float slider
  PF_Fixed x = 0, y = 0;  // angle (degrees, 16.16) in x; point (layer pixels, 16.16)
  PF_Pixel pixel{};       // colour

  static ParamValue slider(A_long value);
  static ParamValue popup(A_long item);
  static ParamValue checkbox(bool on);
  static ParamValue floatSlider(PF_FpLong value);
  static ParamValue angle(PF_Fixed degrees);
  static ParamValue point(PF_Fixed x, PF_Fixed y);
  static ParamValue color(PF_Pixel value);
  // The value a definition of one of those kinds holds (`u` of that type); other types read
  // as colours.
  static ParamValue of(PF_ParamType type, const PF_ParamDefUnion& u);
  static ParamValue of(const PF_ParamDef& def) { return of(def.param_type, def.u); }

  // Same kind and same fields (PF_Pixel, a C record, has no comparison of its own).
  bool operator==(const ParamValue& other) const noexcept;
};

// How a keyframe leads to the next one: a linear ramp, or its own value held until the next.
enum class Interpolation { Linear, Hold };

// Without keyframes the value is constant. With keyframes, a time before the first or after
// the last takes that keyframe's value; in between, sliders, float sliders, angles, points
// and colours interpolate linearly (integers rounded to nearest) from a Linear keyframe, while
// a Hold keyframe, popups, checkboxes and parameters flagged PF_ParamFlag_CANNOT_INTERP hold
// the earlier keyframe's value.
class ParamTrack {
 public:
  ParamTrack(const PF_ParamDef& definition, A_long index);

  const PF_ParamDef& definition() const noexcept { return def; }
  bool interpolates() const noexcept;

  // Throw HostError when the value's kind is not the parameter's, the time is not finite, or
  // the parameter is flagged PF_ParamFlag_CANNOT_TIME_VARY (keyframes only).
  void setValue(const ParamValue& value);
  // Without `interpolation` a keyframe already at `frame` keeps its own; a new one is Linear.
  void setKeyframe(double frame, const ParamValue& value,
                   std::optional<Interpolation> interpolation = std::nullopt);
  // Returns whether there was a keyframe at `frame`. The last one removed leaves its value as
  // the constant value.
  bool removeKeyframe(double frame);
  void clearKeyframes() noexcept {
    keys.clear();
    holds.clear();
  }
  // Throws HostError when there is no keyframe at `frame`.
  void setInterpolation(double frame, Interpolation interpolation);
  Interpolation interpolationAt(double keyFrame) const noexcept {
    return holds.count(keyFrame) != 0 ? Interpolation::Hold : Interpolation::Linear;
  }
  // The nearest keyframe strictly before or after `frame`, if any.
  std::optional<double> previousKeyframe(double frame) const;
  std::optional<double> nextKeyframe(double frame) const;
  // Takes the value an effect handed back in a definition: a keyframe at `frame` when the
  // parameter is keyframed, else its constant value.
  void takeValue(const PF_ParamDefUnion& u, double frame);
  std::size_t keyframeCount() const noexcept { return keys.size(); }
  // Keyframes by frame; each holds the whole value union of its time.
  const std::map<double, PF_ParamDefUnion>& keyframes() const noexcept { return keys; }

  // The definition with the value at `frame` (in frames, fractions allowed).
  PF_ParamDef valueAt(double frame) const;

  PF_ParamUIFlags uiFlags() const noexcept { return def.ui_flags; }
  void setUiFlags(PF_ParamUIFlags flags) noexcept { def.ui_flags = flags; }

 private:
  void check(const ParamValue& value) const;
  void store(const ParamValue& value, PF_ParamDefUnion& u) const;
  PF_ParamDefUnion blend(const PF_ParamDefUnion& a, const PF_ParamDefUnion& b, double t) const;
  std::string label() const;

  PF_ParamDef def;
  A_long index;
  std::map<double, PF_ParamDefUnion> keys;
  std::set<double> holds;  // the keyframes that hold their value until the next
};

}  // namespace pfhost
