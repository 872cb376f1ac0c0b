// Saved instances: captured and restored through the sequence commands, and refused when they
// do not fit the effect.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "HandleStore.h"
#include "HostTestPlugins.h"
#include "Project.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;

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

TEST(Project, RestoresValuesKeyframesLayersAndSequenceData) {
  HookedEffect effect([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                         void*) { return projectEffect(cmd, in, out); });
  Host host(effect.module);
  auto instance = host.createInstance(100, 50);
  instance->setValue(1, ParamValue::slider(5));
  instance->setKeyframe(1, 0, ParamValue::slider(5));
  instance->setKeyframe(1, 10, ParamValue::slider(50));
  instance->setKeyframe(1, 20, ParamValue::slider(60), Interpolation::Hold);
  instance->setKeyframe(1, 30, ParamValue::slider(90));
  instance->setValue(2, ParamValue::point(20 << 16, 10 << 16));
  instance->setValue(4, ParamValue::floatSlider(2.5));
  const Project saved =
      captureProject(host, *instance, {{3, {LayerAssignment::Kind::File, "matte.png"}}});
  EXPECT_EQ(saved.sequenceData, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  ASSERT_EQ(saved.params.size(), 3u);  // the layer has no value of its own

  std::vector<std::string> loaded;
  const auto layer = std::make_shared<World>(2, 2, Depth::Bits8);
  auto restored = restoreProject(host, saved, 100, 50, [&](const std::string& path) {
    loaded.push_back(path);
    return layer;
  });
  EXPECT_EQ(sequenceNumber(*restored), 101);
  EXPECT_EQ(loaded, std::vector<std::string>{"matte.png"});
  EXPECT_EQ(restored->valueAt(1, 5).u.sd.value, 28);   // between the keyframes 5 and 50
  EXPECT_EQ(restored->valueAt(1, 25).u.sd.value, 60);  // held from frame 20
  EXPECT_EQ(saved.params[0].holds, std::set<double>{20});
  EXPECT_EQ(restored->trackAt(1).definition().u.sd.value, 5);
  EXPECT_EQ(restored->valueAt(2, 0).u.td.x_value, 20 << 16);
  EXPECT_EQ(restored->valueAt(4, 0).u.fs_d.value, 2.5);

  // On a layer of twice the size, the point keeps its place relative to the layer.
  auto larger = restoreProject(host, saved, 200, 100, [&](const std::string&) { return layer; });
  EXPECT_EQ(larger->valueAt(2, 0).u.td.x_value, 40 << 16);
  EXPECT_EQ(larger->valueAt(2, 0).u.td.y_value, 20 << 16);
}

TEST(Project, RefusesAProjectOfAnotherEffectOrParameterList) {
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
  beyond.params.push_back({9, 29, "Extra", ParamValue::slider(1), {}, {}});
  EXPECT_HOST_ERROR(restoreProject(host, beyond, 10, 10, noLayers),
                    "parameter 9 does not exist (the effect has 1 to 4)");
  Project notLayer = good;
  notLayer.layers[1] = {LayerAssignment::Kind::Input, ""};
  EXPECT_HOST_ERROR(restoreProject(host, notLayer, 10, 10, noLayers),
                    "parameter 1 is not a layer parameter");
}

}  // namespace
}  // namespace pfhost
