// Project files: the text form read back to the same bits, malformed files refused with the
// line and what is accepted, and instances captured and restored through the sequence commands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "HandleStore.h"
#include "HostTestPlugins.h"
#include "ProjectFile.h"
#include "support/ScopedTempFolder.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;

bool sameValue(const ParamValue& a, const ParamValue& b) {
  return a.type == b.type && a.integer == b.integer &&
         std::memcmp(&a.real, &b.real, sizeof a.real) == 0 && a.x == b.x && a.y == b.y &&
         std::memcmp(&a.pixel, &b.pixel, sizeof a.pixel) == 0;
}

void expectSameProject(const Project& a, const Project& b) {
  EXPECT_EQ(a.matchName, b.matchName);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.layers, b.layers);
  EXPECT_EQ(a.sequenceData, b.sequenceData);
  ASSERT_EQ(a.params.size(), b.params.size());
  for (std::size_t i = 0; i < a.params.size(); ++i) {
    SCOPED_TRACE(a.params[i].name);
    EXPECT_EQ(a.params[i].index, b.params[i].index);
    EXPECT_EQ(a.params[i].id, b.params[i].id);
    EXPECT_EQ(a.params[i].name, b.params[i].name);
    EXPECT_TRUE(sameValue(a.params[i].value, b.params[i].value));
    ASSERT_EQ(a.params[i].keyframes.size(), b.params[i].keyframes.size());
    auto k = b.params[i].keyframes.begin();
    for (const auto& [frame, value] : a.params[i].keyframes) {
      EXPECT_EQ(frame, k->first);
      EXPECT_TRUE(sameValue(value, k->second));
      ++k;
    }
  }
}

Project sampleProject() {
  Project p;
  p.matchName = "PF \"HOOK\" \\ 1";
  p.width = 640;
  p.height = 360;
  const PF_Pixel color{255, 1, 128, 254};
  p.params = {
      {1,
       11,
       "Count",
       ParamValue::slider(-7),
       {{0.0, ParamValue::slider(3)}, {12.5, ParamValue::slider(9)}}},
      {2, 12, "Mode", ParamValue::popup(3), {}},
      {3, 13, "On", ParamValue::checkbox(true), {}},
      {4,
       14,
       "Size",
       ParamValue::floatSlider(0.1 + 0.2),
       {{-3.0, ParamValue::floatSlider(1e-300)}}},
      {5, 15, "Turn", ParamValue::angle(-2949121), {}},
      {6, 16, "Centre", ParamValue::point(320 << 16, 180 * 65536 + 1), {}},
      {7, 17, "Tint", ParamValue::color(color), {}},
      {9, 19, "Name with\nnewline", ParamValue::slider(0), {}},
  };
  p.layers = {{8, {LayerAssignment::Kind::File, "/tmp/a \"b\".png"}},
              {10, {LayerAssignment::Kind::Input, ""}},
              {11, {LayerAssignment::Kind::None, ""}}};
  p.sequenceData = {0x71, 0x65, 0x73, 0x70, 0x00, 0xff};
  return p;
}

TEST(ProjectFile, TextReadsBackToTheSameBits) {
  const Project project = sampleProject();
  const std::string text = formatProject(project);
  expectSameProject(parseProject(text, "'t'"), project);
  Project empty = project;
  empty.sequenceData.clear();
  expectSameProject(parseProject(formatProject(empty), "'t'"), empty);
}

