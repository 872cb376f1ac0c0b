// One frame from its parameter values and worlds: background, dot layer, layout, masked
// composite.
#pragma once

#include "PF_EffectAPI.h"
#include "PixelTraits.h"
#include "params/ParamBlock.h"

namespace dotscreen::halftone {

// The frame driver of one pixel type. run() clears the output, copies the source under it
// unless "Clear Background" is on, draws the dots into a transparent layer at the current
// resolution and lays that layer over the output in front, through the mask "Mask" chooses.
// The driver scales lengths inside the block of values, so a block is run at most once.
// `smartRender` says which render path called: the composite's source rectangle depends on
// it. Throws the bare code PF_Err_BAD_CALLBACK_PARAM when a suite it needs is missing.
template <AEUtil::HostPixel P>
class FrameDriver {
 public:
  FrameDriver(PF_InData* inData, params::ParamBlock& values, PF_EffectWorld& inputWorld,
              PF_EffectWorld& outputWorld, bool smartRender)
      : in(inData),
        params(values),
        input(inputWorld),
        output(outputWorld),
        isSmartRender(smartRender) {}

  PF_Err run();

 private:
  PF_InData* in;
  params::ParamBlock& params;
  PF_EffectWorld& input;
  PF_EffectWorld& output;
  bool isSmartRender;
};

}  // namespace dotscreen::halftone
