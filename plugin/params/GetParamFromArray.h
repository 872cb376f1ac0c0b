// A reader over the parameter array that the host passes with the current command.
#pragma once

#include "params/ParamGetter.h"

namespace dotscreen::params {

// Copies the array's records; releasing needs nothing, and it cannot fail.
class GetParamFromArray final : public ParamGetter {
 public:
  explicit GetParamFromArray(PF_ParamDef** paramArray) : params(paramArray) {}

  PF_Err getParam(PF_ParamIndex index, PF_ParamDef& out) override;
  PF_Err releaseParam(PF_ParamDef& def) override;
  bool skipsLayers() const override;
  bool isEnabled(PF_ParamIndex index) const override;

  PF_ParamDef** params;
};

}  // namespace dotscreen::params
