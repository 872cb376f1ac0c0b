// ParamsUI: the enable rules, the distance conversion and the dynamic-flag query.
#include "params/ParamsUI.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "params/ParamRegistry.h"
#include "params/SequenceData.h"
#include "share/AEUtil/SuiteCache.h"

namespace {

// Parameter ids of the global settings the rules read or change.
constexpr std::int32_t kDotSizeId = 3;
constexpr std::int32_t kDistanceBetweenId = 8;
constexpr std::int32_t kDotDistanceXId = 9;
constexpr std::int32_t kDotDistanceYId = 10;
constexpr std::int32_t kMaskId = 14;
constexpr std::int32_t kMaskTargetLayerId = 15;
constexpr std::int32_t kInvertMaskId = 16;
constexpr std::int32_t kRandomIntervalId = 20;

constexpr std::int32_t kMaskNone = 2;
constexpr std::int32_t kMaskLayer = 3;
constexpr std::int32_t kDistanceDots = 1;
constexpr std::int32_t kDistanceCenters = 2;
constexpr std::int32_t kMapUseCustom = 1;
constexpr std::int32_t kMapLinear = 5;
constexpr std::int32_t kMapLinearMirror = 6;

// The 27 parameters of an effector group that its enable checkbox governs, in the order in
// which they are updated.
// clang-format off
enum Slot : std::size_t {
  EffectMap, Angle, Position, CenterDotToFront, Size, Falloff, CustomMapLayer, Tiling,
  FitToLayer, PickSourceColor, Absolute, AbsSize, AbsAspect, AbsRotation, AbsOpacity,
  RatioSize, RatioAspect, RatioRotation, RatioOpacity, OffsetSize, OffsetAspect,
  OffsetRotation, OffsetOpacity, Color, BlendMode, BlendColor, ShiftHue, kSlotCount
};
// clang-format on

// Group 1's id, and how far the ids of groups 2 and 3 step from it: most rows step by 30,
// the rows added in later versions by 1.
struct SlotId {
  std::int32_t first;
  std::int32_t step;
};

constexpr SlotId kEnableId{37, 30};
constexpr SlotId kSlotIds[kSlotCount] = {
    {136, 1}, {40, 30}, {41, 30}, {126, 1}, {42, 30}, {43, 30}, {45, 30}, {133, 1}, {139, 1},
    {129, 1}, {46, 30}, {47, 30}, {48, 30}, {49, 30}, {50, 30}, {52, 30}, {53, 30}, {54, 30},
    {55, 30}, {57, 30}, {58, 30}, {59, 30}, {60, 30}, {61, 30}, {62, 30}, {63, 30}, {64, 30}};

constexpr std::int32_t idOf(SlotId slot, int group) { return slot.first + slot.step * (group - 1); }

// The choices of one group that the rules depend on.
struct GroupChoices {
  std::int32_t effectMap;
  bool fitToLayer;
  bool absolute;
  bool color;
};

// One rule: its parameters are enabled while the condition holds, disabled otherwise.
struct EnableRule {
  bool (*holds)(const GroupChoices&);
  std::span<const Slot> slots;
};

constexpr Slot kCustomMapSlots[] = {CustomMapLayer, Tiling, FitToLayer, PickSourceColor};
constexpr Slot kShapedMapSlots[] = {Size, Falloff};
constexpr Slot kAngleSlots[] = {Angle};
constexpr Slot kPositionSlots[] = {Position};
constexpr Slot kAbsoluteSlots[] = {AbsSize, AbsAspect, AbsRotation, AbsOpacity};
constexpr Slot kColorSlots[] = {BlendMode, BlendColor};

// Applied in order to a group whose effector is on, after all its parameters were enabled.
const EnableRule kGroupRules[] = {
    {[](const GroupChoices& g) { return g.effectMap == kMapUseCustom; }, kCustomMapSlots},
    {[](const GroupChoices& g) { return g.effectMap != kMapUseCustom; }, kShapedMapSlots},
    {[](const GroupChoices& g) {
       return (g.effectMap == kMapUseCustom && !g.fitToLayer) || g.effectMap == kMapLinear ||
              g.effectMap == kMapLinearMirror;
     },
     kAngleSlots},
    {[](const GroupChoices& g) { return !(g.effectMap == kMapUseCustom && g.fitToLayer); },
     kPositionSlots},
    {[](const GroupChoices& g) { return g.absolute; }, kAbsoluteSlots},
    {[](const GroupChoices& g) { return g.color; }, kColorSlots},
};

// Reads values from the command's parameter array and shows new enabled states.
class ParamStates {
 public:
  ParamStates(const PF_InData* in, PF_ParamDef** array, const PF_ParamUtilsSuite1* suite)
      : inData(in), params(array), utils(suite), registry(ParamRegistry::instance()) {}

  PF_ParamDef& def(std::int32_t id) const { return *params[registry.hostIndexOf(id)]; }
  std::int32_t popup(std::int32_t id) const { return def(id).u.pd.value; }
  bool checkbox(std::int32_t id) const { return def(id).u.bd.value != 0; }

