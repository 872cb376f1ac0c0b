// Frei0r parameter records and the mapping of their values onto the effect's.
#include "PluginParams.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ParamValueParser.h"
#include "UserError.h"

namespace f0r {

namespace {

using frontend::ParamInfo;
using Kind = PluginParam::Kind;

// The whole turn a double's 0..1 spans: angles are periodic, so it reaches every direction.
constexpr double kAngleRange = 360.0;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

// 12 significant digits: a fraction written in decimals gives the value it names (0.12 of
// 0..100 is 12, not 12.000000000000002), which the effect then draws exactly as that number.
double rounded(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return std::strtod(text, nullptr);
}

PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(std::lround(v * 65536.0)); }

Kind kindOf(const ParamInfo& p) {
  switch (p.def.param_type) {
    case PF_Param_CHECKBOX: return Kind::Checkbox;
    case PF_Param_COLOR: return Kind::Color;
    case PF_Param_POINT: return Kind::Point;
    case PF_Param_SLIDER: return Kind::Slider;
    case PF_Param_FLOAT_SLIDER: return Kind::FloatSlider;
    case PF_Param_ANGLE: return Kind::Angle;
    case PF_Param_POPUP: return Kind::Popup;
    default: return Kind::Layer;
  }
}

std::string rangeText(double low, double high, const char* unit) {
  return "0..1 spans " + number(low) + ".." + number(high) + unit;
}

std::string explain(const ParamInfo& p, const std::vector<int>& items, double low, double high) {
  const PF_ParamDefUnion& u = p.def.u;
  switch (kindOf(p)) {
    case Kind::Checkbox: return p.name + ": on or off";
    case Kind::Color: return p.name + ": a colour";
    case Kind::Point: return p.name + ": a point, in fractions of the frame (0.5/0.5 the centre)";
    case Kind::Slider: return p.name + ": " + rangeText(low, high, " (whole numbers)");
    case Kind::FloatSlider:
      return p.name + ": " +
             rangeText(low, high,
                       (u.fs_d.display_flags & PF_ValueDisplayFlag_PERCENT) ? " percent" : "");
    case Kind::Angle: return p.name + ": " + rangeText(low, high, " degrees");
    case Kind::Popup: {
      std::string text = p.name + ":";
      const double step = items.size() > 1 ? 1.0 / static_cast<double>(items.size() - 1) : 0.0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? " " : ", ") + number(rounded(static_cast<double>(i) * step)) + " " +
                p.items[static_cast<std::size_t>(items[i] - 1)];
      }
      return text;
    }
    default: return p.name + ": self (the frame itself) or none";
  }
}

[[noreturn]] void outOfRange(const PluginParam& p, const std::string& value,
                             const std::string& accepted) {
  throw frontend::usageError("parameter '" + p.name() + "' = " + value + " is out of range (" +
                             accepted + ")");
}

bool inUnit(double v) { return v >= 0.0 && v <= 1.0; }

}  // namespace

PluginParam::PluginParam(Kind kind, std::string name, std::string explanation,
                         const ParamInfo* effect)
    : kind_(kind), name_(std::move(name)), explanation_(std::move(explanation)), effect_(effect) {
  if (effect == nullptr) return;
  const PF_ParamDefUnion& u = effect->def.u;
  switch (kind) {
    case Kind::Slider:
      low_ = u.sd.slider_min;
      high_ = u.sd.slider_max;
      break;
    case Kind::FloatSlider:
      low_ = u.fs_d.slider_min;
      high_ = u.fs_d.slider_max;
      break;
    case Kind::Angle:
      low_ = 0.0;
      high_ = kAngleRange;
      break;
    case Kind::Popup:
      for (int item = 1; item <= static_cast<int>(effect->items.size()); ++item) {
        if (!effect->isSeparator(item)) items_.push_back(item);
      }
      break;
    default: break;
  }
  if (explanation_.empty()) explanation_ = explain(*effect, items_, low_, high_);
}

int PluginParam::type() const noexcept {
  switch (kind_) {
    case Kind::Checkbox: return F0R_PARAM_BOOL;
    case Kind::Color: return F0R_PARAM_COLOR;
    case Kind::Point: return F0R_PARAM_POSITION;
    case Kind::Slider:
    case Kind::FloatSlider:
    case Kind::Angle:
    case Kind::Popup: return F0R_PARAM_DOUBLE;
    default: return F0R_PARAM_STRING;
  }
}

double PluginParam::fraction(double value) const {
  return high_ == low_ ? 0.0 : (value - low_) / (high_ - low_);
}

double PluginParam::mapped(double f) const { return rounded(low_ + f * (high_ - low_)); }

HostValue PluginParam::defaultValue() const {
  HostValue v;
  if (kind_ == Kind::Preset) return v;
  if (kind_ == Kind::FrameRate) {
    v.text = number(PluginParamList::kDefaultFrameRate);
    return v;
  }
  const PF_ParamDefUnion& u = effect_->def.u;
  switch (kind_) {
    case Kind::Checkbox: v.number = u.bd.dephault != 0 ? 1.0 : 0.0; break;
    case Kind::Color:
      v.color = {u.cd.dephault.red / 255.0f, u.cd.dephault.green / 255.0f,
                 u.cd.dephault.blue / 255.0f};
      break;
    case Kind::Point:
      v.position = {u.td.x_dephault / 65536.0 / 100.0, u.td.y_dephault / 65536.0 / 100.0};
      break;
    case Kind::Slider: v.number = fraction(u.sd.dephault); break;
    case Kind::FloatSlider: v.number = fraction(u.fs_d.dephault); break;
    case Kind::Angle: v.number = fraction(u.ad.dephault / 65536.0); break;
    case Kind::Popup: {
      v.number = 0.0;
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == u.pd.dephault && items_.size() > 1)
          v.number = static_cast<double>(i) / static_cast<double>(items_.size() - 1);
      }
      break;
    }
    default:
      v.text = frontend::defaultLayer(*effect_).kind == pfhost::LayerAssignment::Kind::Input
                   ? "self"
                   : "none";
      break;
  }
  return v;
}

