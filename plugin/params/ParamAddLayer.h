// A layer parameter; its block field is a pointer into the reading state, or null.
#pragma once

#include "params/BaseParam.h"

// No stored default: the base storeDefault writes nothing.
class ParamAddLayer final : public BaseParam {
public:
  ParamAddLayer(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, std::int32_t dfltLayer);

  PF_Err readValue(ParamBlock* block, ParamGetter& getter, ParamReadState& state) const override;
  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamAddLayer"; }

  std::int32_t defaultLayer;
};
