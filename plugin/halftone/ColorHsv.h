// Hue, saturation and value of the frame's pixels, the hue wrap and the unit fold.
#pragma once

#include <cmath>
#include <cstdint>

#include "PixelTraits.h"

namespace dotscreen::halftone {

// h in turns [0, 1), s and v in [0, 1] for pixels in their nominal range.
struct Hsv {
  double h, s, v;
};

namespace ColorHsvDetail {

template <AEUtil::HostPixel P>
inline double unitChannel(typename AEUtil::PixelTraits<P>::Channel c) {
  if constexpr (AEUtil::PixelTraits<P>::kIsFloat) {
    return c;
  } else if constexpr (AEUtil::PixelTraits<P>::kFull == 255) {
    return c * 0.00392156862745098;
  } else {
    return c * 3.0517578125e-05;
  }
}

// The product is formed in single precision and only the half added in double, so
// 8-bit 0.5 stores as 128 exactly as the float multiply rounds it.
template <AEUtil::HostPixel P>
inline typename AEUtil::PixelTraits<P>::Channel storeChannel(double c) {
  using Traits = AEUtil::PixelTraits<P>;
  const float f = static_cast<float>(c);
  if constexpr (Traits::kIsFloat) {
    return f;
  } else {
    const float full = static_cast<float>(Traits::kFull);
    return static_cast<typename Traits::Channel>(std::trunc(static_cast<double>(f * full) + 0.5));
  }
}

}  // namespace ColorHsvDetail

template <AEUtil::HostPixel P>
inline Hsv pixelToHsv(const P& c) {
  const double r = ColorHsvDetail::unitChannel<P>(c.red);
  const double g = ColorHsvDetail::unitChannel<P>(c.green);
  const double b = ColorHsvDetail::unitChannel<P>(c.blue);
  const double max = std::fmax(r, std::fmax(g, b));
  const double min = std::fmin(r, std::fmin(g, b));
  Hsv out{0.0, 0.0, max};
  if (max == 0.0) return out;
  const double d = max - min;
  out.s = d / max;
  if (out.s == 0.0) return out;
  double h;
  if (max == r) {
    h = (g - b) / d;
  } else if (max == g) {
    h = (b - r) / d + 2.0;
  } else {
    h = (r - g) / d + 4.0;
  }
  // Fifteen decimals, deliberately not 1.0 / 6.0: hues must match the stored renders.
  h *= 0.166666666666667;
  if (h < 0.0) h += 1.0;
  out.h = h;
  return out;
}

// `alpha` in 0..1. A hue of exactly 1.0 (or any whole number) is hue 0.
template <AEUtil::HostPixel P>
inline P hsvToPixel(double h, double s, double v, double alpha) {
  const double f = h - std::trunc(h);
  const double i = std::trunc(f * 6.0);
  const double e = f * 6.0 - i;
  const double p = v * (1.0 - s);
  const double q = v * (1.0 - s * e);
  const double t = v * (1.0 - s * (1.0 - e));
  double r = 0.0, g = 0.0, b = 0.0;
  // A hue that is not finite has no sector; converting it to int would be undefined.
  switch (i >= 0.0 && i <= 5.0 ? static_cast<int>(i) : -1) {
    case 0:
      r = v;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = t;
      g = p;
      b = v;
      break;
    case 5:
      r = v;
      g = p;
      b = q;
      break;
    default: break;
  }
  P out{};
  out.alpha = ColorHsvDetail::storeChannel<P>(alpha);
  out.red = ColorHsvDetail::storeChannel<P>(r);
  out.green = ColorHsvDetail::storeChannel<P>(g);
  out.blue = ColorHsvDetail::storeChannel<P>(b);
  return out;
}

// Brings a hue in turns back into [0, 1]: 1.25 -> 0.25, -0.25 -> 0.75, -1.0 -> 1.0.
inline double wrapHue(double t) {
  const double k = std::fabs(std::trunc(t));
  return t >= 0.0 ? t - k : k + 1.0 + t;
}

// Bounces t >= 0 between 0 and 1 instead of cutting it off: 1.25 -> 0.75, 2.5 -> 0.5.
inline double foldUnit(double t) {
  const double m = t - 2.0 * std::trunc(t * 0.5);
  return m > 1.0 ? 2.0 - m : m;
}

}  // namespace dotscreen::halftone
