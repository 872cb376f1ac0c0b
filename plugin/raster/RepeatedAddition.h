// The value that literal repeated addition of one step reaches, found without making every
// addition.
#pragma once

#include <cstdint>

namespace dotscreen::raster {

// The result of `count` additions `x = x + step` starting at `start`, bit for bit as the
// loop rounds them, in O(number of binades crossed) rather than O(count).
double addRepeatedly(double start, double step, std::uint64_t count);

}  // namespace dotscreen::raster