TEST(ProjectFile, MalformedFilesAreRefusedWithTheLineAndWhatIsAccepted) {
  const std::string head = "dotscreen-project 1\neffect \"E\"\nlayer-size 4 4\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "project 'p' is incomplete: it has no 'dotscreen-project' line"},
      {"other file", "{\"values\": {}}\n",
       "line 1: not a project file (it starts with '{\"values\":'"},
      {"newer format", "dotscreen-project 2\n", "line 1: format version 2 is not supported"},
      {"cut short", head + "sequence 00\n", "is incomplete: it has no 'end' line"},
      {"no effect", "dotscreen-project 1\nlayer-size 4 4\nsequence\nend\n", "no 'effect' line"},
      {"unknown record", head + "colour 3\n", "line 4: unknown record 'colour' (accepted: effect,"},
      {"unknown kind", head + "param 1 1 fraction \"A\" 3\n",
       "line 4: unknown value kind 'fraction' (accepted: slider, popup,"},
      {"bad number", head + "param 1 1 slider \"A\" 3x\n",
       "line 4: bad slider value '3x' (give a whole number from"},
      {"missing value", head + "param 1 1 point \"A\" 3\n", "line 4: expected point y"},
      {"extra word", head + "param 1 1 slider \"A\" 3 4\n", "line 4: unexpected '4' at the end"},
      {"colour range", head + "param 1 1 color \"A\" 255 0 0 256\n", "bad colour blue '256'"},
      {"not finite", head + "param 1 1 float \"A\" nan\n", "bad float value 'nan'"},
      {"name unquoted", head + "param 1 1 slider A 3\n",
       "expected the parameter's name in double quotes"},
      {"open quote", head + "param 1 1 slider \"A 3\n",
       "line 4: a text has no closing double quote"},
      {"orphan key", head + "key 0 slider 1\n", "line 4: a keyframe before any 'param' line"},
      {"key kind", head + "param 1 1 slider \"A\" 3\nkey 0 float 1\n",
       "line 5: a keyframe of another kind than parameter 1"},
      {"repeated param", head + "param 2 1 slider \"A\" 3\nparam 2 1 slider \"A\" 3\n",
       "line 5: parameter 2 is out of order or repeated"},
      {"odd hex", head + "sequence 7\nend\n", "line 4: the sequence data has an odd number"},
      {"bad hex", head + "sequence 7g\nend\n", "holds a character that is not hex"},
      {"layer kind", head + "layer 3 picture\n", "unknown layer 'picture' (accepted: none, input"},
      {"after end", head + "sequence\nend\nparam 1 1 slider \"A\" 3\n",
       "line 6: text after the 'end'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_HOST_ERROR(parseProject(c.text, "'p'"), c.message);
  }
}

TEST(ProjectFile, WritesWholeFilesAndSaysWhatIsWrongWithMissingOnes) {
  ScopedTempFolder folder;
  const std::string path = folder.path() + "/shot.dsproj";
  writeProjectFile(path, sampleProject());
  expectSameProject(readProjectFile(path), sampleProject());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left
  EXPECT_HOST_ERROR(readProjectFile(folder.path() + "/none.dsproj"), "no such file");
  EXPECT_HOST_ERROR(writeProjectFile(folder.path() + "/no/such/folder.dsproj", sampleProject()),
                    "check that its folder exists");
}

// Four parameters of different kinds; the sequence data is one number that a resetup
// increments, so a restore shows that the flat bytes went through the effect.
PF_Err projectEffect(PF_Cmd cmd, PF_InData* in, PF_OutData* out) {
  auto* utils = in->utils;
  switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: {
      PF_ParamDef defs[] = {paramDef(PF_Param_SLIDER, "Count"), paramDef(PF_Param_POINT, "Centre"),
                            paramDef(PF_Param_LAYER, "Matte"),
                            paramDef(PF_Param_FLOAT_SLIDER, "Size")};
      for (int i = 0; i < 4; ++i) {
        defs[i].uu.id = 20 + i;
        in->inter.add_param(in->effect_ref, -1, &defs[i]);
      }
      out->num_params = 5;
      return PF_Err_NONE;
    }
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP: {
      std::int32_t number = 1;
      if (cmd == PF_Cmd_SEQUENCE_RESETUP && utils->host_get_handle_size(in->sequence_data) == 4) {
        std::memcpy(&number, utils->host_lock_handle(in->sequence_data), 4);
        utils->host_unlock_handle(in->sequence_data);
        number += 100;
      }
      // An effect disposes the handle it replaces.
      if (cmd == PF_Cmd_SEQUENCE_RESETUP && in->sequence_data != nullptr)
        utils->host_dispose_handle(in->sequence_data);
      out->sequence_data = utils->host_new_handle(4);
      std::memcpy(utils->host_lock_handle(out->sequence_data), &number, 4);
      utils->host_unlock_handle(out->sequence_data);
      return PF_Err_NONE;
    }
    case PF_Cmd_SEQUENCE_FLATTEN: {
      PF_Handle flat = utils->host_new_handle(4);
      std::memcpy(utils->host_lock_handle(flat), utils->host_lock_handle(out->sequence_data), 4);
      utils->host_unlock_handle(flat);
      utils->host_unlock_handle(out->sequence_data);
      utils->host_dispose_handle(out->sequence_data);
      out->sequence_data = flat;
      return PF_Err_NONE;
    }
    case PF_Cmd_SEQUENCE_SETDOWN: utils->host_dispose_handle(in->sequence_data); return PF_Err_NONE;
    default: return kHookDefault;
  }
}

