// Interleaved rows to and from worlds: the pixel type and route are chosen once a call, the
// channel count once a row.
#include "InterleavedRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace pfhost {

namespace {

template <FileChannel F, AEUtil::HostPixel P, ChannelRoute kRoute>
typename ChannelMap<P>::Channel mapChannel(F v) {
  if constexpr (kRoute == ChannelRoute::Direct)
    return ChannelMap<P>::template fromFile<F>(v);
  else
    return ChannelMap<P>::template fromFileThroughOwnDepth<F>(v);
}

// Every value of an integer file channel mapped once a process, so that a frame costs one
// lookup a channel instead of the arithmetic (through double, for most routes).
template <FileChannel F, AEUtil::HostPixel P, ChannelRoute kRoute>
const typename ChannelMap<P>::Channel* channelTable() {
  static const auto table = [] {
    std::vector<typename ChannelMap<P>::Channel> values(std::size_t{1} << (8 * sizeof(F)));
    for (std::size_t v = 0; v < values.size(); ++v)
      values[v] = mapChannel<F, P, kRoute>(static_cast<F>(v));
    return values;
  }();
  return table.data();
}

// 8-bit RGBA and the 8-bit world's ARGB hold the same bytes turned by one: a pixel is one
// 32-bit rotation, which the compiler turns into vector shuffles (frei0r frames, PNG rows).
constexpr bool kRotatesRgba = std::endian::native == std::endian::little;

inline void rgbaIntoArgb(const std::uint8_t* in, AEUtil::Pixel8* out, A_long width) {
  for (A_long x = 0; x < width; ++x) {
    std::uint32_t v;
    std::memcpy(&v, in + 4 * static_cast<std::size_t>(x), 4);
    v = std::rotl(v, 8);
    std::memcpy(out + x, &v, 4);
  }
}

inline void argbIntoRgba(const AEUtil::Pixel8* in, std::uint8_t* out, A_long width) {
  for (A_long x = 0; x < width; ++x) {
    std::uint32_t v;
    std::memcpy(&v, in + x, 4);
    v = std::rotr(v, 8);
    std::memcpy(out + 4 * static_cast<std::size_t>(x), &v, 4);
  }
}

// kChannels 0: the layout's count, read at run time; 3 and 4 let the compiler unroll.
template <int kChannels, FileChannel F, AEUtil::HostPixel P, ChannelRoute kRoute>
void rowInto(const F* in, const InterleavedLayout& layout, P* out, A_long width) {
  using Channel = typename ChannelMap<P>::Channel;
  // 8-bit files into 8-bit worlds and float into float map each value to itself.
  constexpr bool kSame = std::is_same_v<F, Channel> && !std::is_same_v<F, std::uint16_t>;
  const Channel* table = nullptr;
  if constexpr (!kSame && !std::is_same_v<F, float>) table = channelTable<F, P, kRoute>();
  const auto channel = [table](F v) -> Channel {
    if constexpr (kSame)
      return v;
    else if constexpr (std::is_same_v<F, float>)
      return mapChannel<F, P, kRoute>(v);
    else
      return table[v];
  };
  if constexpr (kChannels == 4 && kRotatesRgba && std::is_same_v<F, std::uint8_t> &&
                std::is_same_v<P, AEUtil::Pixel8>) {
    return rgbaIntoArgb(in, out, width);
  }
  const int n = kChannels != 0 ? kChannels : layout.channels;
  const bool grey = n < 3;
  const int alpha = layout.alpha;
  const auto full = static_cast<Channel>(AEUtil::PixelTraits<P>::kFull);
  for (A_long x = 0; x < width; ++x, in += n) {
    P& p = out[x];
    p.red = channel(in[0]);
    p.green = grey ? p.red : channel(in[1]);
    p.blue = grey ? p.red : channel(in[2]);
    p.alpha = alpha >= 0 ? channel(in[alpha]) : full;
  }
}

template <FileChannel F, AEUtil::HostPixel P, ChannelRoute kRoute>
void intoWorld(const F* rows, std::size_t rowStride, const InterleavedLayout& layout, World& world,
               A_long first, A_long count) {
  const bool rgba = layout.channels == 4 && layout.alpha == 3;
  const bool rgb = layout.channels == 3 && layout.alpha < 0;
  for (A_long y = 0; y < count; ++y, rows += rowStride) {
    P* out = world.row<P>(first + y);
    if (rgba)
      rowInto<4, F, P, kRoute>(rows, layout, out, world.width());
    else if (rgb)
      rowInto<3, F, P, kRoute>(rows, layout, out, world.width());
    else
      rowInto<0, F, P, kRoute>(rows, layout, out, world.width());
  }
}

template <int kChannels, FileChannel F, AEUtil::HostPixel P>
void rowFrom(const P* in, A_long width, F* out) {
  if constexpr (kChannels == 4 && kRotatesRgba && std::is_same_v<F, std::uint8_t> &&
                std::is_same_v<P, AEUtil::Pixel8>) {
    return argbIntoRgba(in, out, width);
  }
  using Map = ChannelMap<P>;
  for (A_long x = 0; x < width; ++x, out += kChannels) {
    const P& p = in[x];
    out[0] = Map::template toFile<F>(p.red);
    out[1] = Map::template toFile<F>(p.green);
    out[2] = Map::template toFile<F>(p.blue);
    if constexpr (kChannels == 4) out[3] = Map::template toFile<F>(p.alpha);
  }
}

void checkRows(const World& world, A_long first, A_long count) {
  if (first < 0 || count < 0 || count > world.height() - first)
    throw HostError("rows " + std::to_string(first) + " to " + std::to_string(first + count) +
                    " are outside the world of " + std::to_string(world.width()) + " x " +
                    std::to_string(world.height()));
}

}  // namespace

