// "Over" of float pixels at full strength, eight at a time in vectors of doubles. Each lane
// takes the host's per-pixel double steps in their order, so the channels are those of the
// per-pixel arithmetic; only which NaN comes out of two NaNs may differ, as it may between
// any two builds of that arithmetic.
#pragma once

#include "PixelTraits.h"

namespace pfhost::transfer {

namespace float_over {
bool wideRuns();  // whether this processor runs the vector build
}  // namespace float_over

// Eight source pixels at full strength over eight destination pixels that share no bytes with
// them, each as composeOver makes it; false, with nothing written, where the processor has no
// vector build.
bool overBlock(const PF_PixelFloat* in, PF_PixelFloat* out);

}  // namespace pfhost::transfer
