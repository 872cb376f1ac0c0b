// The parameter list as the host sees it: order, ids, names, classes, flags, defaults,
// ranges and popup items, checked against tables written out independently of the builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "ParamTestSupport.h"
#include "params/ParamBlock.h"
#include "params/ParamDescriptors.h"
#include "params/ParamId.h"
#include "params/PopupItems.h"

using namespace dotscreen::params;

namespace {

struct ListRow {
  int index;
  int id;
  const char* name;
  const char* className;
  const char* dflt;  // the default as registered, in the listing's notation
  int flags;
};

const ListRow kList[] = {
    {1, 1, "Dot Shape", "ParamAddPopup", "1", 0x20},
    {2, 2, "Dot Color", "ParamAddColor", "[255, 125, 20]", 0x20},
    {3, 3, "Dot Size", "ParamAddFloatSlider", "10", 0x20},
    {4, 4, "Dot Aspect", "ParamAddFloatSlider", "0", 0x20},
    {5, 5, "Dot Rotation", "ParamAddAngle", "0", 0x20},
    {6, 6, "Rotation Type", "ParamAddPopup", "1", 0x20},
    {7, 7, "Dot Opacity", "ParamAddFloatSlider", "100", 0x20},
    {8, 8, "Distance Between", "ParamAddPopup", "1", 0x60},
    {9, 9, "Dot Distance X", "ParamAddFloatSlider", "20", 0x20},
    {10, 10, "Dot Distance Y", "ParamAddFloatSlider", "20", 0x20},
    {11, 11, "Center Position", "ParamAddPoint", "[50, 50]", 0x20},
    {12, 125, "Center Dot to Front", "ParamAddCheckbox", "0", 0x20},
    {13, 12, "Global Rotation", "ParamAddAngle", "0", 0x20},
    {14, 13, "Global Rotation Center", "ParamAddPopup", "1", 0x20},
    {15, 14, "Mask", "ParamAddPopup", "1", 0x20},
    {16, 15, "Mask Target Layer", "ParamAddLayer", "null", 0x20},
    {17, 16, "Invert Mask", "ParamAddCheckbox", "0", 0x20},
    {18, 17, "Clear Background", "ParamAddCheckbox", "0", 0x20},
    {19, 18, "Randomize", "ParamAddTopic", "null", 0x20},
    {20, 20, "Random Interval", "ParamAddSlider", "0", 0x24},
    {21, 132, "Random Array", "ParamAddSlider", "0", 0x24},
    {22, 21, "Random Seed", "ParamAddSlider", "0", 0x24},
    {23, 22, "Size", "ParamAddFloatSlider", "0", 0x20},
    {24, 23, "Aspect", "ParamAddFloatSlider", "0", 0x20},
    {25, 24, "Rotation", "ParamAddFloatSlider", "0", 0x20},
    {26, 25, "Opacity", "ParamAddFloatSlider", "0", 0x20},
    {27, 26, "Distance X", "ParamAddFloatSlider", "0", 0x20},
    {28, 27, "Distance Y", "ParamAddFloatSlider", "0", 0x20},
    {29, 32, "H", "ParamAddAngle", "0", 0x20},
    {30, 33, "S", "ParamAddFloatSlider", "0", 0x20},
    {31, 34, "V", "ParamAddFloatSlider", "0", 0x20},
    {32, 19, "", "ParamEndTopic", "null", 0},
    {33, 35, "Effector1", "ParamAddTopic", "null", 0x20},
    {34, 37, "Enable Effector 1", "ParamAddCheckbox", "0", 0x20},
    {35, 41, "Position 1", "ParamAddPoint", "[50, 50]", 0x20},
    {36, 42, "Size 1", "ParamAddFloatSlider", "200", 0x20},
    {37, 40, "Angle 1", "ParamAddAngle", "0", 0x20},
    {38, 43, "Falloff 1", "ParamAddFloatSlider", "100", 0x20},
    {39, 136, "Effect Map 1", "ParamAddPopup", "3", 0x20},
    {40, 45, "Custom Map Layer 1", "ParamAddLayer", "null", 0x20},
    {41, 139, "Fit to Layer 1", "ParamAddCheckbox", "0", 0x20},
    {42, 129, "Pick Source Color 1", "ParamAddCheckbox", "0", 0x20},
    {43, 133, "Tiling 1", "ParamAddPopup", "4", 0x20},
    {44, 126, "Center Dot to Front 1", "ParamAddCheckbox", "0", 0x20},
    {45, 46, "Absolute 1", "ParamAddCheckbox", "0", 0x20},
    {46, 47, "ABS Size 1", "ParamAddFloatSlider", "20", 0x20},
    {47, 48, "ABS Aspect 1", "ParamAddFloatSlider", "0", 0x20},
    {48, 49, "ABS Rotation 1", "ParamAddAngle", "0", 0x20},
    {49, 50, "ABS Opacity 1", "ParamAddFloatSlider", "100", 0x20},
    {50, 52, "Ratio Size 1", "ParamAddFloatSlider", "1", 0x20},
    {51, 53, "Ratio Aspect 1", "ParamAddFloatSlider", "1", 0x20},
    {52, 54, "Ratio Rotation 1", "ParamAddFloatSlider", "1", 0x20},
    {53, 55, "Ratio Opacity 1", "ParamAddFloatSlider", "1", 0x20},
    {54, 57, "Offset Size 1", "ParamAddFloatSlider", "0", 0x20},
    {55, 58, "Offset Aspect 1", "ParamAddFloatSlider", "0", 0x20},
    {56, 59, "Offset Rotation 1", "ParamAddAngle", "0", 0x20},
    {57, 60, "Offset Opacity 1", "ParamAddFloatSlider", "0", 0x20},
    {58, 61, "Color 1", "ParamAddCheckbox", "0", 0x20},
    {59, 62, "Blend Mode 1", "ParamAddPopup", "1", 0x20},
    {60, 63, "Blend Color 1", "ParamAddColor", "[255, 255, 255]", 0x20},
    {61, 64, "Shift Hue 1", "ParamAddAngle", "0", 0x20},
    {62, 36, "", "ParamEndTopic", "null", 0},
    {63, 65, "Effector2", "ParamAddTopic", "null", 0x20},
    {64, 67, "Enable Effector 2", "ParamAddCheckbox", "0", 0x20},
    {65, 71, "Position 2", "ParamAddPoint", "[50, 50]", 0x20},
    {66, 72, "Size 2", "ParamAddFloatSlider", "200", 0x20},
    {67, 70, "Angle 2", "ParamAddAngle", "0", 0x20},
    {68, 73, "Falloff 2", "ParamAddFloatSlider", "100", 0x20},
    {69, 137, "Effect Map 2", "ParamAddPopup", "3", 0x20},
    {70, 75, "Custom Map Layer 2", "ParamAddLayer", "null", 0x20},
    {71, 140, "Fit to Layer 2", "ParamAddCheckbox", "0", 0x20},
    {72, 130, "Pick Source Color 2", "ParamAddCheckbox", "0", 0x20},
    {73, 134, "Tiling 2", "ParamAddPopup", "4", 0x20},
    {74, 127, "Center Dot to Front 2", "ParamAddCheckbox", "0", 0x20},
    {75, 76, "Absolute 2", "ParamAddCheckbox", "0", 0x20},
    {76, 77, "ABS Size 2", "ParamAddFloatSlider", "20", 0x20},
    {77, 78, "ABS Aspect 2", "ParamAddFloatSlider", "0", 0x20},
    {78, 79, "ABS Rotation 2", "ParamAddAngle", "0", 0x20},
    {79, 80, "ABS Opacity 2", "ParamAddFloatSlider", "100", 0x20},
    {80, 82, "Ratio Size 2", "ParamAddFloatSlider", "1", 0x20},
    {81, 83, "Ratio Aspect 2", "ParamAddFloatSlider", "1", 0x20},
    {82, 84, "Ratio Rotation 2", "ParamAddFloatSlider", "1", 0x20},
    {83, 85, "Ratio Opacity 2", "ParamAddFloatSlider", "1", 0x20},
    {84, 87, "Offset Size 2", "ParamAddFloatSlider", "0", 0x20},
    {85, 88, "Offset Aspect 2", "ParamAddFloatSlider", "0", 0x20},
    {86, 89, "Offset Rotation 2", "ParamAddAngle", "0", 0x20},
    {87, 90, "Offset Opacity 2", "ParamAddFloatSlider", "0", 0x20},
    {88, 91, "Color 2", "ParamAddCheckbox", "0", 0x20},
    {89, 92, "Blend Mode 2", "ParamAddPopup", "1", 0x20},
    {90, 93, "Blend Color 2", "ParamAddColor", "[255, 255, 255]", 0x20},
    {91, 94, "Shift Hue 2", "ParamAddAngle", "0", 0x20},
    {92, 66, "", "ParamEndTopic", "null", 0},
    {93, 95, "Effector3", "ParamAddTopic", "null", 0x20},
    {94, 97, "Enable Effector 3", "ParamAddCheckbox", "0", 0x20},
    {95, 101, "Position 3", "ParamAddPoint", "[50, 50]", 0x20},
    {96, 102, "Size 3", "ParamAddFloatSlider", "200", 0x20},
    {97, 100, "Angle 3", "ParamAddAngle", "0", 0x20},
    {98, 103, "Falloff 3", "ParamAddFloatSlider", "100", 0x20},
    {99, 138, "Effect Map 3", "ParamAddPopup", "3", 0x20},
    {100, 105, "Custom Map Layer 3", "ParamAddLayer", "null", 0x20},
    {101, 141, "Fit to Layer 3", "ParamAddCheckbox", "0", 0x20},
    {102, 131, "Pick Source Color 3", "ParamAddCheckbox", "0", 0x20},
    {103, 135, "Tiling 3", "ParamAddPopup", "4", 0x20},
    {104, 128, "Center Dot to Front 3", "ParamAddCheckbox", "0", 0x20},
    {105, 106, "Absolute 3", "ParamAddCheckbox", "0", 0x20},
    {106, 107, "ABS Size 3", "ParamAddFloatSlider", "20", 0x20},
    {107, 108, "ABS Aspect 3", "ParamAddFloatSlider", "0", 0x20},
    {108, 109, "ABS Rotation 3", "ParamAddAngle", "0", 0x20},
    {109, 110, "ABS Opacity 3", "ParamAddFloatSlider", "100", 0x20},
    {110, 112, "Ratio Size 3", "ParamAddFloatSlider", "1", 0x20},
    {111, 113, "Ratio Aspect 3", "ParamAddFloatSlider", "1", 0x20},
    {112, 114, "Ratio Rotation 3", "ParamAddFloatSlider", "1", 0x20},
    {113, 115, "Ratio Opacity 3", "ParamAddFloatSlider", "1", 0x20},
    {114, 117, "Offset Size 3", "ParamAddFloatSlider", "0", 0x20},
    {115, 118, "Offset Aspect 3", "ParamAddFloatSlider", "0", 0x20},
    {116, 119, "Offset Rotation 3", "ParamAddAngle", "0", 0x20},
    {117, 120, "Offset Opacity 3", "ParamAddFloatSlider", "0", 0x20},
    {118, 121, "Color 3", "ParamAddCheckbox", "0", 0x20},
    {119, 122, "Blend Mode 3", "ParamAddPopup", "1", 0x20},
    {120, 123, "Blend Color 3", "ParamAddColor", "[255, 255, 255]", 0x20},
    {121, 124, "Shift Hue 3", "ParamAddAngle", "0", 0x20},
    {122, 96, "", "ParamEndTopic", "null", 0},
};

struct RangeRow {
  int index;
  double validMin, validMax, sliderMin, sliderMax;
  int precision;
  bool percent;
};

// Sliders of the global part and of effector group 1; groups 2 and 3 must repeat group 1.
const RangeRow kRanges[] = {
    {3, 0, 1000, 0, 100, 1, false},      {4, -100, 100, -100, 100, 1, true},
    {7, 0, 100, 0, 100, 1, true},        {9, 0, 10000, 0, 100, 1, false},
    {10, 0, 10000, 0, 100, 1, false},    {20, 0, 1000, 0, 60, 0, false},
    {21, 0, 10, 0, 10, 0, false},        {22, 0, 10000, 0, 100, 0, false},
    {23, 0, 50, 0, 1, 2, false},         {24, 0, 50, 0, 1, 2, false},
    {25, 0, 50, 0, 1, 2, false},         {26, 0, 50, 0, 1, 2, false},
    {27, 0, 50, 0, 1, 2, false},         {28, 0, 50, 0, 1, 2, false},
    {30, 0, 100, 0, 100, 1, true},       {31, 0, 100, 0, 100, 1, true},
    {36, 0, 5000, 0, 1000, 1, false},    {38, 0, 100, 0, 100, 1, true},
    {46, 0, 1000, 0, 100, 1, false},     {47, -100, 100, -100, 100, 0, true},
    {49, 0, 100, 0, 100, 0, true},       {50, 0, 100, 0, 10, 1, false},
    {51, 0, 100, 0, 10, 1, false},       {52, 0, 100, 0, 10, 1, false},
    {53, 0, 100, 0, 10, 1, false},       {54, -100, 100, -100, 100, 1, false},
    {55, -100, 100, -100, 100, 0, true}, {57, -100, 100, -100, 100, 0, true},
};

struct PopupRow {
  int id;
  int numChoices;
  const char* items;
};

const PopupRow kPopups[] = {
    {1, 6, "Circle|Square|Round Square|Cross|Star|Diamond"},
    {6, 3, "Normal|Look At Center|Fix Dot Angle"},
    {8, 2, "Dots|Centers"},
    {13, 4, "Center|FX1|FX2|FX3"},
    {14, 3, "Normal|None|Layer"},
    {136, 6, "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror"},
    {137, 6, "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror"},
    {138, 6, "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror"},
    {133, 4, "None|Repeat|Mirror|Extend Edge"},
    {134, 4, "None|Repeat|Mirror|Extend Edge"},
    {135, 4, "None|Repeat|Mirror|Extend Edge"},
    {62, 14,
     "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|Darken|Lighten|"
     "Difference|Exclusion"},
    {92, 14,
     "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|Darken|Lighten|"
     "Difference|Exclusion"},
    {122, 14,
     "Normal|(-|Add|Substract|Multiply|Screen|Overlay|Hard Light|Soft Light|(-|Darken|Lighten|"
     "Difference|Exclusion"},
};

std::string describeDefault(const PF_ParamDef& def) {
  char text[64];
  switch (def.param_type) {
    case PF_Param_SLIDER: std::snprintf(text, sizeof text, "%d", def.u.sd.dephault); break;
    case PF_Param_FLOAT_SLIDER:
      std::snprintf(text, sizeof text, "%g", static_cast<double>(def.u.fs_d.dephault));
      break;
    case PF_Param_ANGLE: std::snprintf(text, sizeof text, "%g", def.u.ad.dephault / 65536.0); break;
    case PF_Param_POPUP: std::snprintf(text, sizeof text, "%d", def.u.pd.dephault); break;
    case PF_Param_CHECKBOX: std::snprintf(text, sizeof text, "%d", def.u.bd.dephault); break;
    case PF_Param_POINT:
      std::snprintf(text, sizeof text, "[%g, %g]", def.u.td.x_dephault / 65536.0,
                    def.u.td.y_dephault / 65536.0);
      break;
    case PF_Param_COLOR:
      std::snprintf(text, sizeof text, "[%d, %d, %d]", def.u.cd.dephault.red,
                    def.u.cd.dephault.green, def.u.cd.dephault.blue);
      break;
    default: return "null";
  }
  return text;
}

// The definitions handed to the host at parameter setup without a settings file.
const RecordingHost& registeredHost() {
  static RecordingHost host;
  static const PF_Err err = registerAll(host, nullptr);
  EXPECT_EQ(err, PF_Err_NONE);
  return host;
}

}  // namespace

