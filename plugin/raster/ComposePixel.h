// Straight-alpha "over" of a dot colour onto one dot-layer pixel, weighted by coverage, and
// onto a run of wholly covered pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PixelTraits.h"

namespace dotscreen::raster {

// Coverage counts the covered sub-samples of the pixel, 0..64. Integer pixels divide the
// pixel's remaining weight by 256 or 32768 (a shift), so a partly covered dot over an
// opaque 8-bit pixel leaves its alpha just below 255.
template <AEUtil::HostPixel P>
inline void composePixel(P& pixel, const P& color, std::int32_t coverage) {
  using Traits = AEUtil::PixelTraits<P>;
  if constexpr (Traits::kIsFloat) {
    const float a = static_cast<float>(
        static_cast<double>(static_cast<float>(coverage) * color.alpha) * 0.015625);
    if (a == 0.0f) return;
    if (pixel.alpha == 0.0f || a == 1.0f) {
      pixel = color;
      pixel.alpha = a;
      return;
    }
    const float k = (1.0f - a) * pixel.alpha;
    const float na = k + a;
    pixel.red = (color.red * a + pixel.red * k) / na;
    pixel.green = (color.green * a + pixel.green * k) / na;
    pixel.blue = (color.blue * a + pixel.blue * k) / na;
    pixel.alpha = na;
  } else {
    using Wide = typename Traits::Wide;
    using Channel = typename Traits::Channel;
    constexpr int kShift = Traits::kFull == 255 ? 8 : 15;
    // trunc(alpha * coverage * 1/64): the product is never negative, so a shift is exact.
    const Wide a = (Wide{color.alpha} * coverage) >> 6;
    if (a == 0) return;
    if (pixel.alpha == 0 || a == Traits::kFull) {
      pixel = color;
      pixel.alpha = static_cast<Channel>(a);
      return;
    }
    const Wide k = ((Traits::kFull - a) * Wide{pixel.alpha}) >> kShift;
    const Wide na = a + k;
    pixel.red = static_cast<Channel>((color.red * a + pixel.red * k) / na);
    pixel.green = static_cast<Channel>((color.green * a + pixel.green * k) / na);
    pixel.blue = static_cast<Channel>((color.blue * a + pixel.blue * k) / na);
    pixel.alpha = static_cast<Channel>(na);
  }
}

// Stores value into count pixels from first on. A block of copies is moved with fixed-size
// copies the compiler turns into vector stores: a run inside a large dot costs its bytes.
template <AEUtil::HostPixel P>
inline void storeRun(P* first, std::int32_t count, const P& value) {
  constexpr std::int32_t kBlock = 128 / sizeof(P);
  if (count < kBlock) {
    // Too short to pay for the block.
    for (P* const end = first + count; first != end; ++first) *first = value;
    return;
  }
  P block[kBlock];
  for (P& p : block) p = value;
  for (; count >= kBlock; count -= kBlock, first += kBlock) std::memcpy(first, block, sizeof block);
  if (count > 0) std::memcpy(first, block, sizeof(P) * static_cast<std::size_t>(count));
}

// composePixel(pixel, color, 64) for each of count pixels from first on. At full coverage
// the colour's weight is the same for every pixel, so it is worked out once: a weight of
// full stores the colour, and so does any non-zero weight over a pixel of alpha 0; the
// others are composed one by one.
template <AEUtil::HostPixel P>
inline void composeFullRun(P* first, std::int32_t count, const P& color) {
  using Traits = AEUtil::PixelTraits<P>;
  using Channel = typename Traits::Channel;
  Channel a;
  if constexpr (Traits::kIsFloat) {
    a = static_cast<float>(static_cast<double>(64.0f * color.alpha) * 0.015625);
  } else {
    a = static_cast<Channel>((typename Traits::Wide{color.alpha} * 64) >> 6);
  }
  if (a == Channel{0}) return;
  P covered = color;
  covered.alpha = a;
  if (a == static_cast<Channel>(Traits::kFull)) {
    storeRun(first, count, covered);
    return;
  }
  P* const end = first + count;
  while (first != end) {
    if (first->alpha != Channel{0}) {
      composePixel(*first, color, 64);
      ++first;
      continue;
    }
    P* empty = first + 1;
    while (empty != end && empty->alpha == Channel{0}) ++empty;
    storeRun(first, static_cast<std::int32_t>(empty - first), covered);
    first = empty;
  }
}

}  // namespace dotscreen::raster
