// An angle in 16.16 fixed-point degrees.
#pragma once

#include "params/BaseParam.h"

class ParamAddAngle final : public BaseParam {
public:
  ParamAddAngle(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, PF_Fixed dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddAngle"; }

  PF_Fixed defaultValue;
};
