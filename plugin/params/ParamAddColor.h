// A colour, alpha always 255.
#pragma once

#include "params/BaseParam.h"

class ParamAddColor final : public BaseParam {
public:
  ParamAddColor(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, PF_Pixel dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddColor"; }

  PF_Pixel defaultColor;
};
