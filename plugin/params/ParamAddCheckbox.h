// A checkbox: 0 off, 1 on.
#pragma once

#include "params/BaseParam.h"

class ParamAddCheckbox final : public BaseParam {
public:
  ParamAddCheckbox(std::uint32_t offset, std::uint32_t size, const char* paramName,
                   const PF_ParamDef* templ, const char* boxLabel, std::int8_t dflt,
                   PF_ParamFlags flags);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddCheckbox"; }

  const char* label;
  std::int8_t defaultValue;
  PF_ParamFlags extraFlags;
};
