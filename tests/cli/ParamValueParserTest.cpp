// Values by parameter kind, against a small table built like the host's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ParamSettings.h"
#include "ParamValueParser.h"
#include "UserError.h"
#include "support/PixelPrinters.h"

namespace {

using pfhost::LayerAssignment;
using pfhost::ParamValue;

PF_Fixed fixed(double v) { return static_cast<PF_Fixed>(v * 65536.0); }

PF_ParamDef named(PF_ParamType type, const char* name) {
  PF_ParamDef def{};
  def.param_type = type;
  std::strncpy(def.name, name, PF_MAX_EFFECT_PARAM_NAME_LEN);
  return def;
}

// Index 0 the input layer, then one parameter of each kind.
frontend::ParamTable makeTable() {
  std::vector<PF_ParamDef> defs;
  defs.push_back(named(PF_Param_LAYER, ""));
  PF_ParamDef slider = named(PF_Param_SLIDER, "Random Seed");
  slider.u.sd.valid_min = 0;
  slider.u.sd.valid_max = 10000;
  slider.u.sd.dephault = 3;
  defs.push_back(slider);
  PF_ParamDef size = named(PF_Param_FLOAT_SLIDER, "Dot Size");
  size.u.fs_d.valid_min = 0;
  size.u.fs_d.valid_max = 1000;
  size.u.fs_d.dephault = 10;
  defs.push_back(size);
  PF_ParamDef opacity = named(PF_Param_FLOAT_SLIDER, "Dot Opacity");
  opacity.u.fs_d.valid_max = 100;
  opacity.u.fs_d.display_flags = PF_ValueDisplayFlag_PERCENT;
  defs.push_back(opacity);
  defs.push_back(named(PF_Param_ANGLE, "Global Rotation"));
  defs.push_back(named(PF_Param_CHECKBOX, "Invert Mask"));
  PF_ParamDef popup = named(PF_Param_POPUP, "Blend Mode 1");
  popup.u.pd.num_choices = 4;
  popup.u.pd.dephault = 1;
  popup.u.pd.u.namesptr = "Normal|(-|Add|Hard Light";
  defs.push_back(popup);
  PF_ParamDef color = named(PF_Param_COLOR, "Dot Color");
  color.u.cd.dephault = PF_Pixel{255, 255, 125, 20};
  defs.push_back(color);
  PF_ParamDef point = named(PF_Param_POINT, "Center Position");
  point.u.td.x_dephault = 50 << 16;
  point.u.td.y_dephault = 25 << 16;
  defs.push_back(point);
  PF_ParamDef layer = named(PF_Param_LAYER, "Custom Map Layer 1");
  layer.u.ld.dephault = PF_LayerDefault_MYSELF;
  defs.push_back(layer);
  defs.push_back(named(PF_Param_GROUP_START, "Randomize"));
  return frontend::ParamTable(defs);
}

TEST(ParamValueParser, AcceptedValuesByKind) {
  const frontend::ParamTable table = makeTable();
  const struct {
    const char* name;
    const char* text;
    ParamValue expected;
  } cases[] = {
      {"Random Seed", "0", ParamValue::slider(0)},
      {"Random Seed", " 10000 ", ParamValue::slider(10000)},
      {"Dot Size", "12.5", ParamValue::floatSlider(12.5)},
      {"Dot Size", "1000", ParamValue::floatSlider(1000.0)},
      {"Dot Opacity", "50%", ParamValue::floatSlider(50.0)},
      {"Global Rotation", "-720.25", ParamValue::angle(fixed(-720.25))},
      // Degrees to 16.16 round to nearest: 12.3 * 65536 = 806092.8.
      {"Global Rotation", "12.3", ParamValue::angle(806093)},
      {"Invert Mask", "ON", ParamValue::checkbox(true)},
      {"Invert Mask", "false", ParamValue::checkbox(false)},
      {"Invert Mask", "1", ParamValue::checkbox(true)},
      {"Blend Mode 1", "hard light", ParamValue::popup(4)},
      {"Blend Mode 1", "3", ParamValue::popup(3)},
      // A separator has a number like any item (the host holds it), and writes it back.
      {"Blend Mode 1", "2", ParamValue::popup(2)},
      {"Dot Color", "#FF7d14", ParamValue::color(PF_Pixel{255, 255, 125, 20})},
      {"Dot Color", "1, 2,3", ParamValue::color(PF_Pixel{255, 1, 2, 3})},
      {"Center Position", "15,-2.5", ParamValue::point(fixed(15.0), fixed(-2.5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    const frontend::ParamInfo& param = table.find(c.name);
    const ParamValue value = frontend::parseParamValue(param, c.text);
    EXPECT_TRUE(value == c.expected);
    // The formatted text reads back to the same value.
    EXPECT_TRUE(frontend::parseParamValue(param, frontend::formatParamValue(param, value)) ==
                value);
  }
  const struct {
    const char* text;
    LayerAssignment expected;
  } layers[] = {
      {"Self", {LayerAssignment::Kind::Input, {}}},
      {"none", {LayerAssignment::Kind::None, {}}},
      {"map.png", {LayerAssignment::Kind::File, "map.png"}},
  };
  for (const auto& c : layers) {
    SCOPED_TRACE(c.text);
    const frontend::ParamInfo& param = table.find("Custom Map Layer 1");
    EXPECT_EQ(frontend::parseLayer(param, c.text), c.expected);
    EXPECT_EQ(frontend::parseLayer(param, frontend::formatLayer(c.expected)), c.expected);
  }
}

// Angles and points are written in the shortest decimals that round to the same 16.16 values,
// so a value typed reads as typed.
TEST(ParamValueParser, FixedValuesAreWrittenAsTyped) {
  const frontend::ParamTable table = makeTable();
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"Global Rotation", "12.3"},   {"Global Rotation", "-0.1"},
      {"Global Rotation", "32767"},  {"Global Rotation", "0.0001"},
      {"Center Position", "10.3,5"}, {"Center Position", "-1234.5678,0.7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const frontend::ParamInfo& param = table.find(c.name);
    EXPECT_EQ(frontend::formatParamValue(param, frontend::parseParamValue(param, c.text)), c.text);
  }
  // Every 16.16 step of a stretch of values comes back through its shortest decimal.
  for (PF_Fixed v = -70000; v <= 70000; ++v) {
    SCOPED_TRACE(v);
    ASSERT_EQ(std::lround(frontend::shortestFixed(v) * 65536.0), v);
  }
}

TEST(ParamValueParser, RefusedValuesNameTheRange) {
  const frontend::ParamTable table = makeTable();
  const struct {
    const char* name;
    const char* text;
    const char* messagePart;
  } cases[] = {
      {"Random Seed", "10001", "a whole number from 0 to 10000"},
      {"Random Seed", "-1", "out of range"},
      {"Random Seed", "2.5", "not a whole number"},
      {"Dot Size", "1000.5", "a number from 0 to 1000"},
      {"Dot Size", "ten", "not a number"},
      {"Dot Size", "nan", "not a number"},
      {"Dot Size", "", "not a number"},
      {"Dot Opacity", "101%", "(percent)"},
      {"Global Rotation", "40000", "-32767 to 32767"},
      {"Invert Mask", "yes please", "on, off, true, false, 1 or 0"},
      {"Blend Mode 1", "(-", "no such item"},
      {"Blend Mode 1", "5", "one of Normal, Add, Hard Light, or its item number 1 to 4"},
      {"Dot Color", "#FFF", "#RRGGBB or R,G,B"},
      {"Dot Color", "1,2,256", "bad colour"},
      {"Center Position", "15", "X,Y"},
      {"Center Position", "1e9,0", "out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    try {
      frontend::parseParamValue(table.find(c.name), c.text);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
}

TEST(ParamTable, UnknownNamesSuggestTheNearest) {
  const frontend::ParamTable table = makeTable();
  EXPECT_EQ(table.nearestNames("Dot Sise"), std::vector<std::string>{"Dot Size"});
  EXPECT_EQ(table.nearestNames("Dot Colour"), std::vector<std::string>{"Dot Color"});
  EXPECT_EQ(table.nearestNames("Dot S").front(), "Dot Size");
  EXPECT_EQ(table.nearestNames("invert mask").front(), "Invert Mask");
  EXPECT_TRUE(table.nearestNames("Completely Unrelated Words Here").empty());
  // Group starts and the input layer take no value and are never found.
  EXPECT_THROW(table.find("Randomize"), frontend::UserError);
  EXPECT_THROW(table.find(""), frontend::UserError);
  EXPECT_EQ(frontend::editDistance("kitten", "Sitting"), 3u);
}

TEST(ParamValueParser, DefaultsComeFromTheRecords) {
  const frontend::ParamTable table = makeTable();
  EXPECT_TRUE(frontend::defaultParamValue(table.find("Random Seed"), 0, 0) ==
              ParamValue::slider(3));
  EXPECT_TRUE(frontend::defaultParamValue(table.find("Dot Color"), 0, 0) ==
              ParamValue::color(PF_Pixel{255, 255, 125, 20}));
  // Point defaults are percent of the layer.
  EXPECT_TRUE(frontend::defaultParamValue(table.find("Center Position"), 200, 80) ==
              ParamValue::point(fixed(100.0), fixed(20.0)));
  EXPECT_EQ(frontend::defaultLayer(table.find("Custom Map Layer 1")),
            (LayerAssignment{LayerAssignment::Kind::Input, {}}));
}

TEST(ParamSettings, AssignmentsAndKeyframes) {
  const frontend::ParamTable table = makeTable();
  frontend::ParamSettings settings(table);
  settings.setFromText("Dot Size=12");
  settings.keyFromText("Global Rotation@48=90");
  settings.keyFromText("Global Rotation@0=0");
  settings.keyFromText("Global Rotation@48=45");  // replaces the keyframe at 48
  settings.keyFromText("Global Rotation@12.5=10");
  EXPECT_TRUE(settings.values().at(table.find("Dot Size").index) == ParamValue::floatSlider(12.0));
  const auto& keys = settings.keyframes().at(table.find("Global Rotation").index);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].frame, 0.0);
  EXPECT_EQ(keys[1].frame, 12.5);
  EXPECT_EQ(keys[2].frame, 48.0);
  EXPECT_TRUE(keys[2].value == ParamValue::angle(fixed(45.0)));
  // Layers are assigned, not valued, and take no keyframes.
  settings.setFromText("Custom Map Layer 1=map.png");
  EXPECT_EQ(settings.layers().at(table.find("Custom Map Layer 1").index),
            (LayerAssignment{LayerAssignment::Kind::File, "map.png"}));
  EXPECT_TRUE(settings.values().find(table.find("Custom Map Layer 1").index) ==
              settings.values().end());
  try {
    settings.keyFromText("Custom Map Layer 1@3=self");
    ADD_FAILURE() << "a layer keyframe was accepted";
  } catch (const frontend::UserError& e) {
    EXPECT_STREQ(e.what(), "'Custom Map Layer 1' is a layer: it takes no keyframes");
  }
  for (const char* bad :
       {"Dot Size", "=3", "Global Rotation=3", "Global Rotation@x=3", "Global Rotation@=3"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(settings.keyFromText(bad), frontend::UserError);
  }
  EXPECT_THROW(settings.setFromText("Dot Size"), frontend::UserError);
}

}  // namespace
