// The host's pixel operations on world records: fill, copy with scaling, in-front transfer.
#pragma once

#include "PF_World.h"
#include "World.h"

namespace pfhost::transfer {

enum class Filter { Nearest, Bilinear };

// Fills `rect` (the whole world when null) with an 8-bit colour brought to the world's depth:
// c at 8 bits, round(c * 32768 / 255) at 16, c / 255 as float. Clipped to the world.
PF_Err fill(const PF_Pixel& color, const PF_Rect* rect, PF_EffectWorld& world);

// Copies srcRect of src into dstRect of dst (null rectangles mean the whole world). Equal
// sizes copy pixel for pixel; different sizes scale by `filter` (pixel centres mapped onto
// pixel centres; bilinear weights colours by alpha). Depths may differ: channels are
// converted through their full-scale values. Pixels outside either world are skipped.
PF_Err copy(const PF_EffectWorld& src, PF_EffectWorld& dst, const PF_Rect* srcRect,
            const PF_Rect* dstRect, Filter filter);

// Composites srcRect of src (whole world when null) with its top-left corner at (destX, destY)
// of dst, PF_Xfer_IN_FRONT with straight alpha: source over destination. The source alpha is
// multiplied by the composite opacity (opacitySu at 16 bits, opacity otherwise) and by the
// mask's alpha at the pixel, the mask world sitting at its offset in dst; where the mask has
// no pixel (outside it, or a mask world without data) its alpha counts as 0, so an empty mask
// hides everything and an inverted one (PF_MaskFlag_INVERTED: 1 - alpha) shows everything.
// Over a destination pixel of alpha 0 the result is the source pixel with its masked alpha.
// Source and destination must have the same depth; other modes are refused.
PF_Err transferRect(PF_ModeFlags flags, const PF_Rect* srcRect, const PF_EffectWorld& src,
                    const PF_CompositeMode& mode, const PF_MaskWorld* mask, A_long destX,
                    A_long destY, PF_EffectWorld& dst);

// `src` scaled to width x height (nearest) at `depth`; an exact copy when nothing changes.
World resample(const PF_EffectWorld& src, A_long width, A_long height, Depth depth);

}  // namespace pfhost::transfer
