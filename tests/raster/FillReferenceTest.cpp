// Both fillers against plain scan fills that count every sub-sample of every pixel of a
// row: the fillers' shortcuts (wholly covered pixels, opaque runs, per-column counting)
// must not change a single pixel, at any depth, over any background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "RasterTestSupport.h"
#include "raster/ComposePixel.h"
#include "raster/DotCanvas.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::raster;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;
using rastertest::fillShape;
using rastertest::PlacedShape;
using Outline = std::vector<std::pair<double, double>>;
using SpanList = std::vector<std::pair<std::int32_t, std::int32_t>>;

std::int32_t trunc32(double v) { return static_cast<std::int32_t>(v); }

// Composites one pixel row from its sub-rows' spans, visiting every column of the world.
template <class P>
void compositeRow(TestWorld<P>& world, std::int32_t py, const SpanList (&rows)[8], const P& color) {
  if (py < 0 || py >= world.height()) return;
  for (std::int32_t px = 0; px < world.width(); ++px) {
    std::int32_t coverage = 0;
    for (const SpanList& spans : rows) {
      for (const auto& [start, end] : spans) {
        coverage += std::max(0, std::min(end, 8 * px + 7) - std::max(start, 8 * px) + 1);
      }
    }
    composePixel(world.at(px, py), color, coverage);
  }
}

// The convex scan: two chains from the top vertex, one span per sub-row sampled at its middle.
template <class P>
void referenceConvex(TestWorld<P>& world, const Outline& outline, const P& color) {
  struct Vertex {
    double x, y;
    std::int32_t row;
  };
  std::vector<Vertex> v;
  for (const auto& [x, y] : outline) v.push_back({x * 8.0, y * 8.0, trunc32(y * 8.0 + 0.5)});
  const std::size_t n = v.size();
  std::size_t top = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (v[i].y < v[top].y) top = i;
  }
  const auto edge = [&](std::size_t p, std::size_t q, std::int32_t r, double& x, double& slope) {
    double dy = v[q].y - v[p].y;
    if (dy == 0) dy = 1.0;
    slope = (v[q].x - v[p].x) / dy;
    x = (r + 0.5 - v[p].y) * slope + v[p].x;
  };
  SpanList rows[8];
  const auto emit = [&](std::int32_t r, double xl, double xr) {
    rows[r & 7] = {{trunc32(xl + 0.5), trunc32(xr - 0.5)}};
    if ((r & 7) == 7) compositeRow(world, r >> 3, rows, color);
  };
  std::size_t leftCur = top, leftNext = top, rightCur = top, rightNext = top;
  double xL = 0, slopeL = 0, xR = 0, slopeR = 0;
  std::int32_t r = v[top].row;
  for (;;) {
    while (v[leftNext].row == r) {
      leftCur = leftNext;
      leftNext = (leftCur + 1) % n;
      edge(leftCur, leftNext, r, xL, slopeL);
      if (leftNext == rightCur) break;
    }
    if (v[rightNext].row == r) {
      do {
        rightCur = rightNext;
        rightNext = (rightCur + n - 1) % n;
        edge(rightCur, rightNext, r, xR, slopeR);
      } while (rightNext != leftCur && v[rightNext].row == r);
    }
    if (v[leftNext].row < r || v[rightNext].row < r) break;
    if (r >= 0 && r < world.height() * 8) emit(r, std::min(xL, xR), std::max(xL, xR));
    ++r;
    xL += slopeL;
    xR += slopeR;
  }
  for (; (r & 7) < 7; ++r) rows[r & 7].clear();
  emit(r, -1.0, -1.0);
}

