// The demo picture, drawn pixel by pixel from a few shaded shapes.
#include "DemoPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cli {

namespace {

struct Rgb {
  double r, g, b;
};

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

double smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// A repeatable grain in [-1, 1] per pixel, as film or a sensor adds.
double grain(std::int32_t x, std::int32_t y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xffff) / 32767.5 - 1.0;
}

// Heights of the two hill lines at u (0..1 across), as fractions of the picture's height.
double farHill(double u) {
  return 0.56 - 0.07 * std::sin(u * 5.1 + 0.6) - 0.03 * std::sin(u * 13.0);
}
double nearHill(double u) {
  return 0.70 - 0.06 * std::sin(u * 3.3 + 2.2) - 0.015 * std::sin(u * 21.0);
}

}  // namespace

pfhost::World demoPicture(A_long width, A_long height) {
  pfhost::World picture(width, height, pfhost::Depth::Bits8);
  const double w = width;
  const double h = height;
  const Rgb skyTop{0.10, 0.16, 0.42}, skyLow{0.98, 0.62, 0.32}, sun{1.0, 0.96, 0.82};
  const Rgb farGreen{0.30, 0.36, 0.42}, nearGreen{0.18, 0.42, 0.16}, meadow{0.36, 0.58, 0.20};
  const Rgb ball{0.86, 0.12, 0.10};
  const double sunX = 0.76 * w, sunY = 0.40 * h, sunR = 0.07 * h;
  const double ballX = 0.30 * w, ballY = 0.70 * h, ballR = 0.20 * h;
  // The light comes from the sun: up and to the right, a little towards the viewer.
  const double lx = 0.55, ly = -0.45, lz = 0.70;
  for (A_long y = 0; y < height; ++y) {
    PF_Pixel* row = picture.row<PF_Pixel>(y);
    for (A_long x = 0; x < width; ++x) {
      const double u = x / w, v = y / h;
      Rgb c = mix(skyTop, skyLow, smooth(0.0, 0.62, v));
      const double toSun = std::hypot(x - sunX, y - sunY);
      c = mix(c, sun, 0.55 * std::exp(-toSun / (2.5 * sunR)));
      c = mix(c, sun, smooth(sunR + 1.5, sunR - 1.5, toSun));
      if (v > farHill(u))
        c = mix(farGreen, skyLow, 0.25 * smooth(farHill(u) + 0.15, farHill(u), v));
      if (v > nearHill(u)) {
        // Lit on the slopes facing the sun, darker towards the foot of the picture.
        const double slope = (nearHill(u + 0.002) - nearHill(u - 0.002)) * 60.0;
        c = mix(nearGreen, meadow, std::clamp(0.5 - slope, 0.0, 1.0));
        c = scaled(c, 1.0 - 0.55 * smooth(nearHill(u), 1.0, v));
        // The ball's shadow falls on the meadow away from the sun.
        const double sx = (x - (ballX - 0.55 * ballR)) / (1.3 * ballR);
        const double sy = (y - (ballY + 0.92 * ballR)) / (0.22 * ballR);
        c = scaled(c, 1.0 - 0.6 * smooth(1.0, 0.2, sx * sx + sy * sy));
      }
      const double bx = (x - ballX) / ballR, by = (y - ballY) / ballR;
      const double r2 = bx * bx + by * by;
      if (r2 < 1.0) {
        const double bz = std::sqrt(1.0 - r2);
        const double diffuse = std::max(0.0, bx * lx + by * ly + bz * lz);
        const double hz = lz + 1.0, hn = std::sqrt(lx * lx + ly * ly + hz * hz);
        const double spec = std::pow(std::max(0.0, (bx * lx + by * ly + bz * hz) / hn), 40.0);
        c = mix(scaled(ball, 0.08 + 0.92 * diffuse), Rgb{1.0, 1.0, 1.0}, 0.9 * spec);
        c = mix(c, skyLow, 0.25 * smooth(0.75, 1.0, r2) * smooth(0.0, -0.5, by));
      }
      const double n = 0.012 * grain(x, y);
      const auto channel = [n](double value) {
        return static_cast<A_u_char>(std::lround(std::clamp(value + n, 0.0, 1.0) * 255.0));
      };
      row[x] = PF_Pixel{255, channel(c.r), channel(c.g), channel(c.b)};
    }
  }
  return picture;
}

}  // namespace cli
