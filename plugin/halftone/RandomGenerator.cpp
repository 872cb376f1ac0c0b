// The frame's pseudo-random generator.
#include "halftone/RandomGenerator.h"

namespace dotscreen::halftone {

namespace {

// x -> (x * mul + add) mod 65536. Unsigned arithmetic: the state's low 16 bits alone decide
// the result, also for a negative or large seed.
struct AffineStep {
  std::uint32_t mul, add;

  constexpr std::int32_t apply(std::int32_t x) const {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) * mul + add) & 0xFFFFu);
  }
  // The step that does `first` and then this one.
  constexpr AffineStep after(const AffineStep& first) const {
    return {(mul * first.mul) & 0xFFFFu, (mul * first.add + add) & 0xFFFFu};
  }
};

constexpr AffineStep kMainStep{2061, 7};
constexpr AffineStep kCullStep{6573, 6735};

// `steps` applications of `step`, composed by squaring.
constexpr AffineStep repeated(AffineStep step, std::uint64_t steps) {
  AffineStep total{1, 0};
  while (steps != 0) {
    if (steps & 1u) total = step.after(total);
    step = step.after(step);
    steps >>= 1;
  }
  return total;
}

constexpr AffineStep kKeptPointSteps = repeated(kMainStep, RandomGenerator::kDrawsPerKeptPoint);

}  // namespace

void RandomGenerator::seedForFrame(std::int32_t randomSeed, std::int32_t randomInterval,
                                   std::int32_t randomArray, A_long currentTime, A_long timeStep) {
  // 64-bit quotients: the lowest time divided by -1 would overflow 32 bits. The sum wraps
  // as 32-bit state arithmetic does.
  std::int64_t seed = randomSeed;
  if (randomInterval != 0 && timeStep != 0) {
    const std::int64_t frame = static_cast<std::int64_t>(currentTime) / timeStep;
    const std::int64_t f = frame / randomInterval;
    seed += randomArray != 0 ? f % randomArray : f;
  }
  state = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed));
  for (std::int32_t k = state % 10; k > 0; --k) draw();
}

std::int32_t RandomGenerator::draw() {
  state = kMainStep.apply(state);
  return state;
}

void RandomGenerator::cull() { state = kCullStep.apply(state); }

void RandomGenerator::skipKeptPoint() { state = kKeptPointSteps.apply(state); }

void RandomGenerator::cull(std::uint64_t steps) {
  if (steps == 0) return;
  state = repeated(kCullStep, steps).apply(state);
}

}  // namespace dotscreen::halftone