// The non-zero winding scan over an edge table, with plain stable sorts.
template <class P>
void referenceGeneral(TestWorld<P>& world, const Outline& outline, const P& color) {
  struct Edge {
    double top, bottom, x, slope;
    std::int32_t direction;
  };
  std::vector<Edge> edges;
  double ymin = outline[0].second, ymax = ymin;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto& [px, py] = outline[i == 0 ? outline.size() - 1 : i - 1];
    const auto& [cx, cy] = outline[i];
    ymin = std::min(ymin, cy);
    ymax = std::max(ymax, cy);
    Edge e = cy * 8 > py * 8 ? Edge{py * 8, cy * 8, px * 8, cx * 8, -1}
                             : Edge{cy * 8, py * 8, cx * 8, px * 8, +1};
    e.slope = (e.slope - e.x) / (e.bottom - e.top);  // slope held the lower end's x
    edges.push_back(e);
  }
  // Largest top first; edges join from the back of the table at the front of the active list.
  std::stable_sort(edges.begin(), edges.end(),
                   [](const Edge& a, const Edge& b) { return a.top > b.top; });
  std::vector<Edge> active;
  SpanList rows[8];
  bool ready = false;
  const std::int32_t rowEnd = trunc32(ymax * 8 + 0.5);
  for (std::int32_t r = trunc32(ymin * 8 + 0.5); r <= rowEnd; ++r) {
    while (!edges.empty() && trunc32(edges.back().top + 0.5) == r) {
      active.insert(active.begin(), edges.back());
      edges.pop_back();
    }
    for (std::size_t i = 0; i < active.size();) {
      if (trunc32(active[i].bottom + 0.5) == r) {
        active[i] = active.back();
        active.pop_back();
      } else {
        ++i;
      }
    }
    const auto byX = [](const Edge& a, const Edge& b) { return a.x < b.x; };
    if (!std::is_sorted(active.begin(), active.end(), byX)) {
      std::stable_sort(active.begin(), active.end(), byX);
    }
    if (r >= 0 && r < world.height() * 8) {
      std::int32_t winding = 0;
      const Edge* open = nullptr;
      for (const Edge& e : active) {
        winding += e.direction;
        if (open == nullptr) {
          open = &e;
        } else if (winding == 0) {
          const std::int32_t s = trunc32(open->x + 0.5), end = trunc32(e.x + 0.5);
          SpanList& spans = rows[r & 7];
          if (spans.empty() || s > spans.back().second + 1) {
            spans.emplace_back(s, end);
          } else if (s >= spans.back().first && end > spans.back().second) {
            spans.back().second = end;
          }
          ready = ready || (r & 7) == 7;
          open = nullptr;
        }
      }
    }
    if (ready || r == rowEnd) {
      compositeRow(world, r >> 3, rows, color);
      for (SpanList& spans : rows) spans.clear();
      ready = false;
    }
    for (Edge& e : active) e.x += e.slope;
  }
}

// Convex outlines: ellipse points in either orientation, pixel-aligned rectangles (whole
// pixels, opaque runs) and thin slivers; any outlines: random points, often crossing.
Outline randomOutline(std::mt19937& rng, bool convex) {
  std::uniform_real_distribution<double> centre(-10.0, 50.0), radius(0.2, 30.0), unit(0.0, 1.0);
  const double cx = centre(rng), cy = centre(rng);
  Outline outline;
  if (convex && rng() % 3 == 0) {
    const double x0 = std::floor(cx) + (rng() % 2) * 0.5, y0 = std::floor(cy);
    const double w = std::floor(radius(rng)) + 1, h = radius(rng);
    return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
  }
  const int n = 3 + static_cast<int>(rng() % 12);
  const double rx = radius(rng), ry = rng() % 4 == 0 ? 0.3 * unit(rng) : radius(rng);
  std::vector<double> angles;
  for (int i = 0; i < n; ++i) angles.push_back(unit(rng) * 6.283185307179586);
  if (convex) std::sort(angles.begin(), angles.end());
  if (convex && rng() % 2 == 0) std::reverse(angles.begin(), angles.end());
  for (double a : angles) outline.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  return outline;
}

template <class P>
P randomPixel(std::mt19937& rng) {
  using Traits = AEUtil::PixelTraits<P>;
  using C = typename Traits::Channel;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto channel = [&] {
    return static_cast<C>(unit(rng) * static_cast<double>(Traits::kFull));
  };
  P p{channel(), channel(), channel(), channel()};
  if (rng() % 3 == 0) p.alpha = static_cast<C>(Traits::kFull);
  return p;
}

template <class P>
class FillReference : public ::testing::Test {};
using PixelTypes = ::testing::Types<Pixel8, Pixel16, Pixel32>;
TYPED_TEST_SUITE(FillReference, PixelTypes);

