// Parsing and formatting of parameter values by kind.
#include "ParamValueParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "UserError.h"

namespace frontend {

namespace {

// Fixed 16.16 values hold magnitudes below 32768.
constexpr double kFixedLimit = 32767.0;

PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(std::lround(v * 65536.0)); }

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string number(double v) {
  // Whole numbers in plain digits: "1000", not "1e+03".
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", v == 0.0 ? 0.0 : v);
    return whole;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  // Shortest text that reads back to the same double.
  for (int digits = 1; digits <= 17; ++digits) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, v);
    if (std::strtod(shorter, nullptr) == v) return shorter;
  }
  return text;
}

bool parseDouble(const std::string& text, double& out) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), out);
  return err == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

bool parseInt(const std::string& text, std::int32_t& out) {
  const std::string t = trim(text);
  const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), out);
  return !t.empty() && err == std::errc() && end == t.data() + t.size();
}

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

[[noreturn]] void refuse(const ParamInfo& p, const std::string& text, const std::string& why) {
  throw usageError("bad value '" + text + "' for '" + p.name + "': " + why +
                   " (accepted: " + acceptedValues(p) + ")");
}

// One coordinate of a point: pixels, or "N%" of the layer's side `side` (0 when unknown).
bool parseCoordinate(const ParamInfo& p, const std::string& text, const std::string& part, int side,
                     double& pixels) {
  std::string t = trim(part);
  if (!t.ends_with('%')) return parseDouble(t, pixels);
  t.pop_back();
  double percent = 0.0;
  if (!parseDouble(t, percent)) return false;
  if (side <= 0) refuse(p, text, "a point in percent needs the layer's size, unknown here");
  pixels = percent / 100.0 * side;
  return true;
}

bool isPercent(const ParamInfo& p) {
  return (p.def.u.fs_d.display_flags & PF_ValueDisplayFlag_PERCENT) != 0;
}

bool outsideFixedLimit(PF_Fixed v) { return std::fabs(v / 65536.0) > kFixedLimit; }

// The range checks, one set for every source of values: `text` is the value as its source
// gave it, for the message.
const pfhost::ParamValue& checked(const ParamInfo& p, const pfhost::ParamValue& v,
                                  const std::string& text) {
  const PF_ParamDefUnion& u = p.def.u;
  switch (p.def.param_type) {
    case PF_Param_SLIDER:
      if (v.integer < u.sd.valid_min || v.integer > u.sd.valid_max) refuse(p, text, "out of range");
      break;
    case PF_Param_FLOAT_SLIDER:
      if (!(v.real >= u.fs_d.valid_min && v.real <= u.fs_d.valid_max))
        refuse(p, text, "out of range");
      break;
    case PF_Param_ANGLE:
      if (outsideFixedLimit(v.x)) refuse(p, text, "out of range");
      break;
    case PF_Param_POINT:
      if (outsideFixedLimit(v.x) || outsideFixedLimit(v.y)) refuse(p, text, "out of range");
      break;
    case PF_Param_CHECKBOX:
      if (v.integer != 0 && v.integer != 1) refuse(p, text, "not a checkbox state");
      break;
    case PF_Param_POPUP:
      // Every item counts, separators too: the host holds their numbers (a stored default may
      // name one) and the effect gives them a meaning, so they are accepted as numbers.
      if (v.integer < 1 || v.integer > static_cast<std::int32_t>(p.items.size()))
        refuse(p, text, "no such item");
      break;
    default: break;
  }
  return v;
}

}  // namespace

std::string acceptedValues(const ParamInfo& p) {
  const PF_ParamDefUnion& u = p.def.u;
  switch (p.def.param_type) {
    case PF_Param_SLIDER:
      return "a whole number from " + std::to_string(u.sd.valid_min) + " to " +
             std::to_string(u.sd.valid_max);
    case PF_Param_FLOAT_SLIDER:
      return "a number from " + number(u.fs_d.valid_min) + " to " + number(u.fs_d.valid_max) +
             (isPercent(p) ? " (percent)" : "");
    case PF_Param_ANGLE: return "an angle in degrees, -32767 to 32767";
    case PF_Param_CHECKBOX: return "on, off, true, false, 1 or 0";
    case PF_Param_COLOR: return "#RRGGBB or R,G,B with 0 to 255 each";
    case PF_Param_POINT: return "X,Y in layer pixels, or in percent of the layer (50%,25%)";
    case PF_Param_LAYER:
      return "self, none, an image file, solid:WxH, a sequence pattern, a video, or sep:c, sep:m, "
             "sep:y, sep:k, luma (each also after inv: and sqrt:)";
    case PF_Param_POPUP: {
      std::string list = "one of ";
      bool first = true;
      for (std::size_t i = 0; i < p.items.size(); ++i) {
        if (p.isSeparator(static_cast<int>(i + 1))) continue;
        list += (first ? "" : ", ") + p.items[i];
        first = false;
      }
      return list + ", or its item number 1 to " + std::to_string(p.items.size());
    }
    default: return "nothing: it takes no value";
  }
}

