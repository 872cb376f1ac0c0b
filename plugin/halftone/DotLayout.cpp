// Frame set-up, the attributes of one dot and its drawing.
#include "halftone/DotLayout.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "WorkerPool.h"
#include "halftone/ParamColor.h"
#include "halftone/RandomColor.h"
#include "params/PopupItems.h"

namespace dotscreen::halftone {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr std::size_t kReservedRecords = 15000;
// Below this many points a thread costs more to start than it saves.
constexpr std::size_t kMinPointsPerThread = 4096;

double fixedToDouble(PF_Fixed v) { return v / 65536.0; }

// A draw u in 0..65535 as an offset in [-range, range).
double jitter(double range, std::int32_t u) { return 2.0 * range * u / 65536.0 - range; }

}  // namespace

template <AEUtil::HostPixel P>
DotLayout<P>::DotLayout(const params::ParamBlock& frameParams, const PF_InData* inData,
                        std::int32_t width, std::int32_t height)
    : params(frameParams) {
  GridGeometry& g = geometry;
  g.centerX = fixedToDouble(params.centerPosition.x);
  g.centerY = fixedToDouble(params.centerPosition.y);
  g.pivotX = g.centerX;
  g.pivotY = g.centerY;
  const std::int32_t firstEffector = itemNumber(params::GlobalRotationCenter::FX1);
  if (params.globalRotationCenter >= firstEffector &&
      params.globalRotationCenter <= itemNumber(params::GlobalRotationCenter::FX3)) {
    const params::FixedPoint& fx =
        params.effectors[params.globalRotationCenter - firstEffector].position;
    g.pivotX = fixedToDouble(fx.x);
    g.pivotY = fixedToDouble(fx.y);
  }
  if (params.distanceBetween == itemNumber(params::DistanceBetween::Centers)) {
    g.stepX = std::max(params.dotDistanceX, 1.0);
    g.stepY = std::max(params.dotDistanceY, 1.0);
  } else {
    g.stepX = std::max(params.dotSize + params.dotDistanceX, 1.0);
    g.stepY = std::max(params.dotSize + params.dotDistanceY, 1.0);
  }
  theta = fixedToDouble(params.globalRotation) * kRadiansPerDegree;
  g.cosTheta = std::cos(theta);
  g.sinTheta = std::sin(theta);

  rng.seedForFrame(params.randomSeed, params.randomInterval, params.randomArray,
                   inData != nullptr ? inData->current_time : 0,
                   inData != nullptr ? inData->time_step : 0);
  startColor = fromParamColor<P>(params.dotColor);
  effectors = prepareEffectors<P>(params, width, height);

  const double marginX = params.randomDistanceX * g.stepX + g.stepX;
  const double marginY = params.randomDistanceY * g.stepY + g.stepY;
  g.minX = -marginX;
  g.maxX = width + marginX;
  g.minY = -marginY;
  g.maxY = height + marginY;

  byKey = params.centerDotToFront != 0 ||
          std::any_of(effectors.begin(), effectors.end(),
                      [](const EffectorState<P>& e) { return e.active && e.front; });

  baseAspect = std::clamp(params.dotAspect / 100.0, -1.0, 1.0);
  baseRotation = fixedToDouble(params.dotRotation) * kRadiansPerDegree;
  baseOpacity = std::clamp(params.dotOpacity / 100.0, 0.0, 1.0);
  hueRange = fixedToDouble(params.randomHue) / 360.0;
  saturationRange = params.randomSaturation / 100.0;
  valueRange = params.randomValue / 100.0;
}

