// What differs between the three pixel types, and the one place a runtime format tag
// becomes a type.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Pixels.h"

namespace AEUtil {

template <class P>
struct PixelTraits;

template <>
struct PixelTraits<Pixel8> {
  using Channel = std::uint8_t;
  using Wide = std::int32_t;
  static constexpr Wide kFull = 255;
  static constexpr bool kIsFloat = false;
  static constexpr PF_PixelFormat kFormat = kFormatArgb;
};

template <>
struct PixelTraits<Pixel16> {
  using Channel = std::uint16_t;
  using Wide = std::int64_t;
  static constexpr Wide kFull = 32768;
  static constexpr bool kIsFloat = false;
  static constexpr PF_PixelFormat kFormat = kFormatAe16;
};

template <>
struct PixelTraits<Pixel32> {
  using Channel = float;
  using Wide = double;
  static constexpr Wide kFull = 1.0;
  static constexpr bool kIsFloat = true;
  static constexpr PF_PixelFormat kFormat = kFormatAe32;
};

template <class P>
concept HostPixel = requires {
  typename PixelTraits<P>::Channel;
};

// Calls `each` with std::type_identity<P> for the pixel type of `format`, or `other` for a
// tag that names none of the three.
template <class Each, class Other>
decltype(auto) withPixelType(PF_PixelFormat format, Each&& each, Other&& other) {
  switch (format) {
    case kFormatArgb: return std::forward<Each>(each)(std::type_identity<Pixel8>{});
    case kFormatAe16: return std::forward<Each>(each)(std::type_identity<Pixel16>{});
    case kFormatAe32: return std::forward<Each>(each)(std::type_identity<Pixel32>{});
    default: return std::forward<Other>(other)();
  }
}

}  // namespace AEUtil