TYPED_TEST(FillReference, FillersMatchPlainScanFills) {
  for (int seed = 0; seed < 1500; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const std::int32_t width = 20 + static_cast<std::int32_t>(rng() % 30);
    const std::int32_t height = 20 + static_cast<std::int32_t>(rng() % 30);
    TestWorld<TypeParam> world(width, height, 1);
    TestWorld<TypeParam> expected(width, height);
    if (seed % 2 == 1) {
      for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
          expected.at(x, y) = world.at(x, y) = randomPixel<TypeParam>(rng);
        }
      }
    }
    DotCanvas<TypeParam> canvas(world);
    for (int dot = 0; dot < 4; ++dot) {
      const bool convex = dot % 2 == 0;
      const Outline outline = randomOutline(rng, convex);
      canvas.color = randomPixel<TypeParam>(rng);
      PolygonRasterizer<TypeParam>& r = canvas.rasterizer;
      r.clearOutline();
      for (const auto& [x, y] : outline) r.addVertex(x, y);
      r.transformVertices();
      if (convex) {
        r.convex.fillConvex(r, canvas.color);
        referenceConvex(expected, outline, canvas.color);
      } else {
        r.fillGeneral();
        referenceGeneral(expected, outline, canvas.color);
      }
    }
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        ASSERT_EQ(world.at(x, y), expected.at(x, y)) << x << ", " << y;
      }
    }
  }
}

// A colour whose alpha is often at the ends of its range: opaque runs are stored, alpha 0
// leaves every pixel, alpha 1 rounds to nothing at partial coverage.
template <class P>
P runColor(std::mt19937& rng) {
  using Traits = AEUtil::PixelTraits<P>;
  using C = typename Traits::Channel;
  P color = randomPixel<P>(rng);
  switch (rng() % 6) {
    case 0: color.alpha = static_cast<C>(Traits::kFull); break;
    case 1: color.alpha = C{0}; break;
    case 2: color.alpha = Traits::kIsFloat ? static_cast<C>(1.0 / 255.0) : C{1}; break;
    case 3: color.alpha = static_cast<C>(Traits::kIsFloat ? 0.999f : Traits::kFull - 1); break;
    default: break;
  }
  return color;
}

// Backgrounds for the runs: empty, random, opaque, and patches of alpha 0 (with colour left
// in them) between other pixels, so runs break into stored and composed stretches.
template <class P>
void fillBackground(std::mt19937& rng, int kind, TestWorld<P>& world, TestWorld<P>& expected) {
  using C = typename AEUtil::PixelTraits<P>::Channel;
  if (kind == 0) return;
  for (std::int32_t y = 0; y < world.height(); ++y) {
    bool empty = false;
    for (std::int32_t x = 0; x < world.width(); ++x) {
      P p = randomPixel<P>(rng);
      if (kind == 2) p.alpha = static_cast<C>(AEUtil::PixelTraits<P>::kFull);
      if (kind == 3) {
        if (rng() % 6 == 0) empty = !empty;
        if (empty) p.alpha = C{0};
      }
      expected.at(x, y) = world.at(x, y) = p;
    }
  }
}

// Dots large enough for long wholly covered runs, through both fillers and the builders:
// the runs must come out as composing each of their pixels at full coverage would.
TYPED_TEST(FillReference, FullCoverageRunsMatchPerPixelCompositing) {
  using P = TypeParam;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const std::int32_t width = 40 + static_cast<std::int32_t>(rng() % 160);
    const std::int32_t height = 16 + static_cast<std::int32_t>(rng() % 48);
    TestWorld<P> world(width, height, 3);
    TestWorld<P> expected(width, height);
    fillBackground(rng, n % 4, world, expected);
    DotCanvas<P> canvas(world);
    PolygonRasterizer<P>& r = canvas.rasterizer;
    for (int dot = 0; dot < 3; ++dot) {
      const P color = runColor<P>(rng);
      Outline outline;
      bool convex = rng() % 2 == 0;
      if (rng() % 2 == 0) {
        // A random outline scaled to the world, given straight to its filler.
        const double scale = 0.5 + 3.0 * unit(rng);
        for (const auto& [x, y] : randomOutline(rng, convex)) {
          outline.emplace_back(x * scale, y * scale * height / width);
        }
        canvas.color = color;
        r.clearOutline();
        for (const auto& [x, y] : outline) r.addVertex(x, y);
        r.transformVertices();
        if (convex) {
          r.convex.fillConvex(r, color);
        } else {
          r.fillGeneral();
        }
      } else {
        const auto shape = static_cast<std::int32_t>(1 + rng() % 6);
        const double rotation = rng() % 3 == 0 ? 0.0 : 6.283185307179586 * unit(rng);
        const double size = 4.0 + unit(rng) * 2.0 * width;
        fillShape(canvas, PlacedShape<P>{width * unit(rng), height * unit(rng), color, size,
                                         size * (0.2 + 0.8 * unit(rng)), rotation, shape});
        // The convex filler leaves its vertices scaled by 8.
        convex = r.isConvex() && r.countVerticalTurns() == 2;
        for (const OutlineVertex& v : r.vertices) {
          outline.emplace_back(convex ? v.tx / 8 : v.tx, convex ? v.ty / 8 : v.ty);
        }
      }
      if (convex) {
        referenceConvex(expected, outline, color);
      } else {
        referenceGeneral(expected, outline, color);
      }
    }
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        ASSERT_EQ(world.at(x, y), expected.at(x, y)) << x << ", " << y;
      }
    }
  }
}

