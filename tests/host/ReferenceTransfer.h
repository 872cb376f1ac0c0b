// The host's pixel operations computed one pixel at a time: the reference for the fast ones.
#pragma once

#include "Transfer.h"

namespace pfhost::reference {

PF_Err fill(const PF_Pixel& color, const PF_Rect* rect, PF_EffectWorld& world);
PF_Err copy(const PF_EffectWorld& src, PF_EffectWorld& dst, const PF_Rect* srcRect,
            const PF_Rect* dstRect, transfer::Filter filter);
PF_Err transferRect(PF_ModeFlags flags, const PF_Rect* srcRect, const PF_EffectWorld& src,
                    const PF_CompositeMode& mode, const PF_MaskWorld* mask, A_long destX,
                    A_long destY, PF_EffectWorld& dst);

}  // namespace pfhost::reference
