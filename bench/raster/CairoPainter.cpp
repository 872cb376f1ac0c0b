// cairo as a painter.
#include "CairoPainter.h"

#include <cmath>
#include <cstring>

CairoPainter::CairoPainter(std::int32_t width, std::int32_t height,
                           std::vector<std::pair<double, double>> points)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr(cairo_create(surface)),
      outline(std::move(points)) {
  cairo_set_source_rgba(cr, 1.0, kDotGreen / 255.0, kDotBlue / 255.0, 1.0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

CairoPainter::~CairoPainter() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void CairoPainter::clear() {
  cairo_surface_flush(surface);
  std::memset(cairo_image_surface_get_data(surface), 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                  static_cast<std::size_t>(cairo_image_surface_get_height(surface)));
  cairo_surface_mark_dirty(surface);
}

void CairoPainter::draw(const std::vector<BenchDot>& dots) {
  for (const BenchDot& d : dots) {
    cairo_save(cr);
    cairo_translate(cr, d.x, d.y);
    cairo_rotate(cr, d.rotation);
    if (d.shape == 1) {
      cairo_scale(cr, d.width * 0.5, d.height * 0.5);
      cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    } else {
      cairo_move_to(cr, outline.front().first, outline.front().second);
      for (std::size_t i = 1; i < outline.size(); ++i) {
        cairo_line_to(cr, outline[i].first, outline[i].second);
      }
      cairo_close_path(cr);
    }
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_surface_flush(surface);
}
