// The in-front transfer of a large rectangle shared among a render's threads, in bands of
// destination rows.
#pragma once

#include "PF_World.h"

namespace pfhost::transfer {

// What transferRect does, with the destination rows split into up to `threads` bands, each
// composited by transferRect on a thread of its own: every pixel is composed from the same
// source, mask and destination pixels as in one call, so the result is the same bits. One
// call does it all when the rectangle is small, when the call would fail, or when the
// destination shares bytes with the source or the mask (its rows are then read while others
// are written).
PF_Err transferRectInBands(A_long threads, PF_ModeFlags flags, const PF_Rect* srcRect,
                           const PF_EffectWorld& src, const PF_CompositeMode& mode,
                           const PF_MaskWorld* mask, A_long destX, A_long destY,
                           PF_EffectWorld& dst);

}  // namespace pfhost::transfer
