// Associated (premultiplied) alpha in interleaved file rows, turned into the straight alpha
// the effect works in and back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "ChannelMap.h"

namespace frontend {

// The colour channels are the first three (or the one grey channel) other than alpha; any
// further channel is not colour and keeps its value.
// Colour where alpha is 0 is kept as it stands both ways: in a premultiplied file such a pixel
// adds light without covering (a glow, a flare), and dividing or multiplying by 0 would lose
// it. Integer files hold no such pixels (colour never exceeds alpha), so nothing changes there.
template <pfhost::FileChannel F>
void unpremultiplyRows(F* values, std::size_t pixels, int channels, int alpha) {
  for (std::size_t p = 0; p < pixels; ++p) {
    F* pixel = values + p * static_cast<std::size_t>(channels);
    const F a = pixel[alpha];
    if (a == F{0}) continue;
    for (int c = 0; c < std::min(channels, 3); ++c) {
      if (c == alpha) continue;
      if constexpr (std::is_same_v<F, float>) {
        pixel[c] = pixel[c] / a;
      } else {
        // round(v * full / a), at most full: a colour stored above its alpha is clipped.
        constexpr std::uint64_t kFull = std::numeric_limits<F>::max();
        const std::uint64_t v = (std::uint64_t{pixel[c]} * kFull + a / 2) / a;
        pixel[c] = static_cast<F>(std::min(v, kFull));
      }
    }
  }
}

// Floats only: the one premultiplied format written is OpenEXR.
inline void premultiplyRows(float* values, std::size_t pixels, int channels, int alpha) {
  for (std::size_t p = 0; p < pixels; ++p) {
    float* pixel = values + p * static_cast<std::size_t>(channels);
    const float a = pixel[alpha];
    if (a == 0.0f) continue;
    for (int c = 0; c < std::min(channels, 3); ++c) {
      if (c != alpha) pixel[c] *= a;
    }
  }
}

}  // namespace frontend
