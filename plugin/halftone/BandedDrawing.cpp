// Bands drawn on kept threads; progress and the first band on the calling thread.
#include "halftone/BandedDrawing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>

#include "WorkerPool.h"
#include "halftone/DotLayout.h"
#include "raster/DotCanvas.h"

namespace dotscreen::halftone {

namespace {

// The calling thread looks at the other bands' places after this many of its own dots, and
// this often while it waits for them: often enough for a progress bar, rarely enough that
// reading the other threads' counters costs nothing.
constexpr std::int64_t kDotsBetweenLooks = 32;
constexpr std::chrono::milliseconds kWaitBetweenLooks{2};

// What the calling thread's progress calls cost beside its band, in the pixels of the band
// estimate: one call replayed per dot, measured at about ten pixels' drawing.
constexpr double kReportCostPerDot = 10.0;

double reportCost(const PF_InData* in, std::size_t dots) {
  const bool reporting = in != nullptr && in->inter.progress != nullptr;
  return reporting ? kReportCostPerDot * static_cast<double>(dots) : 0.0;
}

// One band's drawing on one frame, shared by its threads:
//   1. run() hands every band but the first to the kept threads and draws the first itself;
//   2. every band goes through all records, drawing those that may touch it, and publishes
//      how many it has passed;
//   3. the calling thread reports progress for the dots every band has passed, then waits
//      for the threads and hands on the first failure.
template <AEUtil::HostPixel P>
class BandedDrawing {
 public:
  BandedDrawing(const PF_EffectWorld& world, const std::vector<DotRecord<P>>& dots,
                const PF_InData* inData, std::int32_t bandCount)
      : layer(world),
        records(dots),
        in(inData),
        count(bandCount),
        rows(bandsFor(dots, bandCount, world.height, reportCost(inData, dots.size()))),
        total(static_cast<std::int64_t>(dots.size())),
        bands(std::make_unique<Band[]>(static_cast<std::size_t>(bandCount))),
        running(bandCount - 1) {}

  PF_Err run();

 private:
  // A cache line each: the counters are written on different threads.
  struct alignas(64) Band {
    std::atomic<std::int64_t> passed{0};  // records gone through, drawn or not
    std::exception_ptr failure;
  };

  void drawBand(std::int32_t index);
  PF_Err drawFirstBandAndReport();
  // Progress for every dot all bands have passed, up to `ownPassed` of the first band;
  // returns the host's first non-zero answer.
  PF_Err reportPassed(std::int64_t ownPassed);

