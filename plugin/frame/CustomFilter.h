// This effect's filter: the base framework with the effect's own render and interface rules.
#pragma once

#include "frame/BaseFilter.h"

namespace dotscreen::frame {

class CustomFilter : public BaseFilter {
 public:
  PF_Err queryDynamicFlags(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                           PF_LayerDef* output) override;
  PF_Err prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                           RenderContext& ctx) override;
  PF_Err renderFrame(RenderContext& ctx) override;
};

}  // namespace dotscreen::frame