TEST(ParameterList, RegistryShape) {
  const ParamRegistry& reg = builtRegistry();
  EXPECT_EQ(reg.count(), 122);
  EXPECT_EQ(reg.hostParamCount(), 123);
  EXPECT_EQ(reg.nextHostIndex(), 123);
  ASSERT_NE(reg.atHostIndex(1), nullptr);
  EXPECT_STREQ(reg.atHostIndex(1)->name, "Dot Shape");
  EXPECT_STREQ(reg.atHostIndex(12)->name, "Center Dot to Front");
  EXPECT_EQ(reg.atHostIndex(12)->id, 125);
  EXPECT_STREQ(reg.atHostIndex(122)->className(), "ParamEndTopic");
  EXPECT_EQ(reg.atHostIndex(122)->id, 96);
  EXPECT_EQ(reg.atHostIndex(0), nullptr);
  EXPECT_EQ(reg.atHostIndex(123), nullptr);
}

TEST(ParameterList, HostIndexOfKnownAndUnknownIds) {
  const ParamRegistry& reg = builtRegistry();
  struct Case {
    int id;
    int index;
  };
  const Case cases[] = {{125, 12}, {136, 39}, {138, 99}, {28, 0}, {1, 1},   {141, 101},
                        {0, 0},    {142, 0},  {-5, 0},   {38, 0}, {60, 57}, {90, 87}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(reg.hostIndexOf(c.id), c.index);
  }
}

