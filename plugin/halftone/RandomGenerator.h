// The frame's pseudo-random generator: a 16-bit linear congruential state, seeded anew for
// every frame so a frame draws the same numbers whenever it is rendered.
#pragma once

#include <cstdint>

#include "PF_Types.h"

namespace dotscreen::halftone {

// Protocol of one frame: seedForFrame() once, then per grid point either one cull() (a
// dropped point) or nine draw() calls (a kept point), in generation order.
class RandomGenerator {
 public:
  // state = seed, changed every `randomInterval` frames and cycled through `randomArray`
  // variants, then warmed up by (state mod 10) main steps.
  void seedForFrame(std::int32_t randomSeed, std::int32_t randomInterval, std::int32_t randomArray,
                    A_long currentTime, A_long timeStep);
  static constexpr std::uint64_t kDrawsPerKeptPoint = 9;

  std::int32_t draw();             // one main step; returns the new state 0..65535
  void skipKeptPoint();            // a kept point's draws at once, in one step
  void cull();                     // one cull step
  void cull(std::uint64_t steps);  // `steps` cull steps at once, in O(log steps)

  std::int32_t state = 0;
};

}  // namespace dotscreen::halftone