  const PF_EffectWorld& layer;
  const std::vector<DotRecord<P>>& records;
  const PF_InData* in;
  const std::int32_t count;
  const std::vector<raster::RowBand> rows;  // of each band
  const std::int64_t total;
  std::unique_ptr<Band[]> bands;
  std::atomic<bool> stop{false};
  std::int64_t reported = 0;
  std::mutex finishMutex;
  std::condition_variable finished;
  std::int32_t running;  // threads still drawing, under finishMutex
};

template <AEUtil::HostPixel P>
PF_Err BandedDrawing<P>::run() {
  PF_Err err = PF_Err_NONE;
  AEUtil::WorkerPool::shared().run(static_cast<std::size_t>(count), [&](std::size_t k) {
    if (k > 0) return drawBand(static_cast<std::int32_t>(k));
    try {
      err = drawFirstBandAndReport();
    } catch (...) {
      bands[0].failure = std::current_exception();
      stop.store(true);
    }
  });
  for (std::int32_t k = 0; k < count; ++k) {
    if (bands[k].failure) std::rethrow_exception(bands[k].failure);
  }
  return err;
}

template <AEUtil::HostPixel P>
void BandedDrawing<P>::drawBand(std::int32_t index) {
  Band& band = bands[index];
  try {
    raster::DotCanvas<P> canvas(layer, rows[static_cast<std::size_t>(index)]);
    for (std::int64_t i = 0; i < total; ++i) {
      if (stop.load(std::memory_order_relaxed)) break;
      const DotRecord<P>& dot = records[static_cast<std::size_t>(i)];
      if (mayTouch(dot, canvas.rows)) drawDot(canvas, dot);
      band.passed.store(i + 1, std::memory_order_release);
    }
  } catch (...) {
    band.failure = std::current_exception();
    stop.store(true);
  }
  const std::lock_guard lock(finishMutex);
  --running;
  finished.notify_one();
}

template <AEUtil::HostPixel P>
PF_Err BandedDrawing<P>::drawFirstBandAndReport() {
  const bool reporting = in != nullptr && in->inter.progress != nullptr;
  raster::DotCanvas<P> canvas(layer, rows[0]);
  for (std::int64_t i = 0; i < total; ++i) {
    if (stop.load(std::memory_order_relaxed)) return PF_Err_NONE;
    const DotRecord<P>& dot = records[static_cast<std::size_t>(i)];
    if (mayTouch(dot, canvas.rows)) drawDot(canvas, dot);
    if (reporting && ((i + 1) % kDotsBetweenLooks == 0 || i + 1 == total)) {
      if (const PF_Err answer = reportPassed(i + 1)) return answer;
    }
  }
  if (!reporting) return PF_Err_NONE;
  for (;;) {
    bool allDone = false;
    {
      std::unique_lock lock(finishMutex);
      allDone = finished.wait_for(lock, kWaitBetweenLooks, [this] { return running == 0; });
    }
    if (stop.load()) return PF_Err_NONE;
    if (const PF_Err answer = reportPassed(total)) return answer;
    if (allDone) return PF_Err_NONE;
  }
}

template <AEUtil::HostPixel P>
PF_Err BandedDrawing<P>::reportPassed(std::int64_t ownPassed) {
  std::int64_t passed = ownPassed;
  for (std::int32_t k = 1; k < count; ++k) {
    passed = std::min(passed, bands[k].passed.load(std::memory_order_acquire));
  }
  for (; reported < passed; ++reported) {
    if (stop.load(std::memory_order_relaxed)) return PF_Err_NONE;
    if (const PF_Err answer = reportProgress(in, reported + 1, total)) {
      stop.store(true);
      return answer;
    }
  }
  return PF_Err_NONE;
}

}  // namespace

std::int32_t bandCount(std::int32_t threads, std::int32_t height) {
  return std::clamp(height / kMinBandRows, 1, std::max(threads, 1));
}

namespace {

// Half the box's diagonal is at most half the sum of its sides; the row more covers the
// sub-row rounding of the outline's vertices.
template <AEUtil::HostPixel P>
double reachOf(const DotRecord<P>& dot) {
  return 0.5 * (std::abs(dot.width) + std::abs(dot.height)) + 1.0;
}

// What a row of a dot costs beyond its pixels, in pixels: starting the row's spans.
constexpr double kRowOverhead = 8.0;
// Below this many dots a slice of the estimate costs more to hand to a thread than it saves.
constexpr std::size_t kMinDotsPerPart = 4096;

}  // namespace

template <AEUtil::HostPixel P>
std::vector<raster::RowBand> bandsFor(const std::vector<DotRecord<P>>& records, std::int32_t count,
                                      std::int32_t height, double firstBandExtra) {
  // Each dot's cost per row added over its rows as a step up and a step down, a slice of the
  // records on each of up to `count` threads, the slices' steps then added in order.
  const auto rows = static_cast<std::size_t>(height) + 1;
  const std::size_t n = records.size();
  const std::size_t parts =
      std::clamp<std::size_t>(n / kMinDotsPerPart, 1, static_cast<std::size_t>(std::max(count, 1)));
  std::vector<double> partSteps(parts * rows, 0.0);
  AEUtil::WorkerPool::shared().run(parts, [&](std::size_t k) {
    double* steps = partSteps.data() + k * rows;
    for (std::size_t i = n * k / parts; i < n * (k + 1) / parts; ++i) {
      const DotRecord<P>& dot = records[i];
      const double reach = reachOf(dot);
      double first = 0.0, end = height;
      if (std::isfinite(dot.y) && std::isfinite(reach)) {
        first = std::clamp(std::floor(dot.y - reach), 0.0, static_cast<double>(height));
        end = std::clamp(std::ceil(dot.y + reach) + 1.0, 0.0, static_cast<double>(height));
      }
      if (!(first < end)) continue;
      const double perRow = 2.0 * reach + kRowOverhead;
      steps[static_cast<std::size_t>(first)] += perRow;
      steps[static_cast<std::size_t>(end)] -= perRow;
    }
  });
  // The first slice's steps take the others'.
  const std::vector<double>& steps = partSteps;
  for (std::size_t k = 1; k < parts; ++k)
    for (std::size_t r = 0; r < rows; ++r) partSteps[r] += partSteps[k * rows + r];
  // cumulative[r]: the cost of rows 0 .. r - 1.
  std::vector<double> cumulative(static_cast<std::size_t>(height) + 1, 0.0);
  double perRow = 0.0;
  for (std::int32_t r = 0; r < height; ++r) {
    perRow += steps[static_cast<std::size_t>(r)];
    cumulative[static_cast<std::size_t>(r) + 1] =
        cumulative[static_cast<std::size_t>(r)] + std::max(perRow, 0.0);
  }
  const double drawing = cumulative.back();
  const double total = drawing + firstBandExtra;
  std::vector<raster::RowBand> bands;
  std::int32_t edge = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t next = height;
    if (k < count) {
      next = static_cast<std::int32_t>(std::int64_t{k} * height / count);
      if (drawing > 0.0) {
        const double share = total * k / count - firstBandExtra;
        next = static_cast<std::int32_t>(
            std::lower_bound(cumulative.begin(), cumulative.end(), share) - cumulative.begin());
      }
      next = std::clamp(next, edge + 1, height - (count - k));
    }
    bands.push_back(raster::RowBand{edge, next});
    edge = next;
  }
  return bands;
}

