// The three effector groups: one table of rows, built once per group.
#include <cstddef>

#include "params/ParamBlock.h"
#include "params/ParamId.h"
#include "params/ParamRow.h"
#include "params/ParameterList.h"
#include "params/PopupItems.h"
#include "params/TopicScope.h"

namespace dotscreen::params {

namespace {

using K = ParamKind;

// Names and ids differ per group; the descriptor keeps only a pointer to its name, so the
// three spellings are static texts.
struct EffectorRow {
  const char* names[kEffectorGroupCount];
  EffectorParam param;
  ParamRow row;
};

constexpr bool kPercent = true;
constexpr bool kPlain = false;

constexpr ParamField field(std::size_t offset, std::size_t size) {
  return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
}

const EffectorRow kEffectorRows[] = {
    {{"Enable Effector 1", "Enable Effector 2", "Enable Effector 3"},
     EffectorParam::Enable,
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, enable), sizeof EffectorParams::enable))},
    {{"Position 1", "Position 2", "Position 3"},
     EffectorParam::Position,
     simpleRow(K::Point, field(offsetof(EffectorParams, position), sizeof EffectorParams::position),
               50)},
    {{"Size 1", "Size 2", "Size 3"},
     EffectorParam::Size,
     floatSlider(field(offsetof(EffectorParams, size), sizeof EffectorParams::size), 0, 5000, 0,
                 1000, 1, kPlain, 200)},
    {{"Angle 1", "Angle 2", "Angle 3"},
     EffectorParam::Angle,
     simpleRow(K::Angle, field(offsetof(EffectorParams, angle), sizeof EffectorParams::angle))},
    {{"Falloff 1", "Falloff 2", "Falloff 3"},
     EffectorParam::Falloff,
     floatSlider(field(offsetof(EffectorParams, falloff), sizeof EffectorParams::falloff), 0, 100,
                 0, 100, 1, kPercent, 100)},
    {{"Effect Map 1", "Effect Map 2", "Effect Map 3"},
     EffectorParam::EffectMap,
     popup(field(offsetof(EffectorParams, effectMap), sizeof EffectorParams::effectMap), 6,
           "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror",
           itemNumber(EffectMapKind::Radial))},
    {{"Custom Map Layer 1", "Custom Map Layer 2", "Custom Map Layer 3"},
     EffectorParam::CustomMapLayer,
     simpleRow(
         K::Layer,
         field(offsetof(EffectorParams, customMapLayer), sizeof EffectorParams::customMapLayer),
         PF_LayerDefault_MYSELF)},
    {{"Fit to Layer 1", "Fit to Layer 2", "Fit to Layer 3"},
     EffectorParam::FitToLayer,
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, fitToLayer), sizeof EffectorParams::fitToLayer))},
    {{"Pick Source Color 1", "Pick Source Color 2", "Pick Source Color 3"},
     EffectorParam::PickSourceColor,
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, pickSourceColor),
                                  sizeof EffectorParams::pickSourceColor))},
    {{"Tiling 1", "Tiling 2", "Tiling 3"},
     EffectorParam::Tiling,
     popup(field(offsetof(EffectorParams, tiling), sizeof EffectorParams::tiling), 4,
           "None|Repeat|Mirror|Extend Edge", itemNumber(Tiling::ExtendEdge))},
    {{"Center Dot to Front 1", "Center Dot to Front 2", "Center Dot to Front 3"},
     EffectorParam::CenterDotToFront,
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, centerDotToFront),
                                  sizeof EffectorParams::centerDotToFront))},
    {{"Absolute 1", "Absolute 2", "Absolute 3"},
     EffectorParam::Absolute,
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, absolute), sizeof EffectorParams::absolute))},
    {{"ABS Size 1", "ABS Size 2", "ABS Size 3"},
     EffectorParam::AbsSize,
     floatSlider(field(offsetof(EffectorParams, absSize), sizeof EffectorParams::absSize), 0, 1000,
                 0, 100, 1, kPlain, 20)},
    {{"ABS Aspect 1", "ABS Aspect 2", "ABS Aspect 3"},
     EffectorParam::AbsAspect,
     floatSlider(field(offsetof(EffectorParams, absAspect), sizeof EffectorParams::absAspect), -100,
                 100, -100, 100, 0, kPercent, 0)},
    {{"ABS Rotation 1", "ABS Rotation 2", "ABS Rotation 3"},
     EffectorParam::AbsRotation,
     simpleRow(K::Angle,
               field(offsetof(EffectorParams, absRotation), sizeof EffectorParams::absRotation))},
    {{"ABS Opacity 1", "ABS Opacity 2", "ABS Opacity 3"},
     EffectorParam::AbsOpacity,
     floatSlider(field(offsetof(EffectorParams, absOpacity), sizeof EffectorParams::absOpacity), 0,
                 100, 0, 100, 0, kPercent, 100)},
    {{"Ratio Size 1", "Ratio Size 2", "Ratio Size 3"},
     EffectorParam::RatioSize,
     floatSlider(field(offsetof(EffectorParams, ratioSize), sizeof EffectorParams::ratioSize), 0,
                 100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Aspect 1", "Ratio Aspect 2", "Ratio Aspect 3"},
     EffectorParam::RatioAspect,
     floatSlider(field(offsetof(EffectorParams, ratioAspect), sizeof EffectorParams::ratioAspect),
                 0, 100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Rotation 1", "Ratio Rotation 2", "Ratio Rotation 3"},
     EffectorParam::RatioRotation,
     floatSlider(
         field(offsetof(EffectorParams, ratioRotation), sizeof EffectorParams::ratioRotation), 0,
         100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Opacity 1", "Ratio Opacity 2", "Ratio Opacity 3"},
     EffectorParam::RatioOpacity,
     floatSlider(field(offsetof(EffectorParams, ratioOpacity), sizeof EffectorParams::ratioOpacity),
                 0, 100, 0, 10, 1, kPlain, 1)},
    {{"Offset Size 1", "Offset Size 2", "Offset Size 3"},
     EffectorParam::OffsetSize,
     floatSlider(field(offsetof(EffectorParams, offsetSize), sizeof EffectorParams::offsetSize),
                 -100, 100, -100, 100, 1, kPlain, 0)},
    {{"Offset Aspect 1", "Offset Aspect 2", "Offset Aspect 3"},
     EffectorParam::OffsetAspect,
     floatSlider(field(offsetof(EffectorParams, offsetAspect), sizeof EffectorParams::offsetAspect),
                 -100, 100, -100, 100, 0, kPercent, 0)},
    {{"Offset Rotation 1", "Offset Rotation 2", "Offset Rotation 3"},
     EffectorParam::OffsetRotation,
     simpleRow(K::Angle, field(offsetof(EffectorParams, offsetRotation),
                               sizeof EffectorParams::offsetRotation))},
    {{"Offset Opacity 1", "Offset Opacity 2", "Offset Opacity 3"},
     EffectorParam::OffsetOpacity,
     floatSlider(
         field(offsetof(EffectorParams, offsetOpacity), sizeof EffectorParams::offsetOpacity), -100,
         100, -100, 100, 0, kPercent, 0)},
    {{"Color 1", "Color 2", "Color 3"},
     EffectorParam::Color,
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, color), sizeof EffectorParams::color))},
    {{"Blend Mode 1", "Blend Mode 2", "Blend Mode 3"},
     EffectorParam::BlendMode,
     popup(field(offsetof(EffectorParams, blendMode), sizeof EffectorParams::blendMode), 14,
           "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|Darken|"
           "Lighten|Difference|Exclusion",
           itemNumber(BlendModeItem::Normal))},
    {{"Blend Color 1", "Blend Color 2", "Blend Color 3"},
     EffectorParam::BlendColor,
     color(field(offsetof(EffectorParams, blendColor), sizeof EffectorParams::blendColor),
           {255, 255, 255, 255})},
    {{"Shift Hue 1", "Shift Hue 2", "Shift Hue 3"},
     EffectorParam::ShiftHue,
     simpleRow(K::Angle,
               field(offsetof(EffectorParams, shiftHue), sizeof EffectorParams::shiftHue))},
};

constexpr const char* kGroupNames[kEffectorGroupCount] = {"Effector1", "Effector2", "Effector3"};

}  // namespace

void addEffectorGroup(int n) {
  const int g = n - 1;
  const std::uint32_t base = static_cast<std::uint32_t>(
      offsetof(ParamBlock, effectors) + static_cast<std::size_t>(g) * sizeof(EffectorParams));
  PF_ParamDef groupTemplate{};
  groupTemplate.flags = PF_ParamFlag_START_COLLAPSED;
  TopicScope group(paramId(EffectorParam::Group, n), paramId(EffectorParam::GroupEnd, n),
                   kGroupNames[g], &groupTemplate);
  for (const EffectorRow& e : kEffectorRows) {
    addParamRow(e.row, paramId(e.param, n), e.names[g], base);
  }
}

}  // namespace dotscreen::params
