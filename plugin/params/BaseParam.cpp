// What all descriptors share: construction, reading, releasing and the add_param call.
#include "params/BaseParam.h"

#include <cstring>

#include "params/ParamGetter.h"
#include "params/ParamReadState.h"
#include "params/ParamRegistry.h"
#include "params/StoredDefaults.h"

namespace dotscreen::params {

BaseParam::BaseParam(std::uint32_t offset, std::uint32_t size, const char* paramName,
                     const PF_ParamDef* templ)
    : name(paramName),
      def{},
      hostIndex(ParamRegistry::instance().takeHostIndex()),
      valueOffset(offset),
      valueSize(size) {
  if (templ != nullptr) def = *templ;
}

PF_Err BaseParam::readValue(ParamBlock* block, ParamGetter& getter, ParamReadState& state) const {
  if (valueSize == 0) return PF_Err_NONE;
  ParamReadState::Entry& entry = state.at(hostIndex);
  PF_Err err = getter.getParam(hostIndex, entry.def);
  if (err == PF_Err_NONE) {
    entry.fetched = true;
    // Every value record starts with its value, so the field takes the union's first bytes.
    if (block != nullptr) {
      std::memcpy(reinterpret_cast<unsigned char*>(block) + valueOffset, &entry.def.u, valueSize);
    }
  }
  return err;
}

PF_Err BaseParam::releaseValue(ParamGetter& getter, ParamReadState& state) const {
  if (valueSize == 0) return PF_Err_NONE;
  ParamReadState::Entry& entry = state.at(hostIndex);
  if (!entry.fetched) return PF_Err_NONE;
  PF_Err err = getter.releaseParam(entry.def);
  entry.fetched = false;
  return err;
}

void BaseParam::storeDefault(const char*, const ParamReadState&) const {}

const char* BaseParam::storedDefaultsFile(const PF_InData* in, const char* iniPath) {
  return iniPath != nullptr && usesStoredDefaults(in) ? iniPath : nullptr;
}

void BaseParam::beginDef(PF_InData* in, PF_ParamType type, bool withName) {
  def.param_type = type;
  if (withName) in->utils->ansi.strcpy(def.name, name);
}

PF_Err BaseParam::submitDef(PF_InData* in, std::int32_t paramId) {
  def.uu.id = paramId;
  return in->inter.add_param(in->effect_ref, -1, &def);
}

}  // namespace dotscreen::params
