// Equality and gtest printing for the three pixel types, so that failures show (a, r, g, b).
// The pixel types are the host's global structs, so these live in the global namespace
// where argument-dependent lookup finds them.
#pragma once

#include <ostream>

#include "Pixels.h"

inline bool operator==(const PF_Pixel& x, const PF_Pixel& y) {
  return x.alpha == y.alpha && x.red == y.red && x.green == y.green && x.blue == y.blue;
}

inline bool operator==(const PF_Pixel16& x, const PF_Pixel16& y) {
  return x.alpha == y.alpha && x.red == y.red && x.green == y.green && x.blue == y.blue;
}

// Exact comparison: the rasterizer's float results are specified to the bit.
inline bool operator==(const PF_PixelFloat& x, const PF_PixelFloat& y) {
  return x.alpha == y.alpha && x.red == y.red && x.green == y.green && x.blue == y.blue;
}

inline void PrintTo(const PF_Pixel& p, std::ostream* os) {
  *os << '(' << int{p.alpha} << ", " << int{p.red} << ", " << int{p.green} << ", " << int{p.blue}
      << ')';
}

inline void PrintTo(const PF_Pixel16& p, std::ostream* os) {
  *os << '(' << p.alpha << ", " << p.red << ", " << p.green << ", " << p.blue << ')';
}

inline void PrintTo(const PF_PixelFloat& p, std::ostream* os) {
  const auto old = os->precision(9);
  *os << '(' << p.alpha << ", " << p.red << ", " << p.green << ", " << p.blue << ')';
  os->precision(old);
}
