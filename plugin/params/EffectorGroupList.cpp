// The three effector groups: one table of rows, built once per group.
#include <cstddef>

#include "params/ParamBlock.h"
#include "params/ParamRow.h"
#include "params/ParameterList.h"
#include "params/TopicScope.h"

namespace {

using K = ParamKind;

// Names and ids differ per group; the descriptor keeps only a pointer to its name, so the
// three spellings are static texts.
struct EffectorRow {
  const char* names[3];
  std::int32_t ids[3];
  ParamRow row;
};

constexpr bool kPercent = true;
constexpr bool kPlain = false;

constexpr ParamField field(std::size_t offset, std::size_t size) {
  return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
}

const EffectorRow kEffectorRows[] = {
    {{"Enable Effector 1", "Enable Effector 2", "Enable Effector 3"}, {37, 67, 97},
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, enable), sizeof EffectorParams::enable))},
    {{"Position 1", "Position 2", "Position 3"}, {41, 71, 101},
     simpleRow(K::Point,
               field(offsetof(EffectorParams, position), sizeof EffectorParams::position), 50)},
    {{"Size 1", "Size 2", "Size 3"}, {42, 72, 102},
     floatSlider(field(offsetof(EffectorParams, size), sizeof EffectorParams::size), 0, 5000, 0,
                 1000, 1, kPlain, 200)},
    {{"Angle 1", "Angle 2", "Angle 3"}, {40, 70, 100},
     simpleRow(K::Angle, field(offsetof(EffectorParams, angle), sizeof EffectorParams::angle))},
    {{"Falloff 1", "Falloff 2", "Falloff 3"}, {43, 73, 103},
     floatSlider(field(offsetof(EffectorParams, falloff), sizeof EffectorParams::falloff), 0,
                 100, 0, 100, 1, kPercent, 100)},
    {{"Effect Map 1", "Effect Map 2", "Effect Map 3"}, {136, 137, 138},
     popup(field(offsetof(EffectorParams, effectMap), sizeof EffectorParams::effectMap), 6,
           "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror", 3)},
    {{"Custom Map Layer 1", "Custom Map Layer 2", "Custom Map Layer 3"}, {45, 75, 105},
     simpleRow(K::Layer,
               field(offsetof(EffectorParams, customMapLayer),
                     sizeof EffectorParams::customMapLayer),
               PF_LayerDefault_MYSELF)},
    {{"Fit to Layer 1", "Fit to Layer 2", "Fit to Layer 3"}, {139, 140, 141},
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, fitToLayer), sizeof EffectorParams::fitToLayer))},
    {{"Pick Source Color 1", "Pick Source Color 2", "Pick Source Color 3"}, {129, 130, 131},
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, pickSourceColor),
                                  sizeof EffectorParams::pickSourceColor))},
    {{"Tiling 1", "Tiling 2", "Tiling 3"}, {133, 134, 135},
     popup(field(offsetof(EffectorParams, tiling), sizeof EffectorParams::tiling), 4,
           "None|Repeat|Mirror|Extend Edge", 4)},
    {{"Center Dot to Front 1", "Center Dot to Front 2", "Center Dot to Front 3"},
     {126, 127, 128},
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, centerDotToFront),
                                  sizeof EffectorParams::centerDotToFront))},
    {{"Absolute 1", "Absolute 2", "Absolute 3"}, {46, 76, 106},
     simpleRow(K::Checkbox,
               field(offsetof(EffectorParams, absolute), sizeof EffectorParams::absolute))},
    {{"ABS Size 1", "ABS Size 2", "ABS Size 3"}, {47, 77, 107},
     floatSlider(field(offsetof(EffectorParams, absSize), sizeof EffectorParams::absSize), 0,
                 1000, 0, 100, 1, kPlain, 20)},
    {{"ABS Aspect 1", "ABS Aspect 2", "ABS Aspect 3"}, {48, 78, 108},
     floatSlider(field(offsetof(EffectorParams, absAspect), sizeof EffectorParams::absAspect),
                 -100, 100, -100, 100, 0, kPercent, 0)},
    {{"ABS Rotation 1", "ABS Rotation 2", "ABS Rotation 3"}, {49, 79, 109},
     simpleRow(K::Angle,
               field(offsetof(EffectorParams, absRotation), sizeof EffectorParams::absRotation))},
    {{"ABS Opacity 1", "ABS Opacity 2", "ABS Opacity 3"}, {50, 80, 110},
     floatSlider(field(offsetof(EffectorParams, absOpacity), sizeof EffectorParams::absOpacity),
                 0, 100, 0, 100, 0, kPercent, 100)},
    {{"Ratio Size 1", "Ratio Size 2", "Ratio Size 3"}, {52, 82, 112},
     floatSlider(field(offsetof(EffectorParams, ratioSize), sizeof EffectorParams::ratioSize), 0,
                 100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Aspect 1", "Ratio Aspect 2", "Ratio Aspect 3"}, {53, 83, 113},
     floatSlider(
         field(offsetof(EffectorParams, ratioAspect), sizeof EffectorParams::ratioAspect), 0,
         100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Rotation 1", "Ratio Rotation 2", "Ratio Rotation 3"}, {54, 84, 114},
     floatSlider(
         field(offsetof(EffectorParams, ratioRotation), sizeof EffectorParams::ratioRotation),
         0, 100, 0, 10, 1, kPlain, 1)},
    {{"Ratio Opacity 1", "Ratio Opacity 2", "Ratio Opacity 3"}, {55, 85, 115},
     floatSlider(
         field(offsetof(EffectorParams, ratioOpacity), sizeof EffectorParams::ratioOpacity), 0,
         100, 0, 10, 1, kPlain, 1)},
    {{"Offset Size 1", "Offset Size 2", "Offset Size 3"}, {57, 87, 117},
     floatSlider(field(offsetof(EffectorParams, offsetSize), sizeof EffectorParams::offsetSize),
                 -100, 100, -100, 100, 1, kPlain, 0)},
    {{"Offset Aspect 1", "Offset Aspect 2", "Offset Aspect 3"}, {58, 88, 118},
     floatSlider(
         field(offsetof(EffectorParams, offsetAspect), sizeof EffectorParams::offsetAspect),
         -100, 100, -100, 100, 0, kPercent, 0)},
    {{"Offset Rotation 1", "Offset Rotation 2", "Offset Rotation 3"}, {59, 89, 119},
     simpleRow(K::Angle, field(offsetof(EffectorParams, offsetRotation),
                               sizeof EffectorParams::offsetRotation))},
    {{"Offset Opacity 1", "Offset Opacity 2", "Offset Opacity 3"}, {60, 90, 120},
     floatSlider(
         field(offsetof(EffectorParams, offsetOpacity), sizeof EffectorParams::offsetOpacity),
         -100, 100, -100, 100, 0, kPercent, 0)},
    {{"Color 1", "Color 2", "Color 3"}, {61, 91, 121},
     simpleRow(K::Checkbox, field(offsetof(EffectorParams, color), sizeof EffectorParams::color))},
    {{"Blend Mode 1", "Blend Mode 2", "Blend Mode 3"}, {62, 92, 122},
     popup(field(offsetof(EffectorParams, blendMode), sizeof EffectorParams::blendMode), 14,
           "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|Darken|"
           "Lighten|Difference|Exclusion",
           1)},
    {{"Blend Color 1", "Blend Color 2", "Blend Color 3"}, {63, 93, 123},
     color(field(offsetof(EffectorParams, blendColor), sizeof EffectorParams::blendColor),
           {255, 255, 255, 255})},
    {{"Shift Hue 1", "Shift Hue 2", "Shift Hue 3"}, {64, 94, 124},
     simpleRow(K::Angle,
               field(offsetof(EffectorParams, shiftHue), sizeof EffectorParams::shiftHue))},
};

constexpr const char* kGroupNames[3] = {"Effector1", "Effector2", "Effector3"};
constexpr std::int32_t kGroupIds[3] = {35, 65, 95};
constexpr std::int32_t kGroupEndIds[3] = {36, 66, 96};

}  // namespace

void addEffectorGroup(int n) {
  const int g = n - 1;
  const std::uint32_t base = static_cast<std::uint32_t>(
      offsetof(ParamBlock, effectors) + static_cast<std::size_t>(g) * sizeof(EffectorParams));
  PF_ParamDef groupTemplate{};
  groupTemplate.flags = PF_ParamFlag_START_COLLAPSED;
  TopicScope group(kGroupIds[g], kGroupEndIds[g], kGroupNames[g], &groupTemplate);
  for (const EffectorRow& e : kEffectorRows) addParamRow(e.row, e.ids[g], e.names[g], base);
}