template <AEUtil::HostPixel P>
bool mayTouch(const DotRecord<P>& dot, raster::RowBand band) {
  const double reach = reachOf(dot);
  return !(dot.y + reach < band.first || dot.y - reach >= band.end);
}

template <AEUtil::HostPixel P>
PF_Err drawDotsInBands(const PF_EffectWorld& layer, const std::vector<DotRecord<P>>& records,
                       const PF_InData* inData, std::int32_t bands) {
  if (bands <= 1 || records.empty()) {
    raster::DotCanvas<P> canvas(layer);
    return drawDots(canvas, records, inData);
  }
  return BandedDrawing<P>(layer, records, inData, bands).run();
}

template <AEUtil::HostPixel P>
PF_Err runDotLayout(const params::ParamBlock& params, const PF_InData* inData,
                    const PF_EffectWorld& layer, std::int32_t threads) {
  std::vector<DotRecord<P>> records;
  const bool keyOrder = layOutDots(params, inData, layer.width, layer.height, records, threads);
  sortForDrawing(records, keyOrder, threads);
  return drawDotsInBands(layer, records, inData, bandCount(threads, layer.height));
}

template std::vector<raster::RowBand> bandsFor(const std::vector<DotRecord<AEUtil::Pixel8>>&,
                                               std::int32_t, std::int32_t, double);
template std::vector<raster::RowBand> bandsFor(const std::vector<DotRecord<AEUtil::Pixel16>>&,
                                               std::int32_t, std::int32_t, double);
template std::vector<raster::RowBand> bandsFor(const std::vector<DotRecord<AEUtil::Pixel32>>&,
                                               std::int32_t, std::int32_t, double);
template bool mayTouch(const DotRecord<AEUtil::Pixel8>&, raster::RowBand);
template bool mayTouch(const DotRecord<AEUtil::Pixel16>&, raster::RowBand);
template bool mayTouch(const DotRecord<AEUtil::Pixel32>&, raster::RowBand);
template PF_Err drawDotsInBands(const PF_EffectWorld&,
                                const std::vector<DotRecord<AEUtil::Pixel8>>&, const PF_InData*,
                                std::int32_t);
template PF_Err drawDotsInBands(const PF_EffectWorld&,
                                const std::vector<DotRecord<AEUtil::Pixel16>>&, const PF_InData*,
                                std::int32_t);
template PF_Err drawDotsInBands(const PF_EffectWorld&,
                                const std::vector<DotRecord<AEUtil::Pixel32>>&, const PF_InData*,
                                std::int32_t);
template PF_Err runDotLayout<AEUtil::Pixel8>(const params::ParamBlock&, const PF_InData*,
                                             const PF_EffectWorld&, std::int32_t);
template PF_Err runDotLayout<AEUtil::Pixel16>(const params::ParamBlock&, const PF_InData*,
                                              const PF_EffectWorld&, std::int32_t);
template PF_Err runDotLayout<AEUtil::Pixel32>(const params::ParamBlock&, const PF_InData*,
                                              const PF_EffectWorld&, std::int32_t);

}  // namespace dotscreen::halftone
