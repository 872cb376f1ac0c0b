// MLT's service metadata, in its YAML schema 0.3.
#include "MltMetadata.h"

#include <cmath>
#include <cstdio>

namespace f0r {

namespace {

using Kind = PluginParam::Kind;

// A double-quoted YAML scalar.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

std::string hexColour(const f0r_param_color_t& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255.0)),
                static_cast<int>(std::lround(c.g * 255.0)),
                static_cast<int>(std::lround(c.b * 255.0)));
  return text;
}

std::string parameter(const PluginParam& p) {
  const HostValue d = p.defaultValue();
  std::string out = "  - identifier: " + quoted(p.name()) + "\n    title: " + quoted(p.name()) +
                    "\n    description: " + quoted(p.explanation()) + "\n";
  switch (p.kind()) {
    case Kind::Checkbox:
      out += "    type: boolean\n    default: " + number(d.number) +
             "\n    mutable: yes\n    animation: yes\n    widget: checkbox\n";
      break;
    case Kind::Color:
      out += "    type: color\n    default: " + quoted(hexColour(d.color)) +
             "\n    mutable: yes\n    animation: yes\n    widget: color\n";
      break;
    case Kind::Slider:
    case Kind::FloatSlider:
    case Kind::Angle:
    case Kind::Popup:
      out += "    type: float\n    minimum: 0\n    maximum: 1\n    default: " + number(d.number) +
             "\n    mutable: yes\n    animation: yes\n    widget: spinner\n";
      break;
    case Kind::Layer:
      out += "    type: string\n    values:\n      - self\n      - none\n    default: " +
             quoted(d.text) + "\n    mutable: yes\n    widget: combo\n";
      break;
    default:
      out += "    type: string\n    default: " + quoted(d.text) + "\n    mutable: yes\n";
      break;
  }
  return out;
}

}  // namespace

std::string mltMetadata(const PluginParamList& params, const std::string& version) {
  std::string out =
      "schema_version: 0.3\n"
      "type: filter\n"
      "identifier: frei0r.dotscreen\n"
      "title: Dotscreen\n"
      "version: " +
      quoted(version) +
      "\n"
      "language: en\n"
      "tags:\n  - Video\n"
      "description: " +
      quoted(
          "Halftone dots: a grid of shaped dots in rings around a centre, effectors, maps "
          "and random variation; the same pixels as 'dotscreen render'. Doubles run 0..1 "
          "over each control's range.") +
      "\n"
      "notes: " +
      quoted(
          "Points (centre and effector positions) come through a preset: MLT's frei0r "
          "service sets no position parameters.") +
      "\nparameters:\n";
  for (const PluginParam& p : params.all()) {
    if (p.kind() != Kind::Point) out += parameter(p);
  }
  return out;
}

}  // namespace f0r
