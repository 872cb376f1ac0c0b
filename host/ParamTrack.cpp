// Parameter values over time: keyframes, linear or held.
#include "ParamTrack.h"

#include <cmath>
#include <cstdio>

#include "HostError.h"

namespace pfhost {

namespace {

const char* kindName(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "slider";
    case PF_Param_FIX_SLIDER: return "fixed slider";
    case PF_Param_ANGLE: return "angle";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "colour";
    case PF_Param_POINT: return "point";
    case PF_Param_POPUP: return "popup";
    case PF_Param_FLOAT_SLIDER: return "float slider";
    case PF_Param_GROUP_START: return "group start";
    case PF_Param_GROUP_END: return "group end";
    default: return "unknown kind";
  }
}

// Integer kinds interpolate in double and round to nearest, half away from zero.
template <class T>
T lerpRounded(T a, T b, double t) {
  return static_cast<T>(std::llround(a + (static_cast<double>(b) - a) * t));
}

std::string frameText(double frame) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", frame);
  return text;
}

}  // namespace

bool ParamValue::operator==(const ParamValue& o) const noexcept {
  return type == o.type && integer == o.integer && real == o.real && x == o.x && y == o.y &&
         pixel.alpha == o.pixel.alpha && pixel.red == o.pixel.red && pixel.green == o.pixel.green &&
         pixel.blue == o.pixel.blue;
}

ParamValue ParamValue::of(PF_ParamType type, const PF_ParamDefUnion& u) {
  switch (type) {
    case PF_Param_SLIDER: return slider(u.sd.value);
    case PF_Param_POPUP: return popup(u.pd.value);
    case PF_Param_CHECKBOX: return checkbox(u.bd.value != 0);
    case PF_Param_FLOAT_SLIDER: return floatSlider(u.fs_d.value);
    case PF_Param_ANGLE: return angle(u.ad.value);
    case PF_Param_POINT: return point(u.td.x_value, u.td.y_value);
    default: return color(u.cd.value);
  }
}

ParamValue ParamValue::slider(A_long value) {
  ParamValue v;
  v.type = PF_Param_SLIDER;
  v.integer = value;
  return v;
}
ParamValue ParamValue::popup(A_long item) {
  ParamValue v;
  v.type = PF_Param_POPUP;
  v.integer = item;
  return v;
}
ParamValue ParamValue::checkbox(bool on) {
  ParamValue v;
  v.type = PF_Param_CHECKBOX;
  v.integer = on ? 1 : 0;
  return v;
}
ParamValue ParamValue::floatSlider(PF_FpLong value) {
  ParamValue v;
  v.type = PF_Param_FLOAT_SLIDER;
  v.real = value;
  return v;
}
ParamValue ParamValue::angle(PF_Fixed degrees) {
  ParamValue v;
  v.type = PF_Param_ANGLE;
  v.x = degrees;
  return v;
}
ParamValue ParamValue::point(PF_Fixed px, PF_Fixed py) {
  ParamValue v;
  v.type = PF_Param_POINT;
  v.x = px;
  v.y = py;
  return v;
}
ParamValue ParamValue::color(PF_Pixel value) {
  ParamValue v;
  v.type = PF_Param_COLOR;
  v.pixel = value;
  return v;
}

ParamTrack::ParamTrack(const PF_ParamDef& definition, A_long position)
    : def(definition), index(position) {}

bool ParamTrack::interpolates() const noexcept {
  if (def.flags & PF_ParamFlag_CANNOT_INTERP) return false;
  switch (def.param_type) {
    case PF_Param_SLIDER:
    case PF_Param_FLOAT_SLIDER:
    case PF_Param_ANGLE:
    case PF_Param_POINT:
    case PF_Param_COLOR: return true;
    default: return false;
  }
}

std::string ParamTrack::label() const {
  return "parameter " + std::to_string(index) + " \"" + std::string(def.name) + "\"";
}

void ParamTrack::check(const ParamValue& value) const {
  if (value.type != def.param_type)
    throw HostError("cannot set " + label() + ": it is a " + kindName(def.param_type) +
                    ", the value is a " + kindName(value.type) + " value");
}

void ParamTrack::store(const ParamValue& value, PF_ParamDefUnion& u) const {
  switch (value.type) {
    case PF_Param_SLIDER: u.sd.value = value.integer; break;
    case PF_Param_POPUP: u.pd.value = value.integer; break;
    case PF_Param_CHECKBOX: u.bd.value = value.integer; break;
    case PF_Param_FLOAT_SLIDER: u.fs_d.value = value.real; break;
    case PF_Param_ANGLE: u.ad.value = value.x; break;
    case PF_Param_POINT:
      u.td.x_value = value.x;
      u.td.y_value = value.y;
      break;
    case PF_Param_COLOR: u.cd.value = value.pixel; break;
    default: break;
  }
}

