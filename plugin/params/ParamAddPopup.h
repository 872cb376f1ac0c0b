// A popup menu: 1-based item numbers, separators ("(-") counted as items.
#pragma once

#include "params/BaseParam.h"

class ParamAddPopup final : public BaseParam {
public:
  ParamAddPopup(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, std::int16_t choices, std::int16_t dflt,
                const char* itemTexts);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddPopup"; }

  std::int16_t numChoices;
  std::int16_t defaultValue;
  const char* items;
};
