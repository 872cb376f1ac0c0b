// ParamsUI: the enable rules, the distance conversion and the dynamic-flag query.
#include "params/ParamsUI.h"

#include <cstdint>
#include <span>

#include "params/ParamId.h"
#include "params/ParamRegistry.h"
#include "params/PopupItems.h"
#include "params/SequenceData.h"
#include "share/AEUtil/SuiteCache.h"

namespace dotscreen::params {

namespace {

using P = EffectorParam;

// The two distances that "Distance Between" converts.
constexpr ParamId kDotDistances[] = {ParamId::DotDistanceX, ParamId::DotDistanceY};

// The 27 parameters of an effector group that its enable checkbox governs, in the order in
// which they are updated.
constexpr EffectorParam kGoverned[] = {
    P::EffectMap,    P::Angle,           P::Position,       P::CenterDotToFront,
    P::Size,         P::Falloff,         P::CustomMapLayer, P::Tiling,
    P::FitToLayer,   P::PickSourceColor, P::Absolute,       P::AbsSize,
    P::AbsAspect,    P::AbsRotation,     P::AbsOpacity,     P::RatioSize,
    P::RatioAspect,  P::RatioRotation,   P::RatioOpacity,   P::OffsetSize,
    P::OffsetAspect, P::OffsetRotation,  P::OffsetOpacity,  P::Color,
    P::BlendMode,    P::BlendColor,      P::ShiftHue};

// The choices of one group that the rules depend on.
struct GroupChoices {
  EffectMapKind effectMap;
  bool fitToLayer;
  bool absolute;
  bool color;
};

// One rule: its parameters are enabled while the condition holds, disabled otherwise.
struct EnableRule {
  bool (*holds)(const GroupChoices&);
  std::span<const EffectorParam> params;
};

constexpr EffectorParam kCustomMapParams[] = {P::CustomMapLayer, P::Tiling, P::FitToLayer,
                                              P::PickSourceColor};
constexpr EffectorParam kShapedMapParams[] = {P::Size, P::Falloff};
constexpr EffectorParam kAngleParams[] = {P::Angle};
constexpr EffectorParam kPositionParams[] = {P::Position};
constexpr EffectorParam kAbsoluteParams[] = {P::AbsSize, P::AbsAspect, P::AbsRotation,
                                             P::AbsOpacity};
constexpr EffectorParam kColorParams[] = {P::BlendMode, P::BlendColor};

// Applied in order to a group whose effector is on, after all its parameters were enabled.
using Map = EffectMapKind;
const EnableRule kGroupRules[] = {
    {[](const GroupChoices& g) { return g.effectMap == Map::UseCustomMap; }, kCustomMapParams},
    {[](const GroupChoices& g) { return g.effectMap != Map::UseCustomMap; }, kShapedMapParams},
    {[](const GroupChoices& g) {
       return (g.effectMap == Map::UseCustomMap && !g.fitToLayer) || g.effectMap == Map::Linear ||
              g.effectMap == Map::LinearMirror;
     },
     kAngleParams},
    {[](const GroupChoices& g) { return !(g.effectMap == Map::UseCustomMap && g.fitToLayer); },
     kPositionParams},
    {[](const GroupChoices& g) { return g.absolute; }, kAbsoluteParams},
    {[](const GroupChoices& g) { return g.color; }, kColorParams},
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
  const auto id = [group](EffectorParam param) { return paramId(param, group); };
  const bool on = states.checkbox(id(P::Enable));
  for (EffectorParam param : kGoverned) states.setEnabled(id(param), on);
  if (!on) return;
  const GroupChoices choices{static_cast<EffectMapKind>(states.popup(id(P::EffectMap))),
                             states.checkbox(id(P::FitToLayer)), states.checkbox(id(P::Absolute)),
                             states.checkbox(id(P::Color))};
  for (const EnableRule& rule : kGroupRules) {
    const bool holds = rule.holds(choices);
    for (EffectorParam param : rule.params) states.setEnabled(id(param), holds);
  }
}

}  // namespace

namespace ParamsUI {

PF_Err updateParamsUI(PF_InData* in, PF_ParamDef* params[]) {
  AEUtil::SuiteCache suites(in);
  const ParamStates states(in, params, suites.paramUtilsSuite());

  const auto mask = static_cast<MaskMode>(states.popup(paramId(ParamId::Mask)));
  states.setEnabled(paramId(ParamId::MaskTargetLayer), mask == MaskMode::Layer);
  states.setEnabled(paramId(ParamId::InvertMask), mask != MaskMode::None);
  for (int group = 1; group <= kEffectorGroupCount; ++group) applyGroupRules(states, group);

  if (in->sequence_data) {
    if (auto* record = static_cast<SequenceData*>(in->utils->host_lock_handle(in->sequence_data))) {
      if (record->isFlat == 0 && !record->distanceModeKnown) {
        record->distanceMode = states.popup(paramId(ParamId::DistanceBetween));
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
  if (extra->param_index != registry.hostIndexOf(paramId(ParamId::DistanceBetween)) ||
      !in->sequence_data)
    return PF_Err_NONE;
  const PF_HandleSuite1* handles = suites.handleSuite();
  auto* record = static_cast<SequenceData*>(handles->host_lock_handle(in->sequence_data));
  if (!record) return PF_Err_NONE;

  const ParamStates states(in, params, nullptr);
  const std::int32_t choice = states.popup(paramId(ParamId::DistanceBetween));
  if (record->distanceModeKnown && choice != record->distanceMode) {
    record->distanceMode = choice;
    const auto between = static_cast<DistanceBetween>(choice);
    const double dotSize = states.def(paramId(ParamId::DotSize)).u.fs_d.value;
    for (ParamId id : kDotDistances) {
      PF_ParamDef& distance = states.def(paramId(id));
      if (between == DistanceBetween::Dots) {
        const double gap = distance.u.fs_d.value - dotSize;
        distance.u.fs_d.value = gap < 0.0 ? 0.0 : gap;
      } else if (between == DistanceBetween::Centers) {
        distance.u.fs_d.value += dotSize;
      }
    }
    for (ParamId id : kDotDistances)
      states.def(paramId(id)).uu.change_flags |= PF_ChangeFlag_CHANGED_VALUE;
  }
  handles->host_unlock_handle(in->sequence_data);
  return PF_Err_NONE;
}

PF_Err queryDynamicFlags(PF_InData* in, PF_OutData* out) {
  const std::int32_t index =
      ParamRegistry::instance().hostIndexOf(paramId(ParamId::RandomInterval));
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

}  // namespace dotscreen::params
