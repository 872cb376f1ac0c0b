// One frame from its render context: background, dot layer, layout, masked composite.
#pragma once

#include "PF_EffectAPI.h"
#include "frame/RenderContext.h"
#include "PixelTraits.h"

// The frame driver of one pixel type. run() clears the output, copies the source under it
// unless "Clear Background" is on, draws the dots into a transparent layer at the current
// resolution and lays that layer over the output in front, through the mask "Mask" chooses.
// The driver scales lengths inside ctx.params, so a context is run at most once.
// Throws the bare code PF_Err_BAD_CALLBACK_PARAM when a suite it needs is missing.
template <AEUtil::HostPixel P>
class FrameDriver {
 public:
  explicit FrameDriver(RenderContext& context) : ctx(context) {}

  PF_Err run();

 private:
  RenderContext& ctx;
};