InterleavedLayout InterleavedLayout::ofFile(int channels, int declaredAlpha) {
  const int alpha = declaredAlpha >= 0 && declaredAlpha < channels ? declaredAlpha
                    : channels == 2                                ? 1
                    : channels >= 4                                ? 3
                                                                   : -1;
  return InterleavedLayout{channels, alpha};
}

template <FileChannel F>
void rowsIntoWorld(const F* rows, std::size_t rowStride, const InterleavedLayout& layout,
                   World& world, A_long first, A_long count, ChannelRoute route) {
  if (layout.channels < 1 || layout.alpha >= layout.channels)
    throw HostError("an interleaved layout of " + std::to_string(layout.channels) +
                    " channels with alpha at " + std::to_string(layout.alpha));
  checkRows(world, first, count);
  withPixelType(world.depth(), [&]<class P>(std::type_identity<P>) {
    if (route == ChannelRoute::Direct)
      intoWorld<F, P, ChannelRoute::Direct>(rows, rowStride, layout, world, first, count);
    else
      intoWorld<F, P, ChannelRoute::ThroughOwnDepth>(rows, rowStride, layout, world, first, count);
  });
}

template <FileChannel F>
void rowsFromWorld(const World& world, A_long first, A_long count, F* rows, std::size_t rowStride,
                   int channels) {
  if (channels != 3 && channels != 4)
    throw HostError("rows of " + std::to_string(channels) +
                    " channels a pixel (3 or 4 are written)");
  checkRows(world, first, count);
  withPixelType(world.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < count; ++y, rows += rowStride) {
      const P* in = world.row<P>(first + y);
      if (channels == 4)
        rowFrom<4>(in, world.width(), rows);
      else
        rowFrom<3>(in, world.width(), rows);
    }
  });
}

template <FileChannel F>
InterleavedRows<F>::InterleavedRows(InterleavedLayout pixelLayout, A_long rowWidth,
                                    A_long frameHeight, A_long rows)
    : layout(pixelLayout), width(std::max<A_long>(rowWidth, 0)) {
  const std::size_t rowBytes = std::max<std::size_t>(rowChannels() * sizeof(F), 1);
  const auto fitting = static_cast<A_long>(kBandBytes / rowBytes);  // at most kBandBytes
  bandRows = std::max<A_long>(std::min(rows > 0 ? rows : fitting, frameHeight), 1);
  channels.resize(rowChannels() * static_cast<std::size_t>(bandRows));
}

template void rowsIntoWorld(const std::uint8_t*, std::size_t, const InterleavedLayout&, World&,
                            A_long, A_long, ChannelRoute);
template void rowsIntoWorld(const std::uint16_t*, std::size_t, const InterleavedLayout&, World&,
                            A_long, A_long, ChannelRoute);
template void rowsIntoWorld(const float*, std::size_t, const InterleavedLayout&, World&, A_long,
                            A_long, ChannelRoute);
template void rowsFromWorld(const World&, A_long, A_long, std::uint8_t*, std::size_t, int);
template void rowsFromWorld(const World&, A_long, A_long, std::uint16_t*, std::size_t, int);
template void rowsFromWorld(const World&, A_long, A_long, float*, std::size_t, int);
template class InterleavedRows<std::uint8_t>;
template class InterleavedRows<std::uint16_t>;
template class InterleavedRows<float>;

}  // namespace pfhost
