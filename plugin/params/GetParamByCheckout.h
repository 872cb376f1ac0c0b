// A reader that checks parameters out of the host at the current time and checks them in.
#pragma once

#include "PF_Blocks.h"
#include "params/ParamGetter.h"

namespace dotscreen::params {

// Values are those at in_data's current time, so a render sees its own frame's values.
// `params` (may be null) is consulted only for the enabled state; `skipLayers` serves the smart
// pre-render, which checks layers out through its own calls.
class GetParamByCheckout final : public ParamGetter {
 public:
  GetParamByCheckout(PF_InData* in, PF_ParamDef** paramArray, bool skipLayerParams)
      : inData(in), params(paramArray), skipLayers(skipLayerParams) {}

  PF_Err getParam(PF_ParamIndex index, PF_ParamDef& out) override;
  PF_Err releaseParam(PF_ParamDef& def) override;
  bool skipsLayers() const override;
  bool isEnabled(PF_ParamIndex index) const override;

  PF_InData* inData;
  PF_ParamDef** params;
  bool skipLayers;
};

}  // namespace dotscreen::params
