// The dot layout of one frame: grid points, each dot's attributes, drawing order, drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "PF_EffectAPI.h"
#include "PixelTraits.h"
#include "halftone/DotRecord.h"
#include "halftone/EffectorState.h"
#include "halftone/GridGeometry.h"
#include "halftone/RandomGenerator.h"
#include "halftone/RingWalker.h"
#include "params/ParamBlock.h"
#include "raster/DotCanvas.h"

namespace dotscreen::halftone {

// One frame's layout, prepared from the block (already scaled to the render's resolution)
// and the dot layer's size:
//   1. the constructor sets up the grid, seeds the generator and prepares the effectors;
//   2. layOutDots() walks the grid and appends one record per kept point, in generation
//      order; layOutDot() is the step for one kept point (nine draws). With more than one
//      thread the walk only notes each kept point and the generator's state there, and the
//      points are laid out on the threads, each from its own state: the same records. The
//      walk itself goes in parts of its rings on the threads: each step of the generator is
//      x -> (a x + c) mod 65536, so a part walked from the states 0 and 1 tells, for every
//      point, the state it has from any state the part starts at.
// `inData` may be null: the frame time is then 0.
template <AEUtil::HostPixel P>
class DotLayout final : GridVisitor {
 public:
  DotLayout(const params::ParamBlock& params, const PF_InData* inData, std::int32_t width,
            std::int32_t height);

  // Clears `records` and fills it; the array keeps room for 15000 records from the start.
  void layOutDots(std::vector<DotRecord<P>>& records, std::int32_t threads = 1);
  DotRecord<P> layOutDot(double px, double py) { return layOutDot(px, py, rng); }

  const GridGeometry& grid() const { return geometry; }
  RandomGenerator& generator() { return rng; }
  // Key order: sorted by key and drawn from the largest key; otherwise scan order.
  bool keyOrder() const { return byKey; }

 private:
  // A kept point and the generator's state before its draws.
  struct KeptPoint {
    double px, py;
    std::int32_t state;
  };

  // The walk of the grid noted in `points`, its rings walked in parts on `threads` threads,
  // with `beside` run on one of them as well.
  void walkInParts(std::vector<KeptPoint>& points, std::int32_t threads,
                   const std::function<void()>& beside);
  void visit(double px, double py) override;
  DotRecord<P> layOutDot(double px, double py, RandomGenerator& draws) const;

  const params::ParamBlock& params;
  GridGeometry geometry{};
  RandomGenerator rng;
  EffectorSet<P> effectors;
  P startColor{};
  double theta = 0.0;
  double baseAspect = 0.0, baseRotation = 0.0, baseOpacity = 0.0;
  double hueRange = 0.0, saturationRange = 0.0, valueRange = 0.0;
  bool byKey = false;
  std::vector<DotRecord<P>>* output = nullptr;
  std::vector<KeptPoint>* kept = nullptr;  // noted instead of laid out when set
};

// The frame's records in generation order, without drawing, laid out on `threads` threads;
// returns whether the frame is drawn in key order.
template <AEUtil::HostPixel P>
bool layOutDots(const params::ParamBlock& params, const PF_InData* inData, std::int32_t width,
                std::int32_t height, std::vector<DotRecord<P>>& records, std::int32_t threads = 1);

// Puts `records` into drawing order: scan order sorts by y, then x, ascending; key order
// sorts by key descending, so that the dot nearest to a front centre comes last.
// With several threads, scan order is sorted on the threads by rows of positions; positions
// that differ have one order only, so when no two dots share a position the result is the
// one-thread order, and otherwise the records are sorted again as by one thread.
template <AEUtil::HostPixel P>
void sortForDrawing(std::vector<DotRecord<P>>& records, bool keyOrder, std::int32_t threads = 1);

// Draws one dot: its outline centred on (x, y), turned by rotation (clockwise on screen),
// in its colour; the canvas transform is the identity again afterwards. Zero width or height
// and unknown shapes draw nothing. Always returns 0.
template <AEUtil::HostPixel P>
std::int32_t drawDot(raster::DotCanvas<P>& canvas, const DotRecord<P>& dot);

// Tells the host that `drawn` of `total` dots are drawn, in percent, when `inData` has a
// progress callback; returns its answer (non-zero: stop), else 0.
PF_Err reportProgress(const PF_InData* inData, std::int64_t drawn, std::int64_t total);

// Draws the records in their order, reporting progress after each one when `inData` is
// given. Returns 0, or the progress callback's first non-zero answer, after which nothing
// more is drawn.
template <AEUtil::HostPixel P>
PF_Err drawDots(raster::DotCanvas<P>& canvas, const std::vector<DotRecord<P>>& records,
                const PF_InData* inData);

// Lays out one frame's dots from `params` and draws them into `canvas`. Returns 0, or the
// progress callback's non-zero value when the user cancelled.
template <AEUtil::HostPixel P>
PF_Err runDotLayout(const params::ParamBlock& params, const PF_InData* inData,
                    raster::DotCanvas<P>& canvas);

}  // namespace dotscreen::halftone
