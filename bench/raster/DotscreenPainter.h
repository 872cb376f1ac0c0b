// Our rasterizer as a painter: drawDot into a world of one pixel type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DotPainter.h"
#include "PF_World.h"
#include "halftone/DotLayout.h"

template <AEUtil::HostPixel P>
class DotscreenPainter final : public DotPainter {
 public:
  DotscreenPainter(std::int32_t width, std::int32_t height)
      : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
        world(makeWorld(pixels, width, height)),
        canvas(world),
        color(dotColor()) {}

  void clear() override { std::fill(pixels.begin(), pixels.end(), P{}); }

  void draw(const std::vector<BenchDot>& dots) override {
    for (const BenchDot& d : dots) {
      dotscreen::halftone::drawDot(
          canvas, dotscreen::halftone::DotRecord<P>{-1.0, d.x, d.y, color, d.width, d.height,
                                                    d.rotation, d.shape});
    }
  }

  const std::vector<P>& result() const { return pixels; }

 private:
  static PF_EffectWorld makeWorld(std::vector<P>& px, std::int32_t width, std::int32_t height) {
    PF_EffectWorld w{};
    w.data = px.data();
    w.width = width;
    w.height = height;
    w.rowbytes = static_cast<A_long>(width * static_cast<std::int32_t>(sizeof(P)));
    w.host_pixel_format = AEUtil::PixelTraits<P>::kFormat;
    return w;
  }

  // 8-bit colour values converted as colour parameters are: c, trunc(c / 255 * 32768), c / 255.
  static P dotColor() {
    using Traits = AEUtil::PixelTraits<P>;
    using C = typename Traits::Channel;
    const auto convert = [](double c) {
      if constexpr (Traits::kIsFloat) {
        return static_cast<C>(c / 255.0);
      } else if constexpr (Traits::kFull == 255) {
        return static_cast<C>(c);
      } else {
        return static_cast<C>(c / 255.0 * 32768.0);
      }
    };
    return P{convert(255.0), convert(kDotRed), convert(kDotGreen), convert(kDotBlue)};
  }

  std::vector<P> pixels;
  PF_EffectWorld world;
  dotscreen::raster::DotCanvas<P> canvas;
  P color;
};