template <AEUtil::HostPixel P>
void DotLayout<P>::layOutDots(std::vector<DotRecord<P>>& records, std::int32_t threads) {
  records.clear();
  records.reserve(kReservedRecords);
  if (threads <= 1) {
    output = &records;
    RingWalker(geometry, rng, *this).walk();
    output = nullptr;
    return;
  }
  std::vector<KeptPoint> points;
  points.reserve(kReservedRecords);
  kept = &points;
  RingWalker(geometry, rng, *this).walk();
  kept = nullptr;

  records.resize(points.size());
  const auto parts = static_cast<std::int32_t>(std::clamp<std::size_t>(
      points.size() / kMinPointsPerThread, 1, static_cast<std::size_t>(threads)));
  const auto layOutPart = [&](std::int32_t k) {
    const std::size_t from = points.size() * static_cast<std::size_t>(k) / parts;
    const std::size_t to = points.size() * static_cast<std::size_t>(k + 1) / parts;
    RandomGenerator draws;
    for (std::size_t i = from; i < to; ++i) {
      draws.state = points[i].state;
      records[i] = layOutDot(points[i].px, points[i].py, draws);
    }
  };
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
  AEUtil::WorkerPool::shared().run(static_cast<std::size_t>(parts), [&](std::size_t k) {
    try {
      layOutPart(static_cast<std::int32_t>(k));
    } catch (...) {
      failures[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

template <AEUtil::HostPixel P>
void DotLayout<P>::visit(double px, double py) {
  if (kept == nullptr) {
    output->push_back(layOutDot(px, py));
    return;
  }
  kept->push_back(KeptPoint{px, py, rng.state});
  rng.skipKeptPoint();
}

template <AEUtil::HostPixel P>
DotRecord<P> DotLayout<P>::layOutDot(double px, double py, RandomGenerator& draws) const {
  using Traits = AEUtil::PixelTraits<P>;
  const params::ParamBlock& p = params;
  const double size0 = p.dotSize;
  // Six draws in this order, each made whatever its range.
  const std::int32_t u1 = draws.draw();
  const std::int32_t u2 = draws.draw();
  const std::int32_t u3 = draws.draw();
  const std::int32_t u4 = draws.draw();
  const std::int32_t u5 = draws.draw();
  const std::int32_t u6 = draws.draw();

  DotWork<P> dot{};
  dot.x = px + jitter(p.randomDistanceX, u1) * geometry.stepX;
  dot.y = py + jitter(p.randomDistanceY, u2) * geometry.stepY;
  dot.key = -1.0;
  if (byKey && p.centerDotToFront != 0) {
    const double dx = dot.x - geometry.centerX;
    const double dy = dot.y - geometry.centerY;
    dot.key = dx * dx + dy * dy;
  }
  dot.size = jitter(p.randomSize, u3) * size0 + size0;
  if (dot.size < 0.0) dot.size = 0.0;
  dot.aspect = jitter(p.randomAspect, u4) + baseAspect;
  dot.rotation =
      (2.0 * p.randomRotation * u5 / 65536.0) * kTwoPi - p.randomRotation * kTwoPi + baseRotation;
  // Folded back below 1 rather than cut: 1.3 becomes 0.7.
  dot.opacity = baseOpacity + jitter(p.randomOpacity, u6);
  if (dot.opacity > 1.0) dot.opacity = 2.0 - dot.opacity;
  if (dot.opacity < 0.0) dot.opacity = 0.0;
  dot.color = startColor;

  applyEffectors(effectors, byKey, dot);
  dot.color = randomColor(dot.color, draws, hueRange, saturationRange, valueRange);

  switch (static_cast<params::RotationType>(p.rotationType)) {
    case params::RotationType::Normal: dot.rotation += theta; break;
    case params::RotationType::LookAtCenter:
      if (!(dot.x == geometry.pivotX && dot.y == geometry.pivotY)) {
        dot.rotation += std::atan2(dot.y - geometry.pivotY, dot.x - geometry.pivotX) - kHalfPi;
      }
      break;
    default: break;
  }
  if (dot.size < 0.0) dot.size = 0.0;

  double fx = 1.0, fy = 1.0;
  if (dot.aspect < 0.0) {
    fx = 1.0 - std::min(-dot.aspect, 1.0);
  } else if (dot.aspect > 0.0) {
    fy = 1.0 - std::min(dot.aspect, 1.0);
  }

  const double opacity = std::clamp(dot.opacity, 0.0, 1.0);
  if constexpr (Traits::kIsFloat) {
    dot.color.alpha = static_cast<float>(opacity);
  } else {
    dot.color.alpha = static_cast<typename Traits::Channel>(std::trunc(opacity * Traits::kFull));
  }
  return DotRecord<P>{dot.key,       dot.x,         dot.y,        dot.color,
                      fx * dot.size, fy * dot.size, dot.rotation, p.dotShape};
}

template <AEUtil::HostPixel P>
bool layOutDots(const params::ParamBlock& params, const PF_InData* inData, std::int32_t width,
                std::int32_t height, std::vector<DotRecord<P>>& records, std::int32_t threads) {
  DotLayout<P> layout(params, inData, width, height);
  layout.layOutDots(records, threads);
  return layout.keyOrder();
}

namespace {

template <class P>
bool scanBefore(const DotRecord<P>& a, const DotRecord<P>& b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Runs part(k) for k = 0 .. count - 1, the first on the calling thread and the others on kept
// threads.
template <class Part>
void onThreads(std::size_t count, const Part& part) {
  AEUtil::WorkerPool::shared().run(count, part);
}

// Scan order sorted in `parts` runs on threads and merged in pairs into `sorted`; false when
// two records are not strictly ordered (a shared position), and `sorted` is then no answer.
template <class P>
bool sortScanOrderInParts(const std::vector<DotRecord<P>>& records, std::size_t parts,
                          std::vector<DotRecord<P>>& sorted) {
  const std::size_t n = records.size();
  std::vector<std::size_t> edges;
  for (std::size_t k = 0; k <= parts; ++k) edges.push_back(n * k / parts);
  sorted = records;
  onThreads(parts, [&](std::size_t k) {
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(edges[k]),
              sorted.begin() + static_cast<std::ptrdiff_t>(edges[k + 1]), scanBefore<P>);
  });
  std::vector<DotRecord<P>> other(n);
  while (edges.size() > 2) {
    std::vector<std::size_t> merged;
    for (std::size_t k = 0; k < edges.size(); k += 2) merged.push_back(edges[k]);
    if (merged.back() != n) merged.push_back(n);
    onThreads(merged.size() - 1, [&](std::size_t k) {
      const auto at = [](std::vector<DotRecord<P>>& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
      };
      const std::size_t from = merged[k];
      const std::size_t middle = std::min(edges[2 * k + 1], n);
      const std::size_t to = merged[k + 1];
      std::merge(at(sorted, from), at(sorted, middle), at(sorted, middle), at(sorted, to),
                 at(other, from), scanBefore<P>);
    });
    sorted.swap(other);
    edges = std::move(merged);
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (!scanBefore(sorted[i - 1], sorted[i])) return false;
  }
  return true;
}

}  // namespace

template <AEUtil::HostPixel P>
void sortForDrawing(std::vector<DotRecord<P>>& records, bool keyOrder, std::int32_t threads) {
  if (keyOrder) {
    std::sort(records.begin(), records.end(),
              [](const DotRecord<P>& a, const DotRecord<P>& b) { return a.key > b.key; });
    return;
  }
  const auto parts = std::clamp<std::size_t>(records.size() / kMinPointsPerThread, 1,
                                             static_cast<std::size_t>(std::max(threads, 1)));
  if (parts > 1) {
    std::vector<DotRecord<P>> sorted;
    if (sortScanOrderInParts(records, parts, sorted)) {
      records.swap(sorted);
      return;
    }
  }
  std::sort(records.begin(), records.end(), scanBefore<P>);
}

template <AEUtil::HostPixel P>
std::int32_t drawDot(raster::DotCanvas<P>& canvas, const DotRecord<P>& dot) {
  if (dot.width == 0.0 || dot.height == 0.0) return 0;
  canvas.color = dot.color;
  canvas.transform.place(dot.x, dot.y, dot.rotation);
  canvas.addShape(static_cast<raster::DotShape>(dot.shape), dot.width, dot.height);
  canvas.transform = raster::CanvasTransform{};
  return 0;
}

PF_Err reportProgress(const PF_InData* inData, std::int64_t drawn, std::int64_t total) {
  if (inData == nullptr || inData->inter.progress == nullptr) return PF_Err_NONE;
  const auto percent = static_cast<A_long>(std::min<std::int64_t>(100 * drawn / total, 100));
  return inData->inter.progress(inData->effect_ref, percent, 100);
}

template <AEUtil::HostPixel P>
PF_Err drawDots(raster::DotCanvas<P>& canvas, const std::vector<DotRecord<P>>& records,
                const PF_InData* inData) {
  const auto total = static_cast<std::int64_t>(records.size());
  std::int64_t drawn = 0;
  for (const DotRecord<P>& dot : records) {
    drawDot(canvas, dot);
    ++drawn;
    if (const PF_Err answer = reportProgress(inData, drawn, total)) return answer;
  }
  return PF_Err_NONE;
}

template <AEUtil::HostPixel P>
PF_Err runDotLayout(const params::ParamBlock& params, const PF_InData* inData,
                    raster::DotCanvas<P>& canvas) {
  std::vector<DotRecord<P>> records;
  const bool keyOrder = layOutDots(params, inData, canvas.width, canvas.height, records);
  sortForDrawing(records, keyOrder);
  return drawDots(canvas, records, inData);
}

template class DotLayout<AEUtil::Pixel8>;
template class DotLayout<AEUtil::Pixel16>;
template class DotLayout<AEUtil::Pixel32>;
template bool layOutDots(const params::ParamBlock&, const PF_InData*, std::int32_t, std::int32_t,
                         std::vector<DotRecord<AEUtil::Pixel8>>&, std::int32_t);
template void sortForDrawing(std::vector<DotRecord<AEUtil::Pixel8>>&, bool, std::int32_t);
template bool layOutDots(const params::ParamBlock&, const PF_InData*, std::int32_t, std::int32_t,
                         std::vector<DotRecord<AEUtil::Pixel16>>&, std::int32_t);
template void sortForDrawing(std::vector<DotRecord<AEUtil::Pixel16>>&, bool, std::int32_t);
template bool layOutDots(const params::ParamBlock&, const PF_InData*, std::int32_t, std::int32_t,
                         std::vector<DotRecord<AEUtil::Pixel32>>&, std::int32_t);
template void sortForDrawing(std::vector<DotRecord<AEUtil::Pixel32>>&, bool, std::int32_t);
template std::int32_t drawDot(raster::DotCanvas<AEUtil::Pixel8>&, const DotRecord<AEUtil::Pixel8>&);
template std::int32_t drawDot(raster::DotCanvas<AEUtil::Pixel16>&,
                              const DotRecord<AEUtil::Pixel16>&);
template std::int32_t drawDot(raster::DotCanvas<AEUtil::Pixel32>&,
                              const DotRecord<AEUtil::Pixel32>&);
template PF_Err drawDots(raster::DotCanvas<AEUtil::Pixel8>&,
                         const std::vector<DotRecord<AEUtil::Pixel8>>&, const PF_InData*);
template PF_Err runDotLayout(const params::ParamBlock&, const PF_InData*,
                             raster::DotCanvas<AEUtil::Pixel8>&);
template PF_Err drawDots(raster::DotCanvas<AEUtil::Pixel16>&,
                         const std::vector<DotRecord<AEUtil::Pixel16>>&, const PF_InData*);
template PF_Err runDotLayout(const params::ParamBlock&, const PF_InData*,
                             raster::DotCanvas<AEUtil::Pixel16>&);
template PF_Err drawDots(raster::DotCanvas<AEUtil::Pixel32>&,
                         const std::vector<DotRecord<AEUtil::Pixel32>>&, const PF_InData*);
template PF_Err runDotLayout(const params::ParamBlock&, const PF_InData*,
                             raster::DotCanvas<AEUtil::Pixel32>&);

}  // namespace dotscreen::halftone
