// The host's pixel operations on large rectangles shared among a render's threads, in bands
// of destination rows.
#pragma once

#include "PF_World.h"
#include "Transfer.h"
#include "World.h"

namespace pfhost::transfer {

// What fill, copy and transferRect do, with the destination rows split into up to `threads`
// bands, each done by the same operation on a thread of its own: every pixel comes from the
// same pixels as in one call, so the result is the same bits. One call does it all when the
// rectangle is small, when the call would fail or do nothing, when the destination shares
// bytes with what is read (its rows are then read while others are written), and for copies
// that scale (their sampling is laid out over the whole rectangle).
PF_Err fillInBands(A_long threads, const PF_Pixel& color, const PF_Rect* rect,
                   PF_EffectWorld& world);
PF_Err copyInBands(A_long threads, const PF_EffectWorld& src, PF_EffectWorld& dst,
                   const PF_Rect* srcRect, const PF_Rect* dstRect, Filter filter);
PF_Err transferRectInBands(A_long threads, PF_ModeFlags flags, const PF_Rect* srcRect,
                           const PF_EffectWorld& src, const PF_CompositeMode& mode,
                           const PF_MaskWorld* mask, A_long destX, A_long destY,
                           PF_EffectWorld& dst);

// A new cleared world, cleared in bands on up to `threads` threads.
World clearedInBands(A_long threads, A_long width, A_long height, Depth depth);

}  // namespace pfhost::transfer
