// An 8-bit colour parameter in the frame's depth.
#pragma once

#include <cmath>

#include "PixelTraits.h"

namespace dotscreen::halftone {

namespace ParamColorDetail {

template <AEUtil::HostPixel P>
inline typename AEUtil::PixelTraits<P>::Channel convert(A_u_char c) {
  using Traits = AEUtil::PixelTraits<P>;
  if constexpr (Traits::kIsFloat) {
    return static_cast<float>(c / 255.0);
  } else if constexpr (Traits::kFull == 255) {
    return c;
  } else {
    return static_cast<typename Traits::Channel>(std::trunc(c / 255.0 * 32768.0));
  }
}

}  // namespace ParamColorDetail

// c for 8-bit, trunc(c / 255 * 32768) for 16-bit, c / 255 for float; all four channels.
template <AEUtil::HostPixel P>
inline P fromParamColor(const PF_Pixel& c) {
  P out{};
  out.alpha = ParamColorDetail::convert<P>(c.alpha);
  out.red = ParamColorDetail::convert<P>(c.red);
  out.green = ParamColorDetail::convert<P>(c.green);
  out.blue = ParamColorDetail::convert<P>(c.blue);
  return out;
}

}  // namespace dotscreen::halftone
