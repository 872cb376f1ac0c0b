// CustomFilter: the effect's own handlers.
#include "frame/CustomFilter.h"

#include "frame/RenderEntry.h"

PF_Err CustomFilter::queryDynamicFlags(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
  return PF_Err_NONE;
}

PF_Err CustomFilter::prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                                       RenderContext& ctx) {
  return RenderEntry::prepareResultRectCustom(in, out, extra, ctx);
}

PF_Err CustomFilter::renderFrame(RenderContext& ctx) { return RenderEntry::renderFrameCustom(ctx); }
