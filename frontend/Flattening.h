// Laying a render over a solid colour, for outputs that hold no transparency (JPEG, H.264,
// VP9 without alpha) and for looks printed on paper.
#pragma once

#include "World.h"

namespace frontend {

// Whether any pixel of `world` is less than opaque.
bool hasTransparency(const pfhost::World& world);

// `world` (straight alpha) laid over the opaque 8-bit colour `background`, at the world's
// depth: colour c with alpha a over b gives c·a + b·(1 − a), rounded to nearest at 8 and 16
// bits, and every alpha becomes full.
pfhost::World flattenedOver(const pfhost::World& world, PF_Pixel background);

}  // namespace frontend