// Dots up to 1e5 pixels, mostly above, below, left or right of a small world, up to 2e4
// pixels away, and some partly over it: the fillers skip the sub-rows outside the world, which the
// plain scans step through one by one, and must still agree pixel for pixel.
TEST(FillReference, FarAndLargeOutlinesMatchPlainScanFills) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto logUniform = [&](std::mt19937& rng, double low, double high) {
    return low * std::pow(high / low, unit(rng));
  };
  for (int seed = 0; seed < 2000; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const std::int32_t width = 16 + static_cast<std::int32_t>(rng() % 24);
    const std::int32_t height = 16 + static_cast<std::int32_t>(rng() % 24);
    TestWorld<Pixel8> world(width, height);
    TestWorld<Pixel8> expected(width, height);
    DotCanvas<Pixel8> canvas(world);
    PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
    const Pixel8 color{static_cast<A_u_char>(40 + rng() % 216), 200, 100, 50};

    const double size = logUniform(rng, 1.0, 1e5);
    const double away = size * 0.5 + logUniform(rng, 0.5, 2e4);
    double x = width * unit(rng), y = height * unit(rng);
    switch (seed % 5) {
      case 0: y = -away; break;
      case 1: y = height + away; break;
      case 2: x = -away; break;
      case 3: x = width + away; break;
      default:  // partly over: the centre anywhere the outline still reaches the world
        x = (unit(rng) - 0.5) * size + width * unit(rng);
        y = (unit(rng) - 0.5) * size + height * unit(rng);
        break;
    }
    const bool polygon = seed % 7 == 6;
    Outline outline;
    bool convex = false;
    if (polygon) {
      // A random outline, often crossing itself, scaled up and moved there.
      convex = rng() % 2 == 0;
      const double scale = size / 30.0;
      for (const auto& [px, py] : randomOutline(rng, convex)) {
        outline.emplace_back((px - 20) * scale + x, (py - 20) * scale + y);
      }
      canvas.color = color;
      r.clearOutline();
      for (const auto& [px, py] : outline) r.addVertex(px, py);
      r.transformVertices();
      if (convex) {
        r.convex.fillConvex(r, color);
      } else {
        r.fillGeneral();
      }
    } else {
      const auto shape = static_cast<std::int32_t>(1 + rng() % 6);
      const double rotation = rng() % 4 == 0 ? 0.0 : 6.283185307179586 * unit(rng);
      fillShape(canvas, PlacedShape<Pixel8>{x, y, color, size, size * (0.3 + 0.7 * unit(rng)),
                                            rotation, shape});
      // The convex filler leaves its vertices scaled by 8, which keeps both tests' outcome.
      convex = r.isConvex() && r.countVerticalTurns() == 2;
      for (const OutlineVertex& v : r.vertices) {
        outline.emplace_back(convex ? v.tx / 8 : v.tx, convex ? v.ty / 8 : v.ty);
      }
    }
    if (convex) {
      referenceConvex(expected, outline, color);
    } else {
      referenceGeneral(expected, outline, color);
    }
    for (std::int32_t py = 0; py < height; ++py) {
      for (std::int32_t px = 0; px < width; ++px) {
        ASSERT_EQ(world.at(px, py), expected.at(px, py)) << px << ", " << py;
      }
    }
  }
}

}  // namespace