void ParamTrack::setValue(const ParamValue& value) {
  check(value);
  clearKeyframes();
  store(value, def.u);
}

// A keyframe holds the whole union, so ranges and defaults travel with the value.
void ParamTrack::setKeyframe(double frame, const ParamValue& value,
                             std::optional<Interpolation> interpolation) {
  check(value);
  if (!std::isfinite(frame))
    throw HostError("cannot key " + label() + " at a time that is not a number");
  if (def.flags & PF_ParamFlag_CANNOT_TIME_VARY)
    throw HostError("cannot key " + label() + ": it cannot vary over time (set its value instead)");
  PF_ParamDefUnion u = def.u;
  store(value, u);
  keys.insert_or_assign(frame, u);
  if (interpolation == Interpolation::Hold)
    holds.insert(frame);
  else if (interpolation == Interpolation::Linear)
    holds.erase(frame);
}

bool ParamTrack::removeKeyframe(double frame) {
  const auto at = keys.find(frame);
  if (at == keys.end()) return false;
  if (keys.size() == 1) def.u = at->second;
  keys.erase(at);
  holds.erase(frame);
  return true;
}

void ParamTrack::setInterpolation(double frame, Interpolation interpolation) {
  if (keys.count(frame) == 0)
    throw HostError("cannot change the interpolation of " + label() + " at frame " +
                    frameText(frame) + ": it has no keyframe there");
  if (interpolation == Interpolation::Hold)
    holds.insert(frame);
  else
    holds.erase(frame);
}

std::optional<double> ParamTrack::previousKeyframe(double frame) const {
  const auto at = keys.lower_bound(frame);
  if (at == keys.begin()) return std::nullopt;
  return std::prev(at)->first;
}

std::optional<double> ParamTrack::nextKeyframe(double frame) const {
  const auto at = keys.upper_bound(frame);
  if (at == keys.end()) return std::nullopt;
  return at->first;
}

void ParamTrack::takeValue(const PF_ParamDefUnion& u, double frame) {
  if (keys.empty())
    def.u = u;
  else
    keys.insert_or_assign(frame, u);
}

PF_ParamDefUnion ParamTrack::blend(const PF_ParamDefUnion& a, const PF_ParamDefUnion& b,
                                   double t) const {
  PF_ParamDefUnion out = a;
  switch (def.param_type) {
    case PF_Param_SLIDER: out.sd.value = lerpRounded(a.sd.value, b.sd.value, t); break;
    case PF_Param_FLOAT_SLIDER:
      out.fs_d.value = a.fs_d.value + (b.fs_d.value - a.fs_d.value) * t;
      break;
    case PF_Param_ANGLE: out.ad.value = lerpRounded(a.ad.value, b.ad.value, t); break;
    case PF_Param_POINT:
      out.td.x_value = lerpRounded(a.td.x_value, b.td.x_value, t);
      out.td.y_value = lerpRounded(a.td.y_value, b.td.y_value, t);
      break;
    case PF_Param_COLOR:
      out.cd.value.alpha = lerpRounded(a.cd.value.alpha, b.cd.value.alpha, t);
      out.cd.value.red = lerpRounded(a.cd.value.red, b.cd.value.red, t);
      out.cd.value.green = lerpRounded(a.cd.value.green, b.cd.value.green, t);
      out.cd.value.blue = lerpRounded(a.cd.value.blue, b.cd.value.blue, t);
      break;
    default: break;
  }
  return out;
}

PF_ParamDef ParamTrack::valueAt(double frame) const {
  PF_ParamDef out = def;
  if (keys.empty()) return out;
  // The keyframe after `frame`; the one before it (if any) is its predecessor.
  const auto after = keys.upper_bound(frame);
  if (after == keys.begin()) {
    out.u = after->second;
  } else if (after == keys.end()) {
    out.u = std::prev(after)->second;
  } else {
    const auto before = std::prev(after);
    if (!interpolates() || before->first == frame || holds.count(before->first) != 0) {
      out.u = before->second;
    } else {
      const double t = (frame - before->first) / (after->first - before->first);
      out.u = blend(before->second, after->second, t);
    }
  }
  return out;
}

}  // namespace pfhost
