// The demo's photograph-like picture, made by the program: a sunset sky over hills and a lit
// ball on a meadow, with soft shading from deep shadow to the sun, so that every look has
// the whole range of brightness and a few strong colours to work on.
#pragma once

#include "World.h"

namespace cli {

// The picture at 8 bits, opaque, `width` x `height` pixels (the scene scales with the size).
pfhost::World demoPicture(A_long width, A_long height);

}  // namespace cli
