// Straight-alpha "over" of a dot colour onto one dot-layer pixel, weighted by coverage.
#pragma once

#include <cstdint>

#include "PixelTraits.h"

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
