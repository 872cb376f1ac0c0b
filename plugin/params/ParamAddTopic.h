// The start of a parameter group.
#pragma once

#include "params/BaseParam.h"

// No value: reading and releasing never call the reader.
class ParamAddTopic final : public BaseParam {
public:
  ParamAddTopic(const char* paramName, const PF_ParamDef* templ)
      : BaseParam(0, 0, paramName, templ) {}

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamAddTopic"; }
};
