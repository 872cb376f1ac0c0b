// The plug-in's frei0r parameters: a preset, the frame rate, then every parameter of the effect
// that holds a value, in the effect's order, by the effect's own names, in frei0r's types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Frei0rApi.h"
#include "ParamSettings.h"
#include "ParamTable.h"

namespace f0r {

// A parameter value as a frei0r host hands it over, in the field of its type.
struct HostValue {
  double number = 0.0;  // F0R_PARAM_BOOL, F0R_PARAM_DOUBLE
  f0r_param_color_t color{0.0f, 0.0f, 0.0f};
  f0r_param_position_t position{0.0, 0.0};
  std::string text;  // F0R_PARAM_STRING
};

// One frei0r parameter and its mapping onto the effect's parameter. Doubles run 0..1, as
// frei0r hosts expect (GStreamer declares them so): a slider's or angle's 0..1 spans its slider
// range, a popup's chooses among its items (separators skipped) in equal steps. Positions are
// fractions of the frame, colours 0..1 a channel, checkboxes on from 0.5.
class PluginParam {
 public:
  enum class Kind {
    Preset,
    FrameRate,
    Checkbox,
    Color,
    Point,
    Slider,
    FloatSlider,
    Angle,
    Popup,
    Layer
  };

  PluginParam(Kind kind, std::string name, std::string explanation,
              const frontend::ParamInfo* effect);

  Kind kind() const noexcept { return kind_; }
  int type() const noexcept;  // F0R_PARAM_*
  const std::string& name() const noexcept { return name_; }
  const std::string& explanation() const noexcept { return explanation_; }
  const frontend::ParamInfo* effect() const noexcept { return effect_; }
  // Popups: the 1-based items a value chooses among, separators left out.
  const std::vector<int>& items() const noexcept { return items_; }
  // The effect values 0 and 1 stand for (sliders, float sliders, angles in degrees).
  double low() const noexcept { return low_; }
  double high() const noexcept { return high_; }

  // The value a new instance holds: the effect's default in the host's terms.
  HostValue defaultValue() const;
  bool same(const HostValue& a, const HostValue& b) const;
  HostValue read(const void* param) const;
  // Writes `value` into the host's record; a string points into `value`, which must live on.
  void write(const HostValue& value, void* param) const;

  // The effect's value for a host value on a frame of width x height (points in its pixels).
  // Throws UserError naming the parameter, the value and the range for a value outside it.
  void apply(const HostValue& value, frontend::ParamSettings& settings, int width,
             int height) const;
  // The frames per second a frame-rate text names ("25", "29.97", "30000/1001"). Throws
  // UserError for anything else.
  static double parseFrameRate(const std::string& text);

 private:
  double fraction(double value) const;  // a slider value as 0..1 of the range
  double mapped(double fraction) const;

  Kind kind_;
  std::string name_;
  std::string explanation_;
  const frontend::ParamInfo* effect_;
  std::vector<int> items_;
  double low_ = 0.0;
  double high_ = 1.0;
};

// The list f0r_get_param_info reports: fixed once the effect is loaded.
class PluginParamList {
 public:
  static constexpr int kPreset = 0;
  static constexpr int kFrameRate = 1;
  static constexpr double kDefaultFrameRate = 30.0;

  explicit PluginParamList(const frontend::ParamTable& table);

  const std::vector<PluginParam>& all() const noexcept { return params_; }
  int size() const noexcept { return static_cast<int>(params_.size()); }
  // Null for an index outside the list.
  const PluginParam* at(int index) const noexcept;

 private:
  std::vector<PluginParam> params_;
};

}  // namespace f0r
