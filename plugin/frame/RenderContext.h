// Everything one frame is rendered from: the parameter values and the worlds.
#pragma once

#include "PF_EffectAPI.h"
#include "params/ParamBlock.h"

namespace dotscreen::frame {

// Filled by the classic render in its own frame, or by the smart pre-render in a host
// handle that travels to the smart render. A context is rendered at most once: the frame
// driver scales lengths inside `params`.
struct RenderContext {
  params::ParamBlock params;
  PF_InData* inData;
  PF_EffectWorld* inputWorld;
  PF_EffectWorld* outputWorld;
  PF_PixelFormat pixelFormat;  // the input world's format; PF_PixelFormat_INVALID until known
  bool isSmartRender;          // made by the smart pre-render
};

}  // namespace dotscreen::frame
