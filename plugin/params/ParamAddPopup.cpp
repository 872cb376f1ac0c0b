// Registering, and storing the default of, a popup.
#include "params/ParamAddPopup.h"

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

ParamAddPopup::ParamAddPopup(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, std::int16_t choices, std::int16_t dflt,
                             const char* itemTexts)
    : BaseParam(offset, size, paramName, templ),
      numChoices(choices),
      defaultValue(dflt),
      items(itemTexts) {}

PF_Err ParamAddPopup::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int16_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    // The low 16 bits as a signed number (65537 reads as 1); an item the menu does not have
    // keeps the built-in default.
    auto stored = static_cast<std::int16_t>(StoredDefaults::readInt(file, name, defaultValue));
    if (stored >= 1 && stored <= numChoices) initial = stored;
  }
  beginDef(in, PF_Param_POPUP);
  def.u.pd.num_choices = numChoices;
  def.u.pd.u.namesptr = items;
  def.u.pd.value = initial;
  def.u.pd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddPopup::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.pd.value);
}
