// A frame in memory: pixels in the host's world order (alpha, red, green, blue) at one depth,
// and the one place where file channel values and world channel values meet.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "PixelTraits.h"

namespace cli {

// Bits per channel of a world: 8, 16 (0..32768) or 32 (float).
enum class Depth : int { Eight = 8, Sixteen = 16, Float = 32 };

inline PF_PixelFormat pixelFormatOf(Depth depth) {
  switch (depth) {
    case Depth::Eight:
      return AEUtil::kFormatArgb;
    case Depth::Sixteen:
      return AEUtil::kFormatAe16;
    case Depth::Float:
      return AEUtil::kFormatAe32;
  }
  return AEUtil::kFormatBadf;
}

inline std::size_t pixelBytes(Depth depth) {
  switch (depth) {
    case Depth::Eight:
      return sizeof(AEUtil::Pixel8);
    case Depth::Sixteen:
      return sizeof(AEUtil::Pixel16);
    case Depth::Float:
      return sizeof(AEUtil::Pixel32);
  }
  return 0;
}

// The command's one switch from a depth to a pixel type: calls `each` with
// std::type_identity<P>.
template <class Each>
decltype(auto) withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Sixteen:
      return each(std::type_identity<AEUtil::Pixel16>{});
    case Depth::Float:
      return each(std::type_identity<AEUtil::Pixel32>{});
    case Depth::Eight:
      break;
  }
  return each(std::type_identity<AEUtil::Pixel8>{});
}

// Tightly packed rows of world pixels.
class Image {
 public:
  Image() = default;
  Image(std::int32_t width, std::int32_t height, Depth depth)
      : width_(width),
        height_(height),
        depth_(depth),
        bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               pixelBytes(depth)) {}

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  Depth depth() const { return depth_; }
  std::size_t rowBytes() const { return static_cast<std::size_t>(width_) * pixelBytes(depth_); }
  std::byte* data() { return bytes_.data(); }
  const std::byte* data() const { return bytes_.data(); }
  std::size_t sizeBytes() const { return bytes_.size(); }

  template <AEUtil::HostPixel P>
  P& at(std::int32_t x, std::int32_t y) {
    return reinterpret_cast<P*>(bytes_.data())[index(x, y)];
  }
  template <AEUtil::HostPixel P>
  const P& at(std::int32_t x, std::int32_t y) const {
    return reinterpret_cast<const P*>(bytes_.data())[index(x, y)];
  }

  bool operator==(const Image& other) const = default;

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  Depth depth_ = Depth::Eight;
  std::vector<std::byte> bytes_;
};

// Channel values between files (8-bit 0..255, 16-bit 0..65535, float) and worlds of type P.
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
};

// The same picture at another depth, through the file mappings above.
Image convertDepth(const Image& image, Depth depth);

}  // namespace cli
