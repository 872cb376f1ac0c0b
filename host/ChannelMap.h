// Channel values between files (8-bit 0..255, 16-bit 0..65535, float) and worlds.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "PixelTraits.h"

namespace pfhost {

// The channel types files, pipes and front-end buffers hold.
template <class F>
concept FileChannel =
    std::same_as<F, std::uint8_t> || std::same_as<F, std::uint16_t> || std::same_as<F, float>;

// The world type that holds a file channel at its own depth.
template <FileChannel F>
using OwnPixel = std::conditional_t<
    std::is_same_v<F, std::uint8_t>, AEUtil::Pixel8,
    std::conditional_t<std::is_same_v<F, std::uint16_t>, AEUtil::Pixel16, AEUtil::Pixel32>>;

// Channel values between files and worlds of type P.
// 16-bit worlds run 0..32768: v16 = round(v * 32768 / 65535) and back round(v * 65535 / 32768),
// which returns every world value 0..32768 unchanged after a trip through a file.
template <AEUtil::HostPixel P>
struct ChannelMap {
  using Channel = typename AEUtil::PixelTraits<P>::Channel;

  static Channel fromFile8(std::uint8_t v) {
    if constexpr (std::is_same_v<P, AEUtil::Pixel8>) {
      return v;
    } else if constexpr (std::is_same_v<P, AEUtil::Pixel16>) {
      return fromFile16(static_cast<std::uint16_t>(v * 257));
    } else {
      return static_cast<float>(v / 255.0);
    }
  }

  static Channel fromFile16(std::uint16_t v) {
    if constexpr (std::is_same_v<P, AEUtil::Pixel8>) {
      return static_cast<Channel>((std::uint32_t{v} * 255 * 2 + 65535) / (65535 * 2));
    } else if constexpr (std::is_same_v<P, AEUtil::Pixel16>) {
      return static_cast<Channel>((std::uint32_t{v} * 32768 * 2 + 65535) / (65535 * 2));
    } else {
      return static_cast<float>(v / 65535.0);
    }
  }

  static Channel fromFileFloat(float v) {
    if constexpr (AEUtil::PixelTraits<P>::kIsFloat) {
      return v;
    } else {
      constexpr double full = static_cast<double>(AEUtil::PixelTraits<P>::kFull);
      const double clamped = std::isnan(v) ? 0.0 : std::fmin(std::fmax(double{v}, 0.0), 1.0);
      return static_cast<Channel>(std::floor(clamped * full + 0.5));
    }
  }

  static std::uint8_t toFile8(Channel v) {
    if constexpr (std::is_same_v<P, AEUtil::Pixel8>) {
      return v;
    } else if constexpr (std::is_same_v<P, AEUtil::Pixel16>) {
      const std::uint32_t c = v > 32768 ? 32768u : v;
      return static_cast<std::uint8_t>((c * 255 * 2 + 32768) / (32768 * 2));
    } else {
      return ChannelMap<AEUtil::Pixel8>::fromFileFloat(v);
    }
  }

  static std::uint16_t toFile16(Channel v) {
    if constexpr (std::is_same_v<P, AEUtil::Pixel8>) {
      return static_cast<std::uint16_t>(v * 257);
    } else if constexpr (std::is_same_v<P, AEUtil::Pixel16>) {
      const std::uint32_t c = v > 32768 ? 32768u : v;
      return static_cast<std::uint16_t>((c * 65535 * 2 + 32768) / (32768 * 2));
    } else {
      const double clamped = std::isnan(v) ? 0.0 : std::fmin(std::fmax(double{v}, 0.0), 1.0);
      return static_cast<std::uint16_t>(std::floor(clamped * 65535.0 + 0.5));
    }
  }

  static float toFileFloat(Channel v) {
    if constexpr (AEUtil::PixelTraits<P>::kIsFloat) {
      return v;
    } else {
      return static_cast<float>(v / static_cast<double>(AEUtil::PixelTraits<P>::kFull));
    }
  }

  // The three above by the file's channel type.
  template <FileChannel F>
  static Channel fromFile(F v) {
    if constexpr (std::is_same_v<F, std::uint8_t>)
      return fromFile8(v);
    else if constexpr (std::is_same_v<F, std::uint16_t>)
      return fromFile16(v);
    else
      return fromFileFloat(v);
  }
  template <FileChannel F>
  static F toFile(Channel v) {
    if constexpr (std::is_same_v<F, std::uint8_t>)
      return toFile8(v);
    else if constexpr (std::is_same_v<F, std::uint16_t>)
      return toFile16(v);
    else
      return toFileFloat(v);
  }

  // A file value taken first to a world of the file's own depth, then from that depth to P's
  // through float. A 16-bit file read at 8 or 32 bits thus holds exactly what it would have
  // held read at 16 and converted: the route still images take.
  template <FileChannel F>
  static Channel fromFileThroughOwnDepth(F v) {
    using Own = ChannelMap<OwnPixel<F>>;
    if constexpr (std::is_same_v<OwnPixel<F>, P>)
      return fromFile(v);
    else
      return fromFileFloat(Own::toFileFloat(Own::fromFile(v)));
  }
};

}  // namespace pfhost
