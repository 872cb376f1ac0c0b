// An owned, zeroed pixel world of a given size, for tests that draw into worlds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PF_World.h"
#include "PixelTraits.h"

template <AEUtil::HostPixel P>
class TestWorld {
 public:
  // padPixels adds unused pixels at the end of each row, so that code which steps rows by
  // width instead of rowbytes is caught.
  TestWorld(std::int32_t width, std::int32_t height, std::int32_t padPixels = 0)
      : stride(width + padPixels),
        pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), P{}) {
    world.world_flags = PF_WorldFlag_WRITEABLE;
    world.data = pixels.empty() ? nullptr : pixels.data();
    world.rowbytes = static_cast<A_long>(stride * static_cast<std::int32_t>(sizeof(P)));
    world.width = width;
    world.height = height;
    world.host_pixel_format = AEUtil::PixelTraits<P>::kFormat;
  }

  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  PF_EffectWorld& get() { return world; }
  const PF_EffectWorld& get() const { return world; }
  operator PF_EffectWorld&() { return world; }
  operator const PF_EffectWorld&() const { return world; }

  std::int32_t width() const { return world.width; }
  std::int32_t height() const { return world.height; }

  P& at(std::int32_t x, std::int32_t y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                  static_cast<std::size_t>(x)];
  }
  const P& at(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                  static_cast<std::size_t>(x)];
  }

  void fill(const P& value) {
    for (std::int32_t y = 0; y < height(); ++y) {
      for (std::int32_t x = 0; x < width(); ++x) at(x, y) = value;
    }
  }

 private:
  std::int32_t stride;
  std::vector<P> pixels;
  PF_EffectWorld world{};
};
