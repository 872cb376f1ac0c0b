// A floating-point slider, optionally shown as percent.
#pragma once

#include "params/BaseParam.h"

class ParamAddFloatSlider final : public BaseParam {
public:
  ParamAddFloatSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                      const PF_ParamDef* templ, float validMinimum, float validMaximum,
                      float sliderMinimum, float sliderMaximum, float dflt,
                      std::int16_t decimals, std::int16_t valueDisplayFlags, bool phase);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddFloatSlider"; }

  float validMin;
  float validMax;
  float sliderMin;
  float sliderMax;
  float defaultValue;
  std::int16_t precision;
  std::int16_t displayFlags;
  bool wantPhase;
};
