// How the result of one instance of an effect stack combines with what lies below it. Both are
// straight-alpha pictures; with a and c the alpha and a colour channel in 0..1, above (a_s,
// c_s) over below (a_b, c_b):
//   a   = a_s + a_b (1 - a_s)
//   a c = a_s (1 - a_b) c_s + a_s a_b B(c_s, c_b) + (1 - a_s) a_b c_b
// where B is c_s for Normal and c_s c_b for Multiply: where both are opaque, Normal shows the
// one above and Multiply their product (inks printed over one another); where one is
// transparent the other shows as it is. Over a pixel of alpha 0 the result is the pixel above
// exactly, and a pixel above of alpha 0 leaves the one below exactly. 8 and 16-bit results
// are rounded to the nearest step; float colours are not limited, float alphas are taken in
// 0..1.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "World.h"

namespace frontend {

enum class CombineMode { Normal, Multiply };

// "normal" or "multiply"; nothing for other text.
std::optional<CombineMode> parseCombineMode(const std::string& text);

template <AEUtil::HostPixel P>
P combinePixel(CombineMode mode, const P& below, const P& above) {
  using T = AEUtil::PixelTraits<P>;
  using Channel = typename T::Channel;
  const auto unit = [](Channel c) {
    return static_cast<double>(c) / static_cast<double>(T::kFull);
  };
  const auto alphaOf = [&](Channel c) { return std::clamp(unit(c), 0.0, 1.0); };
  const double as = alphaOf(above.alpha);
  const double ab = alphaOf(below.alpha);
  if (as == 0.0) return below;
  if (ab == 0.0) return above;
  const double a = as + ab * (1.0 - as);
  const auto store = [](double v) -> Channel {
    if constexpr (T::kIsFloat) {
      return static_cast<Channel>(v);
    } else {
      return static_cast<Channel>(std::clamp(std::floor(v * static_cast<double>(T::kFull) + 0.5),
                                             0.0, static_cast<double>(T::kFull)));
    }
  };
  const auto mix = [&](Channel s, Channel b) {
    const double cs = unit(s);
    const double cb = unit(b);
    const double blend = mode == CombineMode::Multiply ? cs * cb : cs;
    return store((as * (1.0 - ab) * cs + as * ab * blend + (1.0 - as) * ab * cb) / a);
  };
  return P{store(a), mix(above.red, below.red), mix(above.green, below.green),
           mix(above.blue, below.blue)};
}

// `above` combined onto `below` in place; both of one size and depth (HostError otherwise).
void combineOnto(pfhost::World& below, const pfhost::World& above, CombineMode mode);

}  // namespace frontend
