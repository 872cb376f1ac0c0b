// Registering, and storing the default of, a floating-point slider.
#include "params/ParamAddFloatSlider.h"

#include <cmath>

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

ParamAddFloatSlider::ParamAddFloatSlider(std::uint32_t offset, std::uint32_t size,
                                         const char* paramName, const PF_ParamDef* templ,
                                         float validMinimum, float validMaximum,
                                         float sliderMinimum, float sliderMaximum, float dflt,
                                         std::int16_t decimals, std::int16_t valueDisplayFlags,
                                         bool phase)
    : BaseParam(offset, size, paramName, templ),
      validMin(validMinimum),
      validMax(validMaximum),
      sliderMin(sliderMinimum),
      sliderMax(sliderMaximum),
      defaultValue(dflt),
      precision(decimals),
      displayFlags(valueDisplayFlags),
      wantPhase(phase) {}

PF_Err ParamAddFloatSlider::addToHost(PF_InData* in, std::int32_t paramId,
                                      const char* iniPath) {
  float initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    double stored = StoredDefaults::readNumber(file, name, defaultValue);
    // Compared before narrowing: a double beyond the float range must not be converted.
    // Outside the valid range (or not a number) the settings file is not trusted.
    if (std::isfinite(stored) && stored >= validMin && stored <= validMax) {
      initial = static_cast<float>(stored);
    }
  }
  beginDef(in, PF_Param_FLOAT_SLIDER);
  PF_FloatSliderDef& fs = def.u.fs_d;
  fs.valid_min = validMin;
  fs.valid_max = validMax;
  fs.slider_min = sliderMin;
  fs.slider_max = sliderMax;
  fs.precision = precision;
  fs.display_flags = displayFlags;
  fs.dephault = initial;
  fs.value = initial;
  fs.curve_tolerance = 0.05f;
  if (wantPhase) fs.fs_flags |= PF_FSliderFlag_WANT_PHASE;
  return submitDef(in, paramId);
}

void ParamAddFloatSlider::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeNumber(iniPath, name, state.at(hostIndex).def.u.fs_d.value);
}