void checkParamValue(const ParamInfo& p, const pfhost::ParamValue& value) {
  checked(p, value, formatParamValue(p, value));
}

std::optional<PF_Pixel> parseColorText(const std::string& text) {
  const std::string t = trim(text);
  std::int32_t rgb[3] = {};
  if (t.size() == 7 && t[0] == '#') {
    for (int c = 0; c < 3; ++c) {
      const auto [end, err] =
          std::from_chars(t.data() + 1 + 2 * c, t.data() + 3 + 2 * c, rgb[c], 16);
      if (err != std::errc() || end != t.data() + 3 + 2 * c) return std::nullopt;
    }
  } else {
    const auto parts = splitCommas(t);
    if (parts.size() != 3) return std::nullopt;
    for (int c = 0; c < 3; ++c) {
      if (!parseInt(parts[static_cast<std::size_t>(c)], rgb[c]) || rgb[c] < 0 || rgb[c] > 255)
        return std::nullopt;
    }
  }
  return PF_Pixel{255, static_cast<A_u_char>(rgb[0]), static_cast<A_u_char>(rgb[1]),
                  static_cast<A_u_char>(rgb[2])};
}

pfhost::ParamValue parseParamValue(const ParamInfo& p, const std::string& text,
                                   const LayerSize& layer) {
  switch (p.def.param_type) {
    case PF_Param_SLIDER: {
      std::int32_t v = 0;
      if (!parseInt(text, v)) refuse(p, text, "not a whole number");
      return checked(p, pfhost::ParamValue::slider(v), text);
    }
    case PF_Param_FLOAT_SLIDER: {
      std::string t = trim(text);
      if (isPercent(p) && t.ends_with('%')) t.pop_back();
      double v = 0.0;
      if (!parseDouble(t, v)) refuse(p, text, "not a number");
      return checked(p, pfhost::ParamValue::floatSlider(v), text);
    }
    case PF_Param_ANGLE: {
      double v = 0.0;
      if (!parseDouble(text, v)) refuse(p, text, "not a number");
      if (std::fabs(v) > kFixedLimit) refuse(p, text, "out of range");
      return checked(p, pfhost::ParamValue::angle(toFixed(v)), text);
    }
    case PF_Param_CHECKBOX: {
      const std::string t = lower(trim(text));
      if (t == "on" || t == "true" || t == "1") return pfhost::ParamValue::checkbox(true);
      if (t == "off" || t == "false" || t == "0") return pfhost::ParamValue::checkbox(false);
      refuse(p, text, "not a checkbox state");
    }
    case PF_Param_POPUP: {
      std::int32_t item = 0;
      const auto count = static_cast<std::int32_t>(p.items.size());
      if (parseInt(text, item)) return checked(p, pfhost::ParamValue::popup(item), text);
      const std::string t = lower(trim(text));
      for (std::int32_t i = 1; i <= count; ++i) {
        if (!p.isSeparator(i) && lower(p.items[static_cast<std::size_t>(i - 1)]) == t)
          return pfhost::ParamValue::popup(i);
      }
      refuse(p, text, "no such item");
    }
    case PF_Param_COLOR: {
      const std::optional<PF_Pixel> color = parseColorText(text);
      if (!color) refuse(p, text, "bad colour");
      return pfhost::ParamValue::color(*color);
    }
    case PF_Param_POINT: {
      const auto parts = splitCommas(text);
      double x = 0.0, y = 0.0;
      if (parts.size() != 2 || !parseCoordinate(p, text, parts[0], layer.width, x) ||
          !parseCoordinate(p, text, parts[1], layer.height, y)) {
        refuse(p, text, "not a point");
      }
      if (std::fabs(x) > kFixedLimit || std::fabs(y) > kFixedLimit) {
        refuse(p, text, "out of range");
      }
      return checked(p, pfhost::ParamValue::point(toFixed(x), toFixed(y)), text);
    }
    default: refuse(p, text, "the parameter takes no value");
  }
}