TEST(ParameterList, FindByIdAtBothEndsAndBetween) {
  const ParamRegistry& reg = builtRegistry();
  ASSERT_NE(reg.findById(1), nullptr);
  EXPECT_STREQ(reg.findById(1)->name, "Dot Shape");
  ASSERT_NE(reg.findById(141), nullptr);
  EXPECT_STREQ(reg.findById(141)->name, "Fit to Layer 3");
  for (int id : {-1, 0, 28, 29, 30, 31, 38, 39, 44, 51, 56, 86, 116, 142, 1000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(reg.findById(id), nullptr);
  }
  // Every descriptor is found under its own id, and ids are unique.
  for (int i = 1; i <= reg.count(); ++i) {
    const BaseParam* p = reg.atHostIndex(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(reg.findById(p->id), p);
    EXPECT_EQ(p->hostIndex, i);
  }
}

TEST(ParameterList, EveryRowMatchesTheIndependentTable) {
  const ParamRegistry& reg = builtRegistry();
  const RecordingHost& host = registeredHost();
  ASSERT_EQ(host.added.size(), std::size(kList));
  for (const ListRow& row : kList) {
    SCOPED_TRACE(row.index);
    const BaseParam* p = reg.atHostIndex(row.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, row.id);
    EXPECT_STREQ(p->name, row.name);
    EXPECT_STREQ(p->className(), row.className);
    EXPECT_LE(std::strlen(p->name), 31u);
    const PF_ParamDef& def = host.added[static_cast<std::size_t>(row.index - 1)];
    EXPECT_EQ(host.addIndices[static_cast<std::size_t>(row.index - 1)], -1);
    EXPECT_EQ(def.uu.id, row.id);
    EXPECT_STREQ(def.name, row.name);
    EXPECT_EQ(def.flags, row.flags);
    EXPECT_EQ(def.ui_flags, 0);
    EXPECT_EQ(describeDefault(def), row.dflt);
  }
}

TEST(ParameterList, SliderRangesAndEffectorGroupsRepeatGroupOne) {
  const RecordingHost& host = registeredHost();
  for (const RangeRow& r : kRanges) {
    const int groups = r.index >= 33 ? 3 : 1;
    for (int g = 0; g < groups; ++g) {
      const int index = r.index + 30 * g;
      SCOPED_TRACE(index);
      const PF_ParamDef& def = host.added[static_cast<std::size_t>(index - 1)];
      if (def.param_type == PF_Param_SLIDER) {
        EXPECT_EQ(def.u.sd.valid_min, r.validMin);
        EXPECT_EQ(def.u.sd.valid_max, r.validMax);
        EXPECT_EQ(def.u.sd.slider_min, r.sliderMin);
        EXPECT_EQ(def.u.sd.slider_max, r.sliderMax);
        EXPECT_EQ(def.u.sd.value, def.u.sd.dephault);
        EXPECT_EQ(def.u.sd.value_str[0], '\0');
        EXPECT_EQ(def.u.sd.value_desc[0], '\0');
        continue;
      }
      ASSERT_EQ(def.param_type, PF_Param_FLOAT_SLIDER);
      EXPECT_EQ(def.u.fs_d.valid_min, r.validMin);
      EXPECT_EQ(def.u.fs_d.valid_max, r.validMax);
      EXPECT_EQ(def.u.fs_d.slider_min, r.sliderMin);
      EXPECT_EQ(def.u.fs_d.slider_max, r.sliderMax);
      EXPECT_EQ(def.u.fs_d.precision, r.precision);
      EXPECT_EQ(def.u.fs_d.display_flags, r.percent ? PF_ValueDisplayFlag_PERCENT : 0);
      EXPECT_EQ(def.u.fs_d.value, static_cast<double>(def.u.fs_d.dephault));
      EXPECT_EQ(def.u.fs_d.curve_tolerance, 0.05f);
      EXPECT_EQ(def.u.fs_d.fs_flags, 0u);
    }
  }
  // Nothing else is a slider.
  int sliders = 0;
  for (const PF_ParamDef& def : host.added) {
    sliders += def.param_type == PF_Param_SLIDER || def.param_type == PF_Param_FLOAT_SLIDER;
  }
  EXPECT_EQ(sliders, 16 + 3 * 12);
}

TEST(ParameterList, PopupItemsAndTypeSpecificFields) {
  const ParamRegistry& reg = builtRegistry();
  const RecordingHost& host = registeredHost();
  int popups = 0;
  for (const PF_ParamDef& def : host.added) popups += def.param_type == PF_Param_POPUP;
  EXPECT_EQ(popups, static_cast<int>(std::size(kPopups)));
  for (const PopupRow& row : kPopups) {
    SCOPED_TRACE(row.id);
    const PF_ParamDef& def = host.added[static_cast<std::size_t>(reg.hostIndexOf(row.id) - 1)];
    ASSERT_EQ(def.param_type, PF_Param_POPUP);
    EXPECT_EQ(def.u.pd.num_choices, row.numChoices);
    EXPECT_STREQ(def.u.pd.u.namesptr, row.items);
    EXPECT_EQ(def.u.pd.value, def.u.pd.dephault);
  }
  for (const PF_ParamDef& def : host.added) {
    SCOPED_TRACE(def.uu.id);
    switch (def.param_type) {
      case PF_Param_CHECKBOX:
        EXPECT_STREQ(def.u.bd.u.nameptr, "");
        EXPECT_EQ(def.u.bd.value, def.u.bd.dephault);
        break;
      case PF_Param_POINT:
        EXPECT_EQ(def.u.td.x_value, 50 << 16);
        EXPECT_EQ(def.u.td.y_value, 50 << 16);
        EXPECT_EQ(def.u.td.restrict_bounds, 0);
        break;
      case PF_Param_COLOR:
        EXPECT_EQ(def.u.cd.value.alpha, 255);
        EXPECT_EQ(std::memcmp(&def.u.cd.value, &def.u.cd.dephault, sizeof(PF_Pixel)), 0);
        break;
      case PF_Param_ANGLE: EXPECT_EQ(def.u.ad.value, 0); break;
      default: break;
    }
  }
  EXPECT_EQ(host.added[15].u.ld.dephault, PF_LayerDefault_NONE);
  for (int index : {40, 70, 100}) {
    EXPECT_EQ(host.added[static_cast<std::size_t>(index - 1)].u.ld.dephault,
              PF_LayerDefault_MYSELF);
  }
}

// The code names popup items by number; each name must be the item at that place in the
// menu the host shows, separators included, and the last one the menu's last item.
TEST(ParameterList, NamedPopupItemsAreTheMenusItems) {
  const ParamRegistry& reg = builtRegistry();
  const RecordingHost& host = registeredHost();
  struct Case {
    std::int32_t id;
    std::int32_t item;
    const char* text;
  };
  const std::int32_t effectMap2 = paramId(EffectorParam::EffectMap, 2);
  const std::int32_t tiling3 = paramId(EffectorParam::Tiling, 3);
  const std::int32_t blendMode1 = paramId(EffectorParam::BlendMode, 1);
  const Case cases[] = {
      {paramId(ParamId::RotationType), itemNumber(RotationType::Normal), "Normal"},
      {paramId(ParamId::RotationType), itemNumber(RotationType::LookAtCenter), "Look At Center"},
      {paramId(ParamId::RotationType), itemNumber(RotationType::FixDotAngle), "Fix Dot Angle"},
      {paramId(ParamId::DistanceBetween), itemNumber(DistanceBetween::Dots), "Dots"},
      {paramId(ParamId::DistanceBetween), itemNumber(DistanceBetween::Centers), "Centers"},
      {paramId(ParamId::GlobalRotationCenter), itemNumber(GlobalRotationCenter::Center), "Center"},
      {paramId(ParamId::GlobalRotationCenter), itemNumber(GlobalRotationCenter::FX1), "FX1"},
      {paramId(ParamId::GlobalRotationCenter), itemNumber(GlobalRotationCenter::FX2), "FX2"},
      {paramId(ParamId::GlobalRotationCenter), itemNumber(GlobalRotationCenter::FX3), "FX3"},
      {paramId(ParamId::Mask), itemNumber(MaskMode::Normal), "Normal"},
      {paramId(ParamId::Mask), itemNumber(MaskMode::None), "None"},
      {paramId(ParamId::Mask), itemNumber(MaskMode::Layer), "Layer"},
      {effectMap2, itemNumber(EffectMapKind::UseCustomMap), "Use Custom Map"},
      {effectMap2, itemNumber(EffectMapKind::Separator), "(-"},
      {effectMap2, itemNumber(EffectMapKind::Radial), "Radial"},
      {effectMap2, itemNumber(EffectMapKind::RadialMirror), "Radial Mirror"},
      {effectMap2, itemNumber(EffectMapKind::Linear), "Linear"},
      {effectMap2, itemNumber(EffectMapKind::LinearMirror), "Linear Mirror"},
      {tiling3, itemNumber(Tiling::None), "None"},
      {tiling3, itemNumber(Tiling::Repeat), "Repeat"},
      {tiling3, itemNumber(Tiling::Mirror), "Mirror"},
      {tiling3, itemNumber(Tiling::ExtendEdge), "Extend Edge"},
      {blendMode1, itemNumber(BlendModeItem::Normal), "Normal"},
      {blendMode1, itemNumber(BlendModeItem::Separator1), "(-"},
      {blendMode1, itemNumber(BlendModeItem::Add), "Add"},
      {blendMode1, itemNumber(BlendModeItem::Substract), "Substract"},
      {blendMode1, itemNumber(BlendModeItem::Multiply), "Multiply"},
      {blendMode1, itemNumber(BlendModeItem::Screen), "Screen"},
      {blendMode1, itemNumber(BlendModeItem::Overlay), "Overlay"},
      {blendMode1, itemNumber(BlendModeItem::HardLight), "Hard Light"},
      {blendMode1, itemNumber(BlendModeItem::SoftLight), "Soft Light"},
      {blendMode1, itemNumber(BlendModeItem::Separator2), "(-"},
      {blendMode1, itemNumber(BlendModeItem::Darken), "Darken"},
      {blendMode1, itemNumber(BlendModeItem::Lighten), "Lighten"},
      {blendMode1, itemNumber(BlendModeItem::Difference), "Difference"},
      {blendMode1, itemNumber(BlendModeItem::Exclusion), "Exclusion"},
  };
  std::map<std::int32_t, std::int32_t> lastNamed;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " item " + std::to_string(c.item));
    const std::int32_t index = reg.hostIndexOf(c.id);
    ASSERT_GT(index, 0);
    const PF_ParamDef& def = host.added[static_cast<std::size_t>(index - 1)];
    ASSERT_EQ(def.param_type, PF_Param_POPUP);
    const std::string items = def.u.pd.u.namesptr;
    std::size_t start = 0;
    for (std::int32_t n = 1; n < c.item; ++n) start = items.find('|', start) + 1;
    EXPECT_EQ(items.substr(start, items.find('|', start) - start), c.text);
    lastNamed[c.id] = std::max(lastNamed[c.id], c.item);
  }
  for (const auto& [id, last] : lastNamed) {
    SCOPED_TRACE(id);
    EXPECT_EQ(host.added[static_cast<std::size_t>(reg.hostIndexOf(id) - 1)].u.pd.num_choices, last);
  }
}

