// LogoBitmap203: the logo, drawn as a dot screen.
#include "resources/LogoBitmap203.h"

#include <cmath>
#include <vector>

namespace dotscreen::resources {

namespace {

constexpr int kRowBytes = (kLogoWidth * 3 + 3) / 4 * 4;
constexpr int kCell = 13;                         // grid spacing in pixels
constexpr int kSamples = 4;                       // per axis, for smooth dot edges
constexpr double kInk[3] = {20.0, 125.0, 255.0};  // blue, green, red: the default dot colour

// Share of the pixel (x, y) that lies in a dot of the screen.
double coverage(int x, int y) {
  int inside = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      const double px = x + (sx + 0.5) / kSamples;
      const double py = y + (sy + 0.5) / kSamples;
      const int column = static_cast<int>(px / kCell);
      const double cx = (column + 0.5) * kCell;
      const double cy = (std::floor(py / kCell) + 0.5) * kCell;
      const double radius = 0.5 + 0.5 * kCell * (column + 1.0) / (kLogoWidth / kCell + 1.0);
      if (std::hypot(px - cx, py - cy) <= radius) ++inside;
    }
  }
  return static_cast<double>(inside) / (kSamples * kSamples);
}

std::vector<A_u_char> drawLogo() {
  std::vector<A_u_char> pixels(static_cast<std::size_t>(kRowBytes) * kLogoHeight, 0);
  for (int y = 0; y < kLogoHeight; ++y) {
    A_u_char* row = &pixels[static_cast<std::size_t>(y) * kRowBytes];
    for (int x = 0; x < kLogoWidth; ++x) {
      const double c = coverage(x, y);
      for (int channel = 0; channel < 3; ++channel)
        row[3 * x + channel] =
            static_cast<A_u_char>(std::lround(255.0 + (kInk[channel] - 255.0) * c));
    }
  }
  return pixels;
}

}  // namespace

const PF_DialogBitmap& logoBitmap203() {
  static const std::vector<A_u_char> pixels = drawLogo();
  static const PF_DialogBitmap bitmap{kLogoBitmapId, kLogoWidth,   kLogoHeight, 24,
                                      kRowBytes,     pixels.data()};
  return bitmap;
}

}  // namespace dotscreen::resources
