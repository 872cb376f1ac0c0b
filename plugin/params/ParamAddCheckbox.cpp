// Registering, and storing the default of, a checkbox.
#include "params/ParamAddCheckbox.h"

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

ParamAddCheckbox::ParamAddCheckbox(std::uint32_t offset, std::uint32_t size,
                                   const char* paramName, const PF_ParamDef* templ,
                                   const char* boxLabel, std::int8_t dflt, PF_ParamFlags flags)
    : BaseParam(offset, size, paramName, templ),
      label(boxLabel),
      defaultValue(dflt),
      extraFlags(flags) {}

PF_Err ParamAddCheckbox::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int8_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    // Only the low byte counts, so 257 reads as 1; anything but 0 or 1 then is no checkbox
    // state and keeps the built-in default.
    auto stored = static_cast<std::int8_t>(StoredDefaults::readInt(file, name, defaultValue));
    if (stored == 0 || stored == 1) initial = stored;
  }
  beginDef(in, PF_Param_CHECKBOX);
  def.u.bd.u.nameptr = label;
  def.u.bd.value = initial;
  def.u.bd.dephault = static_cast<A_char>(initial);
  def.flags |= extraFlags;
  return submitDef(in, paramId);
}

void ParamAddCheckbox::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.bd.value);
}