pfhost::LayerAssignment parseLayer(const ParamInfo& p, const std::string& text) {
  const std::string t = trim(text);
  if (lower(t) == "self") return {pfhost::LayerAssignment::Kind::Input, {}};
  if (lower(t) == "none") return {pfhost::LayerAssignment::Kind::None, {}};
  if (t.empty()) refuse(p, text, "no layer given");
  return {pfhost::LayerAssignment::Kind::File, t};
}

double shortestFixed(PF_Fixed v) {
  const double exact = v / 65536.0;
  for (int digits = 0; digits < 6; ++digits) {
    const double scale = std::pow(10.0, digits);
    const double shorter = std::round(exact * scale) / scale;
    if (toFixed(shorter) == v) return shorter;
  }
  // Six decimals always round back: they are off by at most 5e-7, 0.033 of a 16.16 step.
  return std::round(exact * 1e6) / 1e6;
}

std::string formatParamValue(const ParamInfo& p, const pfhost::ParamValue& v) {
  switch (v.type) {
    case PF_Param_CHECKBOX: return v.integer != 0 ? "on" : "off";
    case PF_Param_POPUP:
      // A separator's text names no item: its number is written, which reads back.
      if (v.integer >= 1 && v.integer <= static_cast<int>(p.items.size()) &&
          !p.isSeparator(v.integer))
        return p.items[static_cast<std::size_t>(v.integer - 1)];
      return std::to_string(v.integer);
    case PF_Param_FLOAT_SLIDER: return number(v.real);
    case PF_Param_ANGLE: return number(shortestFixed(v.x));
    case PF_Param_POINT: return number(shortestFixed(v.x)) + "," + number(shortestFixed(v.y));
    case PF_Param_COLOR: {
      char text[8];
      std::snprintf(text, sizeof text, "#%02X%02X%02X", v.pixel.red, v.pixel.green, v.pixel.blue);
      return text;
    }
    default: return std::to_string(v.integer);
  }
}

std::string formatPercentPoint(const pfhost::ParamValue& v, const LayerSize& layer) {
  const auto percent = [](PF_Fixed fixed, int side) {
    const double exact = fixed / 65536.0 / side * 100.0;
    for (int digits = 1; digits <= 17; ++digits) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*g", digits, exact);
      if (toFixed(std::strtod(text, nullptr) / 100.0 * side) == fixed) return std::string(text);
    }
    return number(exact);
  };
  return percent(v.x, layer.width) + "%," + percent(v.y, layer.height) + "%";
}

std::string formatLayer(const pfhost::LayerAssignment& layer) {
  switch (layer.kind) {
    case pfhost::LayerAssignment::Kind::Input: return "self";
    case pfhost::LayerAssignment::Kind::None: return "none";
    case pfhost::LayerAssignment::Kind::File: break;
  }
  return layer.path;
}

pfhost::ParamValue defaultParamValue(const ParamInfo& p, int layerWidth, int layerHeight) {
  const PF_ParamDefUnion& u = p.def.u;
  switch (p.def.param_type) {
    case PF_Param_SLIDER: return pfhost::ParamValue::slider(u.sd.dephault);
    case PF_Param_FLOAT_SLIDER: return pfhost::ParamValue::floatSlider(u.fs_d.dephault);
    case PF_Param_ANGLE: return pfhost::ParamValue::angle(u.ad.dephault);
    case PF_Param_CHECKBOX: return pfhost::ParamValue::checkbox(u.bd.dephault != 0);
    case PF_Param_POPUP: return pfhost::ParamValue::popup(u.pd.dephault);
    case PF_Param_COLOR: return pfhost::ParamValue::color(u.cd.dephault);
    case PF_Param_POINT:
      return pfhost::ParamValue::point(toFixed(u.td.x_dephault / 65536.0 / 100.0 * layerWidth),
                                       toFixed(u.td.y_dephault / 65536.0 / 100.0 * layerHeight));
    default: break;
  }
  throw usageError("'" + p.name + "' takes no value");
}

pfhost::LayerAssignment defaultLayer(const ParamInfo& p) {
  return {p.def.u.ld.dephault == PF_LayerDefault_MYSELF ? pfhost::LayerAssignment::Kind::Input
                                                        : pfhost::LayerAssignment::Kind::None,
          {}};
}

}  // namespace frontend
