// The benchmark's workloads, their seeded dot lists, and the painter interface that both
// our rasterizer and cairo implement.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// One workload: dots of one shape and size on a square grid over a frame.
struct Workload {
  std::string name;
  std::int32_t width, height;
  std::int32_t shape;  // 1 Circle, 2 Square, 3 Round Square, 4 Cross, 5 Star, 6 Diamond
  double size;
  double grid;
  double rotationDegrees;
};

inline const std::vector<Workload>& workloads() {
  static const std::vector<Workload> list = {
      {"default1080", 1920, 1080, 1, 10, 30, 0},
      {"dense4k", 3840, 2160, 1, 6, 8, 0},
      {"large1080", 1920, 1080, 1, 200, 220, 0},
      {"rotsquare1080", 1920, 1080, 2, 10, 30, 15},
      {"star1080", 1920, 1080, 5, 10, 30, 15},
      {"cross1080", 1920, 1080, 4, 10, 30, 15},
      {"roundsquare1080", 1920, 1080, 3, 10, 30, 15},
      {"largestar1080", 1920, 1080, 5, 200, 220, 15},
  };
  return list;
}

struct BenchDot {
  double x, y, width, height, rotation;
  std::int32_t shape;
};

// Grid centres with a seeded sub-pixel jitter, so that edges fall at every sub-sample.
inline std::vector<BenchDot> makeDots(const Workload& w) {
  std::mt19937 rng(20240601u);
  std::uniform_real_distribution<double> jitter(-0.5, 0.5);
  const double rotation = w.rotationDegrees * 0.017453292519943295;
  std::vector<BenchDot> dots;
  for (double y = w.grid * 0.5; y < w.height; y += w.grid) {
    for (double x = w.grid * 0.5; x < w.width; x += w.grid) {
      const double dx = jitter(rng);
      const double dy = jitter(rng);
      dots.push_back(BenchDot{x + dx, y + dy, w.size, w.size, rotation, w.shape});
    }
  }
  return dots;
}

// The colour of every dot: alpha 255, red 255, green 125, blue 20 (8-bit values).
inline constexpr double kDotRed = 255.0, kDotGreen = 125.0, kDotBlue = 20.0;

// Draws a dot list into a frame of its own. clear() is not timed; draw() is.
class DotPainter {
 public:
  virtual ~DotPainter() = default;
  virtual void clear() = 0;
  virtual void draw(const std::vector<BenchDot>& dots) = 0;
};
