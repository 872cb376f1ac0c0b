// An owned pixel world: the layers handed to the host and the frames it returns.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "HostError.h"
#include "PF_World.h"
#include "PixelTraits.h"

namespace pfhost {

// The longest side of a layer the host takes: its rectangles hold 16-bit coordinates.
inline constexpr A_long kMaxLayerSide = std::numeric_limits<A_short>::max();

// Bits per channel of a world: 8 (0..255), 16 (0..32768) or 32 (float, 0..1 nominal).
enum class Depth : int { Bits8 = 8, Bits16 = 16, Bits32 = 32 };

PF_PixelFormat pixelFormatOf(Depth depth);
std::size_t pixelSizeOf(Depth depth);
// The depth of a pixel-format tag, or nothing for a tag of none of the three.
std::optional<Depth> depthOf(PF_PixelFormat format);
// The depth of a world record: its host_pixel_format, else 16 when DEEP is set, else 8.
std::optional<Depth> depthOf(const PF_EffectWorld& world);

// Calls `each` with std::type_identity<P> for the pixel type of `depth`.
template <class Each>
decltype(auto) withPixelType(Depth depth, Each&& each) {
  return AEUtil::withPixelType(pixelFormatOf(depth), std::forward<Each>(each),
                               [&]() -> decltype(each(std::type_identity<AEUtil::Pixel8>{})) {
                                 throw HostError("a world depth of none of the three kinds");
                               });
}

// Asks a World for pixels left as they are, for a caller whose next step writes every byte.
struct UnsetPixels {};

// Pixels are cleared (all channels 0) at construction unless UnsetPixels is given; cleared
// memory comes from calloc, which large frames get from the system already zero, so neither
// form writes a byte before its user does. The world's record, effectWorld(),
// points into this object's pixels: it is refreshed on copy and move and must not outlive
// the World. 16-bit worlds carry PF_WorldFlag_DEEP.
class World {
 public:
  World() : World(0, 0, Depth::Bits8) {}
  World(A_long width, A_long height, Depth depth);
  World(A_long width, A_long height, Depth depth, UnsetPixels);
  World(const World& other);
  World(World&& other) noexcept;
  World& operator=(const World& other);
  World& operator=(World&& other) noexcept;
  ~World() = default;

  // A copy of any world record (for instance one the effect made), at its own depth.
  static World copyOf(const PF_EffectWorld& record);

  A_long width() const noexcept { return record.width; }
  A_long height() const noexcept { return record.height; }
  Depth depth() const noexcept { return bits; }
  PF_PixelFormat pixelFormat() const noexcept { return record.host_pixel_format; }

  PF_EffectWorld& effectWorld() noexcept { return record; }
  const PF_EffectWorld& effectWorld() const noexcept { return record; }

  // Typed pixel access; P must be the world's pixel type (HostError otherwise) and (x, y)
  // inside the world.
  template <AEUtil::HostPixel P>
  P& at(A_long x, A_long y) {
    checkAccess(AEUtil::PixelTraits<P>::kFormat, x, y);
    return *reinterpret_cast<P*>(pixels.get() + static_cast<std::size_t>(y) * record.rowbytes +
                                 static_cast<std::size_t>(x) * sizeof(P));
  }
  template <AEUtil::HostPixel P>
  const P& at(A_long x, A_long y) const {
    return const_cast<World*>(this)->at<P>(x, y);
  }
  // Row y's first pixel, for work along whole rows: the type and row are checked once a row.
  template <AEUtil::HostPixel P>
  P* row(A_long y) {
    checkRow(AEUtil::PixelTraits<P>::kFormat, y);
    return reinterpret_cast<P*>(pixels.get() + static_cast<std::size_t>(y) * record.rowbytes);
  }
  template <AEUtil::HostPixel P>
  const P* row(A_long y) const {
    return const_cast<World*>(this)->row<P>(y);
  }

  // Same size, depth and pixel bytes.
  bool operator==(const World& other) const;

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const noexcept { std::free(bytes); }
  };

  World(A_long width, A_long height, Depth depth, bool cleared);
  void bind();
  void checkFormat(PF_PixelFormat format) const;
  void checkAccess(PF_PixelFormat format, A_long x, A_long y) const;
  void checkRow(PF_PixelFormat format, A_long y) const;

  Depth bits;
  std::unique_ptr<std::uint8_t[], Free> pixels;
  std::size_t byteCount = 0;
  PF_EffectWorld record{};
};

}  // namespace pfhost