TEST(ParameterList, ValueFieldsCoverTheBlockWithoutOverlap) {
  const ParamRegistry& reg = builtRegistry();
  // Marks every byte a descriptor copies to; no two descriptors may share one, and every
  // field of the block has its descriptor.
  unsigned char owner[sizeof(ParamBlock)] = {};
  std::size_t covered = 0;
  for (int i = 1; i <= reg.count(); ++i) {
    const BaseParam* p = reg.atHostIndex(i);
    SCOPED_TRACE(i);
    ASSERT_LE(p->valueOffset + p->valueSize, sizeof(ParamBlock));
    for (std::uint32_t b = p->valueOffset; b < p->valueOffset + p->valueSize; ++b) {
      EXPECT_EQ(owner[b], 0);
      owner[b] = 1;
    }
    covered += p->valueSize;
  }
  std::size_t fields = sizeof(std::int32_t) * 8 + sizeof(PF_Pixel) + sizeof(double) * 13 +
                       sizeof(PF_Fixed) * 3 + sizeof(FixedPoint) + 3 + sizeof(PF_LayerDef*);
  std::size_t effector = 6 + sizeof(std::int32_t) * 3 + sizeof(PF_Fixed) * 4 + sizeof(FixedPoint) +
                         sizeof(double) * 12 + sizeof(PF_LayerDef*) + sizeof(PF_Pixel);
  EXPECT_EQ(covered, fields + 3 * effector);
  EXPECT_EQ(reg.findById(3)->valueOffset, offsetof(ParamBlock, dotSize));
  EXPECT_EQ(reg.findById(41)->valueOffset,
            offsetof(ParamBlock, effectors) + offsetof(EffectorParams, position));
  EXPECT_EQ(reg.findById(124)->valueOffset, offsetof(ParamBlock, effectors) +
                                                2 * sizeof(EffectorParams) +
                                                offsetof(EffectorParams, shiftHue));
}

// In a child process, so that the registry the other tests share stays whole.
TEST(ParameterListDeathTest, DestroyAllEmptiesBothTables) {
  ParamRegistry& reg = builtRegistry();
  EXPECT_EXIT(
      {
        reg.destroyAll();
        reg.destroyAll();  // again, as the registry's own destructor does after an unload
        const bool empty = reg.count() == 0 && reg.findById(1) == nullptr &&
                           reg.hostIndexOf(125) == 0 && reg.atHostIndex(1) == nullptr;
        std::exit(empty ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(reg.count(), 122);
}
