// The render commands: the classic render and the smart pre-render / render pair.
#pragma once

#include "PF_EffectAPI.h"
#include "frame/RenderContext.h"

namespace dotscreen::frame {

class BaseFilter;

namespace RenderEntry {

// Both paths fill a RenderContext and hand it to filter.renderFrame().
PF_Err render(BaseFilter& filter, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
              PF_LayerDef* output);
PF_Err smartPreRender(BaseFilter& filter, PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra);
PF_Err smartRender(BaseFilter& filter, PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra);

// The output covers what the input covers.
PF_Err prepareResultRectBase(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                             RenderContext& ctx);
// As the base, except that a mask which can show dots outside the input ("None", "Layer",
// or inverted) makes the output the whole layer at the render's resolution.
PF_Err prepareResultRectCustom(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                               RenderContext& ctx);

// The frame driver of the context's pixel type; PF_Err_UNRECOGNIZED_PARAM_TYPE for a format
// that names none of the three.
PF_Err renderFrameCustom(RenderContext& ctx);

}  // namespace RenderEntry

}  // namespace dotscreen::frame