std::int32_t sequenceNumber(const EffectInstance& instance) {
  std::int32_t number = 0;
  std::memcpy(&number, HandleStore::lock(instance.sequenceData()), 4);
  HandleStore::unlock(instance.sequenceData());
  return number;
}

TEST(ProjectFile, RestoresValuesKeyframesLayersAndSequenceData) {
  HookedEffect effect([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                         void*) { return projectEffect(cmd, in, out); });
  Host host(effect.module);
  auto instance = host.createInstance(100, 50);
  instance->setValue(1, ParamValue::slider(5));
  instance->setKeyframe(1, 0, ParamValue::slider(5));
  instance->setKeyframe(1, 10, ParamValue::slider(50));
  instance->setValue(2, ParamValue::point(20 << 16, 10 << 16));
  instance->setValue(4, ParamValue::floatSlider(2.5));
  const Project saved =
      captureProject(host, *instance, {{3, {LayerAssignment::Kind::File, "matte.png"}}});
  EXPECT_EQ(saved.sequenceData, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  ASSERT_EQ(saved.params.size(), 3u);  // the layer has no value of its own

  std::vector<std::string> loaded;
  const auto layer = std::make_shared<World>(2, 2, Depth::Bits8);
  const Project reread = parseProject(formatProject(saved), "'t'");
  auto restored = restoreProject(host, reread, 100, 50, [&](const std::string& path) {
    loaded.push_back(path);
    return layer;
  });
  EXPECT_EQ(sequenceNumber(*restored), 101);
  EXPECT_EQ(loaded, std::vector<std::string>{"matte.png"});
  EXPECT_EQ(restored->valueAt(1, 5).u.sd.value, 28);  // between the keyframes 5 and 50
  EXPECT_EQ(restored->trackAt(1).definition().u.sd.value, 5);
  EXPECT_EQ(restored->valueAt(2, 0).u.td.x_value, 20 << 16);
  EXPECT_EQ(restored->valueAt(4, 0).u.fs_d.value, 2.5);

  // On a layer of twice the size, the point keeps its place relative to the layer.
  auto larger = restoreProject(host, reread, 200, 100, [&](const std::string&) { return layer; });
  EXPECT_EQ(larger->valueAt(2, 0).u.td.x_value, 40 << 16);
  EXPECT_EQ(larger->valueAt(2, 0).u.td.y_value, 20 << 16);
}

TEST(ProjectFile, RefusesAProjectOfAnotherEffectOrParameterList) {
  HookedEffect effect([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                         void*) { return projectEffect(cmd, in, out); });
  Host host(effect.module);
  auto instance = host.createInstance(10, 10);
  const Project good = captureProject(host, *instance, {});
  const auto noLayers = [](const std::string&) { return std::shared_ptr<const World>(); };

  Project other = good;
  other.matchName = "SOMEONE ELSE";
  EXPECT_HOST_ERROR(restoreProject(host, other, 10, 10, noLayers),
                    "is for the effect 'SOMEONE ELSE', not for 'PFHOST HOOK'");
  Project renumbered = good;
  renumbered.params[0].id = 99;
  EXPECT_HOST_ERROR(restoreProject(host, renumbered, 10, 10, noLayers),
                    "parameter 1 is \"Count\" (id 20, slider), the project has id 99, slider");
  Project beyond = good;
  beyond.params.push_back({9, 29, "Extra", ParamValue::slider(1), {}});
  EXPECT_HOST_ERROR(restoreProject(host, beyond, 10, 10, noLayers),
                    "parameter 9 does not exist (the effect has 1 to 4)");
  Project notLayer = good;
  notLayer.layers[1] = {LayerAssignment::Kind::Input, ""};
  EXPECT_HOST_ERROR(restoreProject(host, notLayer, 10, 10, noLayers),
                    "parameter 1 is not a layer parameter");
}

}  // namespace
}  // namespace pfhost
