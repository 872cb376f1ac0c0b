// AGG as a painter.
#include "AggPainter.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <cmath>

AggPainter::AggPainter(std::int32_t frameWidth, std::int32_t frameHeight,
                       std::vector<std::pair<double, double>> points)
    : width(frameWidth),
      height(frameHeight),
      pixels(static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight) * 4),
      outline(std::move(points)) {}

void AggPainter::clear() { std::fill(pixels.begin(), pixels.end(), std::uint8_t{0}); }

void AggPainter::draw(const std::vector<BenchDot>& dots) {
  using PixelFormat = agg::pixfmt_argb32_plain;
  agg::rendering_buffer buffer(pixels.data(), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), width * 4);
  PixelFormat format(buffer);
  agg::renderer_base<PixelFormat> renderer(format);
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_p8 scanline;
  const agg::rgba8 color(255, static_cast<agg::int8u>(kDotGreen), static_cast<agg::int8u>(kDotBlue),
                         255);
  for (const BenchDot& d : dots) {
    // The transform our canvas applies: the outline turned by the dot's rotation, then
    // moved to its centre.
    const double s = std::sin(d.rotation);
    const double k = std::cos(d.rotation);
    rasterizer.reset();
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const auto [u, v] = outline[i];
      const double x = (v * -s + u * k) + d.x;
      const double y = (v * k + u * s) + d.y;
      if (i == 0) {
        rasterizer.move_to_d(x, y);
      } else {
        rasterizer.line_to_d(x, y);
      }
    }
    rasterizer.close_polygon();
    agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, color);
  }
}
