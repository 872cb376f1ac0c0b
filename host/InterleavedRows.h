// Pixels in interleaved rows, as image files, video pipes and front-end buffers hold them
// (red, green, blue, then alpha), moved into and out of world rows (alpha, red, green, blue).
#pragma once

#include <cstddef>
#include <vector>

#include "ChannelMap.h"
#include "World.h"

namespace pfhost {

// Where one pixel's channels sit in an interleaved row: red, green and blue first (one grey
// channel spread to all three when there are fewer than three), alpha at `alpha`.
struct InterleavedLayout {
  int channels = 4;
  int alpha = 3;  // -1: no alpha channel, the world's alpha is full

  // A file's layout from its channel count and the alpha channel it declares (-1 for none):
  // without one, the second of two channels or the fourth of four or more is alpha.
  static InterleavedLayout ofFile(int channels, int declaredAlpha);
};

// How file values reach a world of another depth than the file's own (ChannelMap).
enum class ChannelRoute { Direct, ThroughOwnDepth };

// Rows first..first+count-1 of `world` from `count` interleaved rows starting at `rows`,
// `rowStride` channels apart, in one pass at the world's depth.
template <FileChannel F>
void rowsIntoWorld(const F* rows, std::size_t rowStride, const InterleavedLayout& layout,
                   World& world, A_long first, A_long count, ChannelRoute route);

// Rows first..first+count-1 of `world` out as 3 (red, green, blue) or 4 (and alpha)
// interleaved channels a pixel, `rowStride` channels apart.
template <FileChannel F>
void rowsFromWorld(const World& world, A_long first, A_long count, F* rows, std::size_t rowStride,
                   int channels);

// A band of a few interleaved rows of one width: what a file or a pipe is read into and
// written from on its way to or from a world, so no whole frame is held twice. Protocol:
// fill data() with up to rows() rows, then into(); or from(), then hand data() on.
template <FileChannel F>
class InterleavedRows {
 public:
  // A band for a frame of rowWidth x frameHeight: `rows` rows, or with 0 about kBandBytes;
  // never more than the frame's rows, never less than one.
  InterleavedRows(InterleavedLayout pixelLayout, A_long rowWidth, A_long frameHeight,
                  A_long rows = 0);

  static constexpr std::size_t kBandBytes = std::size_t{1} << 18;

  A_long rows() const noexcept { return bandRows; }
  F* data() noexcept { return channels.data(); }
  const F* data() const noexcept { return channels.data(); }
  // Bytes of `count` rows of the band.
  std::size_t bytes(A_long count) const noexcept { return rowChannels() * sizeof(F) * count; }

  void into(World& world, A_long first, A_long count, ChannelRoute route) const {
    rowsIntoWorld(channels.data(), rowChannels(), layout, world, first, count, route);
  }
  void from(const World& world, A_long first, A_long count) {
    rowsFromWorld(world, first, count, channels.data(), rowChannels(), layout.channels);
  }

 private:
  std::size_t rowChannels() const noexcept {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.channels);
  }

  InterleavedLayout layout;
  A_long width;
  A_long bandRows;
  std::vector<F> channels;
};

}  // namespace pfhost
