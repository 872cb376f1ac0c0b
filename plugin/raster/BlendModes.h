// The twelve blend modes that tint a dot colour with an effector's blend colour.
//
// Each mode is one small function per colour channel, opened by its formula; blendPixel
// switches on the mode once per call. Direct modes (Add, Subtract) write the result
// channel; composite modes compute a blended value t that blendNormal lays over the base
// with the blend colour's alpha. Integer pixels keep the shifts by 8 or 15 (dividing by
// 256 or 32768, not 255), so 8-bit Multiply of 255 by 255 gives 254.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PixelTraits.h"

namespace dotscreen::raster {

enum class BlendMode : std::int32_t {
  Normal = 1,
  Add,
  Subtract,
  Multiply,
  Screen,
  Overlay,
  HardLight,
  SoftLight,
  Darken,
  Lighten,
  Difference,
  Exclusion
};

namespace blend_detail {

template <AEUtil::HostPixel P>
using Channel = typename AEUtil::PixelTraits<P>::Channel;

// Integer pixels widen to Wide (int32 for 8-bit, int64 for 16-bit): the same results as
// 32-bit products in range, and no overflow for 16-bit values above 32768.
template <AEUtil::HostPixel P>
using Wide = typename AEUtil::PixelTraits<P>::Wide;

template <AEUtil::HostPixel P>
inline constexpr Wide<P> kFull = AEUtil::PixelTraits<P>::kFull;

template <AEUtil::HostPixel P>
inline constexpr bool kIsFloat = AEUtil::PixelTraits<P>::kIsFloat;

// log2 of the divisor standing in for kFull: 256 for 8-bit, 32768 for 16-bit.
template <AEUtil::HostPixel P>
inline constexpr int kShift = kFull<P> == 255 ? 8 : 15;

// Add: min(full, s*A/full + b). Float: the product in float, the sum in double.
template <AEUtil::HostPixel P>
inline Channel<P> add(Channel<P> b, Channel<P> s, Channel<P> a) {
  if constexpr (kIsFloat<P>) {
    return static_cast<float>(std::min(1.0, static_cast<double>(s * a) + b));
  } else {
    return static_cast<Channel<P>>(std::min<Wide<P>>(kFull<P>, ((Wide<P>{s} * a) >> kShift<P>)+b));
  }
}

// Subtract: max(0, b - s*A/full).
template <AEUtil::HostPixel P>
inline Channel<P> subtract(Channel<P> b, Channel<P> s, Channel<P> a) {
  if constexpr (kIsFloat<P>) {
    return static_cast<float>(std::max(0.0, static_cast<double>(b) - static_cast<double>(s * a)));
  } else {
    return static_cast<Channel<P>>(
        std::max<Wide<P>>(0, Wide<P>{b} - ((Wide<P>{s} * a) >> kShift<P>)));
  }
}

// Multiply: b*s/full; 16-bit and float clamp above at full.
template <AEUtil::HostPixel P>
inline Channel<P> multiply(Channel<P> b, Channel<P> s) {
  if constexpr (kIsFloat<P>) {
    return static_cast<float>(std::min(1.0, static_cast<double>(b * s)));
  } else if constexpr (kShift<P> == 8) {
    return static_cast<Channel<P>>((Wide<P>{b} * s) >> 8);
  } else {
    return static_cast<Channel<P>>(std::min<Wide<P>>(kFull<P>, (Wide<P>{b} * s) >> 15));
  }
}

// Screen: full - (full-b)(full-s)/full, written as (full^2 - (full-b)(full-s)) / 2^shift.
template <AEUtil::HostPixel P>
inline Channel<P> screen(Channel<P> b, Channel<P> s) {
  if constexpr (kIsFloat<P>) {
    return static_cast<float>(1.0 - (1.0 - b) * (1.0 - s));
  } else {
    const Wide<P> full = kFull<P>;
    return static_cast<Channel<P>>((full * full - (full - b) * (full - s)) >> kShift<P>);
  }
}

// Multiply doubled below the switch point, screen doubled above it. Overlay switches on
// the base and clamps above; Hard Light switches on the blend channel and does not clamp.
template <AEUtil::HostPixel P, bool kClamp>
inline Channel<P> multiplyOrScreen(Channel<P> b, Channel<P> s, Channel<P> pivot) {
  if constexpr (kIsFloat<P>) {
    double t = pivot <= 0.5f ? 2.0 * (b * s) : 1.0 - 2.0 * (1.0 - b) * (1.0 - s);
    if constexpr (kClamp) t = std::min(t, 1.0);
    return static_cast<float>(t);
  } else {
    const Wide<P> full = kFull<P>;
    const int shift = kShift<P> - 1;
    Wide<P> t = pivot <= (full >> 1) ? (Wide<P>{b} * s) >> shift
                                     : full - (((full - b) * (full - s)) >> shift);
    if constexpr (kClamp && kShift<P> == 15) t = std::min(t, full);
    return static_cast<Channel<P>>(t);
  }
}

template <AEUtil::HostPixel P>
inline Channel<P> overlay(Channel<P> b, Channel<P> s) {
  return multiplyOrScreen<P, true>(b, s, b);
}

template <AEUtil::HostPixel P>
inline Channel<P> hardLight(Channel<P> b, Channel<P> s) {
  return multiplyOrScreen<P, false>(b, s, s);
}

// Soft light on x = b/S, y = s/S in double: darkens by (x - x^2) below y = 0.5 and
// lightens towards sqrt(x) above, with a steeper curve for very dark bases.
template <AEUtil::HostPixel P>
inline Channel<P> softLight(Channel<P> b, Channel<P> s) {
  constexpr double kScale = kIsFloat<P> ? 1.0 : static_cast<double>(kFull<P>);
  const double x = b / kScale;
  const double y = s / kScale;
  double r;
  if (y < 0.5) {
    r = (x - x * x) * (2.0 * y - 1.0);
  } else if (x < 0.125) {
    r = (x - x * x) * (2.0 * y - 1.0) * (3.0 - 8.0 * x);
  } else {
    r = (std::sqrt(x) - x) * (2.0 * y - 1.0);
  }
  const double v = (r + x) * kScale;
  if constexpr (kIsFloat<P>) {
    return std::min(static_cast<float>(v), 1.0f);
  } else {
    const Wide<P> t = static_cast<Wide<P>>(v);
    return static_cast<Channel<P>>(t >= kFull<P> ? kFull<P> : t);
  }
}

template <AEUtil::HostPixel P>
inline Channel<P> darken(Channel<P> b, Channel<P> s) {
  return std::min(b, s);
}

template <AEUtil::HostPixel P>
inline Channel<P> lighten(Channel<P> b, Channel<P> s) {
  return std::max(b, s);
}

template <AEUtil::HostPixel P>
inline Channel<P> difference(Channel<P> b, Channel<P> s) {
  if constexpr (kIsFloat<P>) {
    return std::fabs(b - s);
  } else {
    const Wide<P> d = Wide<P>{b} - s;
    return static_cast<Channel<P>>(d < 0 ? -d : d);
  }
}

// Exclusion: b + s - 2bs/full, written as ((full-s)b + (full-b)s) / 2^shift.
template <AEUtil::HostPixel P>
inline Channel<P> exclusion(Channel<P> b, Channel<P> s) {
  if constexpr (kIsFloat<P>) {
    return static_cast<float>((1.0 - b) * s + (1.0 - s) * b);
  } else {
    const Wide<P> full = kFull<P>;
    return static_cast<Channel<P>>(((full - s) * b + (full - b) * s) >> kShift<P>);
  }
}

}  // namespace blend_detail

// Straight-alpha "over" of t onto base, written to result's colour channels: t's weight is
// its alpha, base's the rest of its own alpha. result may be base; alpha is not written.
template <AEUtil::HostPixel P>
inline void blendNormal(P& result, const P& base, const P& t) {
  using namespace blend_detail;
  if (t.alpha == kFull<P>) {
    result.red = t.red;
    result.green = t.green;
    result.blue = t.blue;
    return;
  }
  if constexpr (kIsFloat<P>) {
    const double k = (1.0 - t.alpha) * base.alpha;
    const double n = k + t.alpha;
    result.red = static_cast<float>((base.red * k + t.red * static_cast<double>(t.alpha)) / n);
    result.green =
        static_cast<float>((base.green * k + t.green * static_cast<double>(t.alpha)) / n);
    result.blue = static_cast<float>((base.blue * k + t.blue * static_cast<double>(t.alpha)) / n);
  } else {
    // Never 0: blendPixel returns early for a blend alpha of 0, and t.alpha is that alpha.
    const Wide<P> k = ((kFull<P> - t.alpha) * Wide<P>{base.alpha}) >> kShift<P>;
    const Wide<P> a = t.alpha;
    const Wide<P> n = k + a;
    result.red = static_cast<Channel<P>>((base.red * k + t.red * a) / n);
    result.green = static_cast<Channel<P>>((base.green * k + t.green * a) / n);
    result.blue = static_cast<Channel<P>>((base.blue * k + t.blue * a) / n);
  }
}

// Tints base with blend by mode (a BlendMode number, 1..12) into result's colour channels.
// result may be base; result's alpha is never written.
template <AEUtil::HostPixel P>
inline void blendPixel(P& result, const P& base, const P& blend, std::int32_t mode) {
  using namespace blend_detail;
  if (blend.alpha == 0) {
    result.red = base.red;
    result.green = base.green;
    result.blue = base.blue;
    return;
  }
  const auto direct = [&](auto f) {
    result.red = f(base.red, blend.red, blend.alpha);
    result.green = f(base.green, blend.green, blend.alpha);
    result.blue = f(base.blue, blend.blue, blend.alpha);
  };
  const auto composite = [&](auto f) {
    P t;
    t.alpha = blend.alpha;
    t.red = f(base.red, blend.red);
    t.green = f(base.green, blend.green);
    t.blue = f(base.blue, blend.blue);
    blendNormal(result, base, t);
  };
  switch (static_cast<BlendMode>(mode)) {
    case BlendMode::Normal: blendNormal(result, base, blend); break;
    case BlendMode::Add: direct(add<P>); break;
    case BlendMode::Subtract: direct(subtract<P>); break;
    case BlendMode::Multiply: composite(multiply<P>); break;
    case BlendMode::Screen: composite(screen<P>); break;
    case BlendMode::Overlay: composite(overlay<P>); break;
    case BlendMode::HardLight: composite(hardLight<P>); break;
    case BlendMode::SoftLight: composite(softLight<P>); break;
    case BlendMode::Darken: composite(darken<P>); break;
    case BlendMode::Lighten: composite(lighten<P>); break;
    case BlendMode::Difference: composite(difference<P>); break;
    case BlendMode::Exclusion: composite(exclusion<P>); break;
  }
}

}  // namespace dotscreen::raster
