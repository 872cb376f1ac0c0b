// Frame set-up, the attributes of one dot and its drawing.
#include "halftone/DotLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
// Room reserved up front for at most this many points; a frame with more grows its vectors.
constexpr double kMostReservedPoints = 0x1p22;
// Below this many points a thread costs more to start than it saves.
constexpr std::size_t kMinPointsPerThread = 4096;
// Fewer rings than this a part are walked at once.
constexpr std::int64_t kMinRingsPerPart = 8;

double fixedToDouble(PF_Fixed v) { return v / 65536.0; }

// Room for about as many grid points as the region keeps (its area in cells, and a ring of
// cells more), so that the point and record vectors are not copied as they grow, and for at
// least kReservedRecords.
std::size_t reservedPoints(const GridGeometry& g) {
  const double cells = ((g.maxX - g.minX) / g.stepX + 2.0) * ((g.maxY - g.minY) / g.stepY + 2.0);
  const double points = cells > 0.0 ? std::min(cells, kMostReservedPoints) : 0.0;
  return std::max(kReservedRecords, static_cast<std::size_t>(points));
}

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
  const std::size_t reserved = reservedPoints(geometry);
  if (threads <= 1) {
    records.reserve(reserved);
    output = &records;
    RingWalker(geometry, rng, *this).walk();
    output = nullptr;
    return;
  }
  std::vector<KeptPoint> points;
  points.reserve(reserved);
  // Sizing the records clears them, a pass over the whole array: it goes on beside the walk.
  walkInParts(points, threads, [&] { records.resize(reserved); });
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
void DotLayout<P>::walkInParts(std::vector<KeptPoint>& points, std::int32_t threads,
                               const std::function<void()>& beside) {
  const auto walkWhole = [&] {
    points.clear();
    kept = &points;
    RingWalker(geometry, rng, *this).walk();
    kept = nullptr;
  };
  const RingWalker::Rings all = RingWalker(geometry, rng, *this).rings();
  const std::int64_t ringCount = all.last - all.first + 1;
  // One thread for `beside`, the others each walk a part: no more threads than the host gave.
  const auto partCount = static_cast<std::size_t>(
      std::min<std::int64_t>(ringCount / kMinRingsPerPart, std::int64_t{threads} - 1));
  if (partCount < 2) {
    beside();
    return walkWhole();
  }

  // Rings split where the cells walked so far, 8 r a ring, reach each part's share.
  struct Part {
    std::int64_t from = 0, to = -1;
    std::vector<KeptPoint> points;      // walked from state 0
    std::vector<std::int32_t> fromOne;  // each point's state walked from state 1
    std::vector<RingWalker::RingEnd> ends, endsFromOne;
  };
  std::vector<Part> parts(partCount);
  const auto cellsBefore = [&](std::int64_t r) {  // in rings all.first .. r - 1
    const auto square = [](std::int64_t k) { return static_cast<double>(2 * k - 1) * (2 * k - 1); };
    return (r > 0 ? square(r) : 0.0) - (all.first > 0 ? square(all.first) : 0.0);
  };
  const double cells = cellsBefore(all.last + 1);
  std::int64_t from = all.first;
  for (std::size_t k = 0; k < partCount; ++k) {
    std::int64_t to = all.last;
    if (k + 1 < partCount) {
      to = from;
      const double share = cells * static_cast<double>(k + 1) / static_cast<double>(partCount);
      while (to + 1 < all.last && cellsBefore(to + 1) < share) ++to;
    }
    parts[k].from = from;
    parts[k].to = std::max(from, to);
    from = parts[k].to + 1;
    if (from > all.last) {
      parts.resize(k + 1);
      break;
    }
  }
  parts.back().to = all.last;

  // Notes the kept points of a walk, and moves its generator past their draws.
  class Notes final : public GridVisitor {
   public:
    Notes(RandomGenerator& generator, std::vector<KeptPoint>* keptPoints,
          std::vector<std::int32_t>* keptStates)
        : draws(generator), points(keptPoints), states(keptStates) {}
    void visit(double px, double py) override {
      if (points != nullptr) {
        points->push_back(KeptPoint{px, py, draws.state});
      } else {
        states->push_back(draws.state);
      }
      draws.skipKeptPoint();
    }

   private:
    RandomGenerator& draws;
    std::vector<KeptPoint>* points;
    std::vector<std::int32_t>* states;
  };
  std::vector<std::exception_ptr> failures(parts.size() + 1);
  AEUtil::WorkerPool::shared().run(parts.size() + 1, [&](std::size_t k) {
    try {
      if (k == parts.size()) return beside();
      Part& part = parts[k];
      RandomGenerator fromZero, fromOne;
      fromOne.state = 1;
      Notes zeroNotes(fromZero, &part.points, nullptr);
      RingWalker(geometry, fromZero, zeroNotes).walkRings(all, part.from, part.to, part.ends);
      Notes oneNotes(fromOne, nullptr, &part.fromOne);
      RingWalker(geometry, fromOne, oneNotes).walkRings(all, part.from, part.to, part.endsFromOne);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }

  // Where walk() ends: after the first ring without a kept point once points were kept, or
  // at the last ring when none was. A walk that keeps nothing is walked whole, so that the
  // generator ends exactly as it does there.
  std::size_t endPart = parts.size();
  std::size_t endRing = 0;
  std::uint64_t total = 0;
  for (std::size_t k = 0; k < parts.size() && endPart == parts.size(); ++k) {
    for (std::size_t j = 0; j < parts[k].ends.size(); ++j) {
      const std::uint64_t ringKept =
          parts[k].ends[j].kept - (j > 0 ? parts[k].ends[j - 1].kept : 0);
      total += ringKept;
      const std::int64_t r = parts[k].from + static_cast<std::int64_t>(j);
      if ((total > 0 && ringKept == 0) || (total == 0 && r >= all.last)) {
        endPart = k;
        endRing = j;
        break;
      }
    }
  }
  if (endPart == parts.size() || total == 0) return walkWhole();

  // x -> (a x + c) mod 65536 from the states a walk reaches from 0 (c) and from 1 (a + c).
  const auto advance = [](std::int32_t zero, std::int32_t one, std::int32_t start) {
    const std::uint32_t a = static_cast<std::uint32_t>(one) - static_cast<std::uint32_t>(zero);
    return static_cast<std::int32_t>(
        (a * static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(zero)) & 0xFFFFu);
  };
  std::vector<std::int32_t> starts(endPart + 1);
  std::vector<std::size_t> offsets(endPart + 2, 0);
  starts[0] = rng.state;
  for (std::size_t k = 0; k <= endPart; ++k) {
    const std::size_t count = k < endPart ? parts[k].points.size() : parts[k].ends[endRing].kept;
    offsets[k + 1] = offsets[k] + count;
    if (k < endPart)
      starts[k + 1] =
          advance(parts[k].ends.back().state, parts[k].endsFromOne.back().state, starts[k]);
  }
  rng.state = advance(parts[endPart].ends[endRing].state, parts[endPart].endsFromOne[endRing].state,
                      starts[endPart]);
  points.resize(offsets[endPart + 1]);
  AEUtil::WorkerPool::shared().run(endPart + 1, [&](std::size_t k) {
    const Part& part = parts[k];
    for (std::size_t i = 0; i < offsets[k + 1] - offsets[k]; ++i) {
      KeptPoint point = part.points[i];
      point.state = advance(point.state, part.fromOne[i], starts[k]);
      points[offsets[k] + i] = point;
    }
  });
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

// Scan order on `parts` threads, by rows of positions: the records are spread into buckets by
// y in parallel (a bucket's records keep their order), each bucket is sorted on its own, and
// the buckets follow one another as y does. False, with the records as they were, when the y
// are not all finite numbers a finite distance apart, or when two records are not strictly
// ordered (a shared position).
template <class P>
bool sortScanOrderInParts(std::vector<DotRecord<P>>& records, std::size_t parts) {
  const std::size_t n = records.size();
  const auto sliceOf = [&](std::size_t k) { return std::pair{n * k / parts, n * (k + 1) / parts}; };
  struct Extent {
    double low = HUGE_VAL, high = -HUGE_VAL;
    bool finite = true;
  };
  std::vector<Extent> extents(parts);
  onThreads(parts, [&](std::size_t k) {
    const auto [from, to] = sliceOf(k);
    Extent& e = extents[k];
    for (std::size_t i = from; i < to; ++i) {
      const double y = records[i].y;
      e.finite &= std::isfinite(y);
      e.low = std::min(e.low, y);
      e.high = std::max(e.high, y);
    }
  });
  Extent all;
  for (const Extent& e : extents) {
    all.finite &= e.finite;
    all.low = std::min(all.low, e.low);
    all.high = std::max(all.high, e.high);
  }
  if (!all.finite || !std::isfinite(all.high - all.low)) return false;

  // About kRecordsPerBucket records a bucket where they spread evenly. The bucket of y only
  // has to grow with y: floor((y - low) * scale) does, whatever its rounding.
  constexpr std::size_t kRecordsPerBucket = 16;
  const std::size_t buckets = std::clamp<std::size_t>(n / kRecordsPerBucket, 1, 1 << 20);
  const double span = all.high - all.low;
  const double scale = span > 0.0 ? static_cast<double>(buckets) / span : 0.0;
  const auto bucketOf = [&](double y) {
    return std::min(static_cast<std::size_t>((y - all.low) * scale), buckets - 1);
  };
  // counts[k * buckets + b]: the records of slice k in bucket b, then where they go.
  std::vector<std::size_t> counts(parts * buckets, 0);
  std::vector<std::uint32_t> bucket(n);
  onThreads(parts, [&](std::size_t k) {
    const auto [from, to] = sliceOf(k);
    std::size_t* own = counts.data() + k * buckets;
    for (std::size_t i = from; i < to; ++i) {
      bucket[i] = static_cast<std::uint32_t>(bucketOf(records[i].y));
      ++own[bucket[i]];
    }
  });
  std::vector<std::size_t> bucketStart(buckets + 1, 0);
  std::size_t next = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    bucketStart[b] = next;
    for (std::size_t k = 0; k < parts; ++k) {
      const std::size_t c = counts[k * buckets + b];
      counts[k * buckets + b] = next;
      next += c;
    }
  }
  bucketStart[buckets] = n;
  // Left uninitialised: the threads write every record of it.
  const std::unique_ptr<DotRecord<P>[]> spread(new DotRecord<P>[n]);
  onThreads(parts, [&](std::size_t k) {
    const auto [from, to] = sliceOf(k);
    std::size_t* place = counts.data() + k * buckets;
    for (std::size_t i = from; i < to; ++i) spread[place[bucket[i]]++] = records[i];
  });

  // Whole buckets to each thread, about as many records each.
  std::vector<std::size_t> firstBucket(parts + 1, buckets);
  firstBucket[0] = 0;
  for (std::size_t k = 1, b = 0; k < parts; ++k) {
    while (b < buckets && bucketStart[b] < n * k / parts) ++b;
    firstBucket[k] = b;
  }
  std::vector<char> ordered(parts, 1);
  onThreads(parts, [&](std::size_t k) {
    for (std::size_t b = firstBucket[k]; b < firstBucket[k + 1]; ++b)
      std::sort(&spread[bucketStart[b]], &spread[bucketStart[b + 1]], scanBefore<P>);
    const std::size_t from = bucketStart[firstBucket[k]];
    const std::size_t to = bucketStart[firstBucket[k + 1]];
    for (std::size_t i = from + 1; i < to; ++i)
      if (!scanBefore(spread[i - 1], spread[i])) ordered[k] = 0;
  });
  if (std::find(ordered.begin(), ordered.end(), 0) != ordered.end()) return false;
  // Where one thread's buckets meet the next one's.
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t i = bucketStart[firstBucket[k]];
    if (i > 0 && i < n && !scanBefore(spread[i - 1], spread[i])) return false;
  }
  onThreads(parts, [&](std::size_t k) {
    const auto [from, to] = sliceOf(k);
    std::copy(&spread[from], &spread[to], records.begin() + static_cast<std::ptrdiff_t>(from));
  });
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
  if (parts > 1 && sortScanOrderInParts(records, parts)) return;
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
