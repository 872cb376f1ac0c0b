// An integer slider.
#pragma once

#include "params/BaseParam.h"

class ParamAddSlider final : public BaseParam {
public:
  ParamAddSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                 const PF_ParamDef* templ, std::int32_t validMinimum, std::int32_t validMaximum,
                 std::int32_t sliderMinimum, std::int32_t sliderMaximum, std::int32_t dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddSlider"; }

  std::int32_t validMin;
  std::int32_t validMax;
  std::int32_t sliderMin;
  std::int32_t sliderMax;
  std::int32_t defaultValue;
};
