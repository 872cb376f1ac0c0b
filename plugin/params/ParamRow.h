// One row of the parameter list: everything needed to construct one descriptor.
#pragma once

#include <cstdint>

#include "PF_Params.h"

namespace dotscreen::params {

enum class ParamKind {
  Slider,
  FloatSlider,
  Angle,
  Color,
  Checkbox,
  Popup,
  Point,
  Layer,
  Topic,
  EndTopic
};

// The three flag templates of the list; every other field of a template is zero.
enum class ParamTemplate {
  Common,       // groups start collapsed
  Supervise,    // changing the value sends PF_Cmd_USER_CHANGED_PARAM
  CannotInterp  // keyframes hold their value
};

// Position and width of the value's field, in ParamBlock or in EffectorParams.
struct ParamField {
  std::uint32_t offset;
  std::uint32_t size;
};

// The list's rows, in host order, give class, field, values and default; name and id are
// passed separately so that one effector row serves all three groups. Numbers are whole and
// exact in every type they are narrowed to.
struct ParamRow {
  ParamKind kind;
  ParamTemplate templ;
  ParamField field;
  double validMin, validMax, sliderMin, sliderMax;
  double dflt;  // slider, float slider, angle (degrees), checkbox, popup item, layer default
  std::int16_t precision;
  std::int16_t displayFlags;
  std::int16_t numChoices;
  const char* items;
  PF_Pixel color;
};

constexpr ParamRow intSlider(ParamField f, double validMin, double validMax, double sliderMin,
                             double sliderMax, double dflt, ParamTemplate t) {
  return {ParamKind::Slider, t, f, validMin, validMax, sliderMin, sliderMax, dflt, 0, 0, 0,
          nullptr,           {}};
}

constexpr ParamRow floatSlider(ParamField f, double validMin, double validMax, double sliderMin,
                               double sliderMax, std::int16_t decimals, bool percent, double dflt) {
  return {ParamKind::FloatSlider,
          ParamTemplate::Common,
          f,
          validMin,
          validMax,
          sliderMin,
          sliderMax,
          dflt,
          decimals,
          static_cast<std::int16_t>(percent ? PF_ValueDisplayFlag_PERCENT : 0),
          0,
          nullptr,
          {}};
}

constexpr ParamRow simpleRow(ParamKind kind, ParamField f, double dflt = 0,
                             ParamTemplate t = ParamTemplate::Common) {
  return {kind, t, f, 0, 0, 0, 0, dflt, 0, 0, 0, nullptr, {}};
}

constexpr ParamRow popup(ParamField f, std::int16_t numChoices, const char* items, double dflt,
                         ParamTemplate t = ParamTemplate::Common) {
  return {ParamKind::Popup, t, f, 0, 0, 0, 0, dflt, 0, 0, numChoices, items, {}};
}

constexpr ParamRow color(ParamField f, PF_Pixel dflt) {
  return {ParamKind::Color, ParamTemplate::Common, f, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, dflt};
}

// Constructs the row's descriptor with its field moved by `baseOffset` and adds it to the
// registry under `id`.
void addParamRow(const ParamRow& row, std::int32_t id, const char* name,
                 std::uint32_t baseOffset = 0);

}  // namespace dotscreen::params
