// Registering, and storing the default of, an integer slider.
#include "params/ParamAddSlider.h"

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

ParamAddSlider::ParamAddSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                               const PF_ParamDef* templ, std::int32_t validMinimum,
                               std::int32_t validMaximum, std::int32_t sliderMinimum,
                               std::int32_t sliderMaximum, std::int32_t dflt)
    : BaseParam(offset, size, paramName, templ),
      validMin(validMinimum),
      validMax(validMaximum),
      sliderMin(sliderMinimum),
      sliderMax(sliderMaximum),
      defaultValue(dflt) {}

PF_Err ParamAddSlider::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int32_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    initial = StoredDefaults::readInt(file, name, defaultValue);
    // The settings file is outside input: a value the slider cannot hold is not handed on.
    if (initial < validMin || initial > validMax) initial = defaultValue;
  }
  beginDef(in, PF_Param_SLIDER);
  PF_SliderDef& sd = def.u.sd;
  sd.value_str[0] = '\0';
  sd.value_desc[0] = '\0';
  sd.valid_min = validMin;
  sd.valid_max = validMax;
  sd.slider_min = sliderMin;
  sd.slider_max = sliderMax;
  sd.value = initial;
  sd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddSlider::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.sd.value);
}
