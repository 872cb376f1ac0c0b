// Fast-forwarding x = x + step.
//
// While the running value and every exact sum stay inside one stretch of doubles with a
// constant spacing u (a binade, or the subnormal range with its neighbour), each addition
// rounds the step to a multiple of u in the same way, so the value grows by one fixed
// increment per addition. Only a tie can vary: a tie rounds to an even multiple of u, so
// once a sum started on the spacing u has been rounded, the running value is even and the
// increment no longer changes. The shortcut is therefore taken after three literal
// additions that end inside the stretch (the first one may start outside it, off the
// spacing), and only while each result stays at least u inside it.
#include "raster/RepeatedAddition.h"

#include <cmath>
#include <limits>

namespace dotscreen::raster {

namespace {

// Below this magnitude the spacing of doubles is 2^-1074 on both sides of zero.
constexpr double kTinyLimit = 0x1p-1021;
constexpr double kTinySpacing = 0x1p-1074;

// The stretch around `v` for an increasing walk: its spacing and the largest value a
// result may reach with the rounding still made on that spacing.
struct Stretch {
  double spacing;
  double innerHigh;  // results above this may have been rounded on another spacing
  double innerLow;
};

Stretch stretchOf(double v) {
  const double magnitude = std::fabs(v);
  if (magnitude < kTinyLimit) {
    return {kTinySpacing, kTinyLimit - kTinySpacing, -kTinyLimit + kTinySpacing};
  }
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const double low = std::ldexp(1.0, exponent - 1);  // largest power of two <= |v|
  const double spacing = std::ldexp(1.0, exponent - 53);
  // (2 - 2^-52) * low is the largest double below 2 * low, also for the top binade.
  const double below = std::ldexp(2.0 - 0x1p-52, exponent - 1);
  if (v > 0.0) return {spacing, below - spacing, low + spacing};
  return {spacing, -low - spacing, -below + spacing};
}

bool inside(const Stretch& s, double v) { return v >= s.innerLow && v <= s.innerHigh; }

// `step` > 0, both finite.
double addPositiveSteps(double x, double step, std::uint64_t count) {
  while (count > 0) {
    x = x + step;
    --count;
    if (count == 0) break;
    const Stretch stretch = stretchOf(x);
    if (!inside(stretch, x)) continue;
    // x lies on the stretch's spacing now; the next sum rounds on it and settles a tie.
    x = x + step;
    --count;
    if (count == 0 || !inside(stretch, x)) continue;
    const double settled = x;
    x = x + step;
    --count;
    if (!inside(stretch, x)) continue;
    const double increment = x - settled;  // exact: both lie in one binade
    if (increment == 0.0) return x;        // the step is lost in rounding for good
    const double room = std::floor((stretch.innerHigh - x) / increment) - 2.0;
    if (room < 1.0 || count == 0) continue;
    const double maxCount = static_cast<double>(count);
    const std::uint64_t jump = room >= maxCount ? count : static_cast<std::uint64_t>(room);
    // jump * increment and the sum are exact: the result is a multiple of the spacing
    // inside the stretch.
    const double target = x + static_cast<double>(jump) * increment;
    if (target > stretch.innerHigh) continue;
    x = target;
    count -= jump;
  }
  return x;
}

}  // namespace

double addRepeatedly(double start, double step, std::uint64_t count) {
  if (count == 0) return start;
  if (step == 0.0 || !std::isfinite(start) || !std::isfinite(step)) {
    // Such walks settle after at most two additions (-0 + 0 is +0; infinities stay).
    double x = start;
    for (std::uint64_t k = 0; k < count && k < 2; ++k) x = x + step;
    return x;
  }
  if (step > 0.0) return addPositiveSteps(start, step, count);
  // Rounding to nearest is symmetric; only an exact zero differs (the loop gives +0).
  const double mirrored = -addPositiveSteps(-start, -step, count);
  return mirrored == 0.0 ? 0.0 : mirrored;
}

}  // namespace dotscreen::raster