  // The host learns the state through a copy; the array itself keeps its flags.
  void setEnabled(std::int32_t id, bool enabled) const {
    const std::int32_t index = registry.hostIndexOf(id);
    PF_ParamDef copy = *params[index];
    if (enabled) {
      copy.ui_flags &= ~PF_PUI_DISABLED;
    } else {
      copy.ui_flags |= PF_PUI_DISABLED;
    }
    utils->PF_UpdateParamUI(inData->effect_ref, index, &copy);
  }

 private:
  const PF_InData* inData;
  PF_ParamDef** params;
  const PF_ParamUtilsSuite1* utils;
  const ParamRegistry& registry;
};

void applyGroupRules(const ParamStates& states, int group) {
  const bool on = states.checkbox(idOf(kEnableId, group));
  for (const SlotId& slot : kSlotIds) states.setEnabled(idOf(slot, group), on);
  if (!on) return;
  const GroupChoices choices{states.popup(idOf(kSlotIds[EffectMap], group)),
                             states.checkbox(idOf(kSlotIds[FitToLayer], group)),
                             states.checkbox(idOf(kSlotIds[Absolute], group)),
                             states.checkbox(idOf(kSlotIds[Color], group))};
  for (const EnableRule& rule : kGroupRules) {
    const bool holds = rule.holds(choices);
    for (Slot slot : rule.slots) states.setEnabled(idOf(kSlotIds[slot], group), holds);
  }
}

}  // namespace

namespace ParamsUI {

PF_Err updateParamsUI(PF_InData* in, PF_ParamDef* params[]) {
  AEUtil::SuiteCache suites(in);
  const ParamStates states(in, params, suites.paramUtilsSuite());

  const std::int32_t mask = states.popup(kMaskId);
  states.setEnabled(kMaskTargetLayerId, mask == kMaskLayer);
  states.setEnabled(kInvertMaskId, mask != kMaskNone);
  for (int group = 1; group <= 3; ++group) applyGroupRules(states, group);

  if (in->sequence_data) {
    if (auto* record = static_cast<SequenceData*>(in->utils->host_lock_handle(in->sequence_data))) {
      if (record->isFlat == 0 && !record->distanceModeKnown) {
        record->distanceMode = states.popup(kDistanceBetweenId);
        record->distanceModeKnown = true;
      }
      in->utils->host_unlock_handle(in->sequence_data);
    }
  }
  return PF_Err_NONE;
}

PF_Err userChangedParam(PF_InData* in, PF_ParamDef* params[],
                        const PF_UserChangedParamExtra* extra) {
  AEUtil::SuiteCache suites(in);
  const ParamRegistry& registry = ParamRegistry::instance();
  if (extra->param_index != registry.hostIndexOf(kDistanceBetweenId) || !in->sequence_data)
    return PF_Err_NONE;
  const PF_HandleSuite1* handles = suites.handleSuite();
  auto* record = static_cast<SequenceData*>(handles->host_lock_handle(in->sequence_data));
  if (!record) return PF_Err_NONE;

  const ParamStates states(in, params, nullptr);
  const std::int32_t choice = states.popup(kDistanceBetweenId);
  if (record->distanceModeKnown && choice != record->distanceMode) {
    record->distanceMode = choice;
    const double dotSize = states.def(kDotSizeId).u.fs_d.value;
    for (std::int32_t id : {kDotDistanceXId, kDotDistanceYId}) {
      PF_ParamDef& distance = states.def(id);
      if (choice == kDistanceDots) {
        const double gap = distance.u.fs_d.value - dotSize;
        distance.u.fs_d.value = gap < 0.0 ? 0.0 : gap;
      } else if (choice == kDistanceCenters) {
        distance.u.fs_d.value += dotSize;
      }
    }
    for (std::int32_t id : {kDotDistanceXId, kDotDistanceYId})
      states.def(id).uu.change_flags |= PF_ChangeFlag_CHANGED_VALUE;
  }
  handles->host_unlock_handle(in->sequence_data);
  return PF_Err_NONE;
}

PF_Err queryDynamicFlags(PF_InData* in, PF_OutData* out) {
  const std::int32_t index = ParamRegistry::instance().hostIndexOf(kRandomIntervalId);
  PF_ParamDef def{};
  // Without a value there is nothing to decide on, and nothing of ours to hand back.
  if (in->inter.checkout_param(in->effect_ref, index, in->current_time, in->time_step,
                               in->time_scale, &def) != PF_Err_NONE)
    return PF_Err_NONE;
  in->inter.checkin_param(in->effect_ref, &def);
  if (def.u.sd.value != 0) {
    out->out_flags |= PF_OutFlag_WIDE_TIME_INPUT;
  } else {
    out->out_flags &= ~PF_OutFlag_WIDE_TIME_INPUT;
  }
  return PF_Err_NONE;
}

}  // namespace ParamsUI
