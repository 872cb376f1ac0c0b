// "Over" onto exactly opaque integer destination pixels at full strength, in integers. The
// host's double arithmetic gives every channel there as (sc * a + dc * (full - a)) / full
// rounded half up, with an opaque alpha: at 16 bits every step of it is exact (the units are
// binary fractions), and at 8 bits the exact quotient has a denominator of 255, so it never
// lies within the doubles' error of a half, and an integer one is rounded as it is. The
// integers here give the same channels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PixelTraits.h"

namespace pfhost::transfer {

// One pixel: a source alpha strictly between 0 and full scale over an opaque destination.
template <class P>
[[gnu::always_inline]] inline P overOpaque(typename AEUtil::PixelTraits<P>::Channel alpha,
                                           const P& s, const P& d) {
  using Traits = AEUtil::PixelTraits<P>;
  using Channel = typename Traits::Channel;
  const std::uint32_t a = alpha;
  const std::uint32_t rest = Traits::kFull - a;
  const auto mix = [&](Channel sc, Channel dc) {
    const std::uint64_t sum = std::uint64_t{sc} * a + std::uint64_t{dc} * rest;
    if constexpr (sizeof(Channel) == 1) {
      return static_cast<Channel>((2 * sum + 255) / 510);
    } else {
      // Channels beyond full scale clamp to it, as the unit values do.
      constexpr std::uint64_t kTop = std::uint64_t{Traits::kFull} * Traits::kFull;
      return static_cast<Channel>((std::min(sum, kTop) + Traits::kFull / 2) / Traits::kFull);
    }
  };
  return {static_cast<Channel>(Traits::kFull), mix(s.red, d.red), mix(s.green, d.green),
          mix(s.blue, d.blue)};
}

// Whether pixels are all exactly opaque, as the destination of overOpaqueRun must be. Alpha
// comes first in every pixel: one exclusive-or with full scale clears it exactly when it is.
template <class P, std::size_t count>
[[gnu::always_inline]] inline bool allExactlyOpaque(const P* p) {
  using Traits = AEUtil::PixelTraits<P>;
  static_assert(!Traits::kIsFloat && count % 4 == 0);
  using Words [[gnu::vector_size(16)]] = std::uint64_t;
  constexpr std::uint64_t kAlphas = sizeof(P) == 4 ? 0x000000ff000000ffull : 0xffffull;
  constexpr std::uint64_t kWant = kAlphas & (sizeof(P) == 4 ? 0xffffffffffffffffull : 0x8000ull);
  Words differs{};
  for (std::size_t k = 0; k < count * sizeof(P); k += sizeof(Words)) {
    Words w;
    std::memcpy(&w, reinterpret_cast<const std::uint8_t*>(p) + k, sizeof w);
    differs |= (w ^ kWant) & kAlphas;
  }
  return (differs[0] | differs[1]) == 0;
}

// `count` source pixels, a multiple of 8, at full strength over as many exactly opaque
// destination pixels that share no bytes with them: each comes out as composeOver makes it
// (a transparent source leaves its destination, one at or beyond full scale replaces it), many
// computed side by side.
void overOpaqueRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count);
void overOpaqueRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count);

// The two builds overOpaqueRun chooses between by the processor, for tests to hold both to the
// same results: 16-byte vectors anywhere, and 32-byte ones where AVX2 runs.
namespace opaque_over {
void portableRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count);
void portableRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count);
bool wideRuns();  // whether this processor runs the wide build
void wideRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count);
void wideRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count);
}  // namespace opaque_over

}  // namespace pfhost::transfer
