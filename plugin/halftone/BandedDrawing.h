// Drawing one frame's dots on several threads, each thread in a band of the layer's rows.
#pragma once

#include <cstdint>
#include <vector>

#include "PF_EffectAPI.h"
#include "PixelTraits.h"
#include "halftone/DotRecord.h"
#include "params/ParamBlock.h"
#include "raster/RowBand.h"

namespace dotscreen::halftone {

// Bands are at least this many rows high, so a thread has more to draw than it costs to
// start; a smaller layer gets fewer bands than threads.
constexpr std::int32_t kMinBandRows = 32;

// The number of bands a layer `height` rows high is drawn in with `threads` threads.
std::int32_t bandCount(std::int32_t threads, std::int32_t height);

// `count` bands over `height` rows, top to bottom, each at least a row high, that share the
// drawing of `records` about evenly: a dot costs each row it may touch about its width and a
// little more, so where dots crowd or grow the bands are narrower. The first band's thread
// has `firstBandExtra` more to do besides, in the same pixels, and its band is narrower by as
// much.
template <AEUtil::HostPixel P>
std::vector<raster::RowBand> bandsFor(const std::vector<DotRecord<P>>& records, std::int32_t count,
                                      std::int32_t height, double firstBandExtra = 0.0);

// Whether `dot` may cover a pixel of `band`: its outline stays inside the circle through the
// corners of its box, widened by a row for the sub-row rounding. A dot with a coordinate
// that is not a number is drawn everywhere.
template <AEUtil::HostPixel P>
bool mayTouch(const DotRecord<P>& dot, raster::RowBand band);

// Draws `records` in their order into `layer` with `bands` threads, one band each (the
// calling thread drawing the first): every band draws each dot that may touch it, clipped to
// its rows, so the layer comes out bit for bit as one thread leaves it. Progress goes to the
// host from the calling thread after each dot, once every band has passed it, as one thread
// reports it; the first non-zero answer stops every band and is returned. A failure on any
// band stops them all and is thrown on the calling thread once they have stopped.
template <AEUtil::HostPixel P>
PF_Err drawDotsInBands(const PF_EffectWorld& layer, const std::vector<DotRecord<P>>& records,
                       const PF_InData* inData, std::int32_t bands);

// Lays out one frame's dots from `params` on `threads` threads, sorts them and draws them
// into `layer` with as many (bandCount of them). Returns 0, or the progress callback's non-zero
// value when the user cancelled.
template <AEUtil::HostPixel P>
PF_Err runDotLayout(const params::ParamBlock& params, const PF_InData* inData,
                    const PF_EffectWorld& layer, std::int32_t threads);

}  // namespace dotscreen::halftone
