// CustomFilter: the effect's own handlers.
#include "frame/CustomFilter.h"

#include "frame/RenderEntry.h"
#include "params/ParamsUI.h"

namespace dotscreen::frame {

PF_Err CustomFilter::queryDynamicFlags(PF_InData* in, PF_OutData* out, PF_ParamDef*[],
                                       PF_LayerDef*) {
  return params::ParamsUI::queryDynamicFlags(in, out);
}

PF_Err CustomFilter::prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                                       RenderContext& ctx) {
  return RenderEntry::prepareResultRectCustom(in, out, extra, ctx);
}

PF_Err CustomFilter::renderFrame(RenderContext& ctx) { return RenderEntry::renderFrameCustom(ctx); }

}  // namespace dotscreen::frame
