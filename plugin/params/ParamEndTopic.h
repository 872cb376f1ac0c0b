// The end of a parameter group.
#pragma once

#include "params/BaseParam.h"

// Empty name, all-zero definition, no value.
class ParamEndTopic final : public BaseParam {
public:
  ParamEndTopic() : BaseParam(0, 0, "", nullptr) {}

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamEndTopic"; }
};