bool PluginParam::same(const HostValue& a, const HostValue& b) const {
  switch (type()) {
    case F0R_PARAM_COLOR:
      return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b;
    case F0R_PARAM_POSITION: return a.position.x == b.position.x && a.position.y == b.position.y;
    case F0R_PARAM_STRING: return a.text == b.text;
    default: return a.number == b.number;
  }
}

HostValue PluginParam::read(const void* param) const {
  HostValue v;
  switch (type()) {
    case F0R_PARAM_COLOR: v.color = *static_cast<const f0r_param_color_t*>(param); break;
    case F0R_PARAM_POSITION: v.position = *static_cast<const f0r_param_position_t*>(param); break;
    case F0R_PARAM_STRING: {
      const char* text = *static_cast<const f0r_param_string*>(param);
      v.text = text != nullptr ? text : "";
      break;
    }
    default: v.number = *static_cast<const double*>(param); break;
  }
  return v;
}

void PluginParam::write(const HostValue& value, void* param) const {
  switch (type()) {
    case F0R_PARAM_COLOR: *static_cast<f0r_param_color_t*>(param) = value.color; break;
    case F0R_PARAM_POSITION: *static_cast<f0r_param_position_t*>(param) = value.position; break;
    // frei0r hands strings out as the plug-in's own, to be copied by the host.
    case F0R_PARAM_STRING:
      *static_cast<f0r_param_string*>(param) = const_cast<char*>(value.text.c_str());
      break;
    default: *static_cast<double*>(param) = value.number; break;
  }
}

void PluginParam::apply(const HostValue& v, frontend::ParamSettings& settings, int width,
                        int height) const {
  const ParamInfo& p = *effect_;
  const auto unit = [&](double x) {
    if (!inUnit(x)) outOfRange(*this, number(x), "0 to 1");
    return x;
  };
  switch (kind_) {
    case Kind::Checkbox: {
      if (!std::isfinite(v.number)) outOfRange(*this, number(v.number), "0 off, 1 on");
      settings.set(p, pfhost::ParamValue::checkbox(v.number >= 0.5));
      break;
    }
    case Kind::Color: {
      const f0r_param_color_t& c = v.color;
      if (!inUnit(c.r) || !inUnit(c.g) || !inUnit(c.b))
        outOfRange(*this, number(c.r) + "/" + number(c.g) + "/" + number(c.b), "0 to 1 a channel");
      const auto channel = [](float x) { return static_cast<A_u_char>(std::lround(x * 255.0)); };
      settings.set(
          p, pfhost::ParamValue::color(PF_Pixel{255, channel(c.r), channel(c.g), channel(c.b)}));
      break;
    }
    case Kind::Point: {
      const f0r_param_position_t& pos = v.position;
      const double x = pos.x * width, y = pos.y * height;
      if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 32767.0 ||
          std::fabs(y) > 32767.0)
        outOfRange(*this, number(pos.x) + "/" + number(pos.y),
                   "a point within 32767 pixels of the frame");
      settings.set(p, pfhost::ParamValue::point(toFixed(x), toFixed(y)));
      break;
    }
    case Kind::Slider:
      settings.set(
          p, pfhost::ParamValue::slider(static_cast<A_long>(std::lround(mapped(unit(v.number))))));
      break;
    case Kind::FloatSlider:
      settings.set(p, pfhost::ParamValue::floatSlider(mapped(unit(v.number))));
      break;
    case Kind::Angle:
      settings.set(p, pfhost::ParamValue::angle(toFixed(mapped(unit(v.number)))));
      break;
    case Kind::Popup: {
      const double steps = static_cast<double>(items_.size() - 1);
      const auto chosen = static_cast<std::size_t>(std::lround(unit(v.number) * steps));
      settings.set(p, pfhost::ParamValue::popup(items_.at(chosen)));
      break;
    }
    case Kind::Layer:
      if (v.text != "self" && v.text != "none")
        outOfRange(*this, "'" + v.text + "'", "self or none");
      settings.setLayer(p, frontend::parseLayer(p, v.text));
      break;
    default: return;
  }
  settings.clearKeyframes(p);
}

double PluginParam::parseFrameRate(const std::string& text) {
  const auto positive = [&](const std::string& part) {
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    if (part.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0)
      throw frontend::usageError("frame rate '" + text +
                                 "' is not a rate (give frames per second: 25, 29.97 or "
                                 "30000/1001)");
    return v;
  };
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return positive(text);
  return positive(text.substr(0, slash)) / positive(text.substr(slash + 1));
}

PluginParamList::PluginParamList(const frontend::ParamTable& table) {
  params_.emplace_back(Kind::Preset, "preset",
                       "a preset or project file saved by dotscreen, applied first; the other "
                       "parameters change it where they differ from their defaults",
                       nullptr);
  params_.emplace_back(Kind::FrameRate, "frame rate",
                       "frames per second of the clip (25, 29.97, 30000/1001): the time of a "
                       "frame, and the frames a preset's keyframes stand at",
                       nullptr);
  for (const ParamInfo& p : table.all()) {
    if (!p.settable()) continue;
    params_.emplace_back(kindOf(p), p.name, "", &p);
  }
}

const PluginParam* PluginParamList::at(int index) const noexcept {
  return index >= 0 && index < size() ? &params_[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace f0r
