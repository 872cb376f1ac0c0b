// Bands of destination rows for the host's pixel operations, one thread each.
#include "BandedTransfer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "HostError.h"
#include "Transfer.h"
#include "WorkerPool.h"
#include "World.h"

namespace pfhost::transfer {

namespace {

// A band composites at least this many pixels: fewer cost more to hand to a thread than
// they take to compose.
constexpr std::int64_t kMinBandPixels = 1 << 16;

// The bytes a world's rows span; none when it has no pixels or steps backwards.
struct ByteRange {
  const std::uint8_t* begin;
  const std::uint8_t* end;
};

ByteRange bytesOf(const PF_EffectWorld& world) {
  const auto* data = static_cast<const std::uint8_t*>(world.data);
  if (data == nullptr || world.rowbytes <= 0 || world.height <= 0) return {nullptr, nullptr};
  return {data, data + static_cast<std::size_t>(world.rowbytes) * world.height};
}

// Whether the two worlds may share a byte; a world stepping backwards counts as sharing.
bool mayShare(const PF_EffectWorld& a, const PF_EffectWorld& b) {
  if (a.data == nullptr || b.data == nullptr) return false;
  if (a.rowbytes <= 0 || b.rowbytes <= 0) return true;
  const ByteRange x = bytesOf(a);
  const ByteRange y = bytesOf(b);
  return x.begin < y.end && y.begin < x.end;
}

// Band rectangles are 16-bit, as the calls' own.
constexpr A_long kMaxSide = 32767;

bool fitsRects(const PF_EffectWorld& world) {
  return world.width <= kMaxSide && world.height <= kMaxSide;
}

// How many bands `rows` rows of `width` pixels make with `threads` threads.
A_long bandsFor(A_long threads, A_long rows, A_long width) {
  if (threads <= 1 || rows <= 1 || width <= 0) return 1;
  const std::int64_t pixels = static_cast<std::int64_t>(rows) * width;
  return static_cast<A_long>(
      std::clamp<std::int64_t>(pixels / kMinBandPixels, 1, std::min(threads, rows)));
}

// Rows [top, bottom) split into `bands` runs of work(first, end), the first on the calling
// thread and the others on the kept threads. Returns the first non-zero result in band order; a
// failure is rethrown once every band is done.
template <class Work>
PF_Err runBands(A_long bands, A_long top, A_long bottom, const Work& work) {
  const auto edge = [&](A_long k) {
    return top + static_cast<A_long>(static_cast<std::int64_t>(bottom - top) * k / bands);
  };
  std::vector<PF_Err> results(static_cast<std::size_t>(bands), PF_Err_NONE);
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
  const auto run = [&](A_long k) {
    try {
      results[static_cast<std::size_t>(k)] = work(edge(k), edge(k + 1));
    } catch (...) {
      failures[static_cast<std::size_t>(k)] = std::current_exception();
    }
  };
  AEUtil::WorkerPool::shared().run(static_cast<std::size_t>(bands),
                                   [&](std::size_t k) { run(static_cast<A_long>(k)); });
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (const PF_Err result : results) {
    if (result != PF_Err_NONE) return result;
  }
  return PF_Err_NONE;
}

A_short s16(A_long v) { return static_cast<A_short>(v); }

}  // namespace

PF_Err fillInBands(A_long threads, const PF_Pixel& color, const PF_Rect* rect,
                   PF_EffectWorld& world) {
  const auto once = [&] { return fill(color, rect, world); };
  if (threads <= 1 || world.data == nullptr || !depthOf(world) || !fitsRects(world)) return once();
  const A_long left = std::max<A_long>(rect != nullptr ? rect->left : 0, 0);
  const A_long top = std::max<A_long>(rect != nullptr ? rect->top : 0, 0);
  const A_long right = std::min<A_long>(rect != nullptr ? rect->right : world.width, world.width);
  const A_long bottom =
      std::min<A_long>(rect != nullptr ? rect->bottom : world.height, world.height);
  if (left >= right || top >= bottom) return once();
  const A_long bands = bandsFor(threads, bottom - top, right - left);
  if (bands <= 1) return once();
  return runBands(bands, top, bottom, [&](A_long first, A_long end) {
    const PF_Rect rows{s16(first), s16(left), s16(end), s16(right)};
    return fill(color, &rows, world);
  });
}

PF_Err copyInBands(A_long threads, const PF_EffectWorld& src, PF_EffectWorld& dst,
                   const PF_Rect* srcRect, const PF_Rect* dstRect, Filter filter) {
  const auto once = [&] { return copy(src, dst, srcRect, dstRect, filter); };
  if (threads <= 1 || src.data == nullptr || dst.data == nullptr || !depthOf(src) ||
      !depthOf(dst) || !fitsRects(src) || !fitsRects(dst) || mayShare(dst, src))
    return once();
  const A_long fromLeft = srcRect != nullptr ? srcRect->left : 0;
  const A_long fromTop = srcRect != nullptr ? srcRect->top : 0;
  const A_long fromRight = srcRect != nullptr ? srcRect->right : src.width;
  const A_long fromBottom = srcRect != nullptr ? srcRect->bottom : src.height;
  const A_long toLeft = dstRect != nullptr ? dstRect->left : 0;
  const A_long toTop = dstRect != nullptr ? dstRect->top : 0;
  const A_long toRight = dstRect != nullptr ? dstRect->right : dst.width;
  const A_long toBottom = dstRect != nullptr ? dstRect->bottom : dst.height;
  if (fromRight - fromLeft != toRight - toLeft || fromBottom - fromTop != toBottom - toTop)
    return once();
  // The destination rows and columns that receive a pixel, as a copy of equal sizes finds
  // them: inside both rectangles and both worlds.
  const A_long shiftX = fromLeft - toLeft;
  const A_long shiftY = fromTop - toTop;
  const A_long x0 = std::max({toLeft, A_long{0}, std::max<A_long>(fromLeft, 0) - shiftX});
  const A_long x1 = std::min({toRight, dst.width, std::min(fromRight, src.width) - shiftX});
  const A_long y0 = std::max({toTop, A_long{0}, std::max<A_long>(fromTop, 0) - shiftY});
  const A_long y1 = std::min({toBottom, dst.height, std::min(fromBottom, src.height) - shiftY});
  if (x0 >= x1 || y0 >= y1) return once();
  const A_long bands = bandsFor(threads, y1 - y0, x1 - x0);
  if (bands <= 1) return once();
  return runBands(bands, y0, y1, [&](A_long first, A_long end) {
    const PF_Rect from{s16(first + shiftY), s16(fromLeft), s16(end + shiftY), s16(fromRight)};
    const PF_Rect to{s16(first), s16(toLeft), s16(end), s16(toRight)};
    return copy(src, dst, &from, &to, filter);
  });
}

PF_Err transferRectInBands(A_long threads, PF_ModeFlags flags, const PF_Rect* srcRect,
                           const PF_EffectWorld& src, const PF_CompositeMode& mode,
                           const PF_MaskWorld* mask, A_long destX, A_long destY,
                           PF_EffectWorld& dst) {
  const auto once = [&] {
    return transferRect(flags, srcRect, src, mode, mask, destX, destY, dst);
  };
  const auto depth = depthOf(src);
  if (threads <= 1 || !fitsRects(src) || mode.xfer != PF_Xfer_IN_FRONT ||
      !(flags & PF_MF_Alpha_STRAIGHT) || src.data == nullptr || dst.data == nullptr || !depth ||
      depth != depthOf(dst) || mayShare(dst, src) || (mask != nullptr && mayShare(dst, mask->mask)))
    return once();

  // The source rows that land inside both worlds, as destination rows.
  const A_long fromLeft = srcRect != nullptr ? srcRect->left : 0;
  const A_long fromTop = srcRect != nullptr ? srcRect->top : 0;
  const A_long fromRight = srcRect != nullptr ? srcRect->right : src.width;
  const A_long fromBottom = srcRect != nullptr ? srcRect->bottom : src.height;
  const A_long top = std::max<A_long>(destY + std::max<A_long>(fromTop, 0) - fromTop, 0);
  const A_long bottom =
      std::min<A_long>(destY + std::min(fromBottom, src.height) - fromTop, dst.height);
  const A_long width = std::min(fromRight, src.width) - std::max<A_long>(fromLeft, 0);
  if (top >= bottom || width <= 0) return once();
  const A_long bands = bandsFor(threads, bottom - top, width);
  if (bands <= 1) return once();
  // Destination rows [first, end) from source rows as far below fromTop.
  return runBands(bands, top, bottom, [&](A_long first, A_long end) {
    const PF_Rect rows{s16(fromTop + first - destY), s16(fromLeft), s16(fromTop + end - destY),
                       s16(fromRight)};
    return transferRect(flags, &rows, src, mode, mask, destX, first, dst);
  });
}

World clearedInBands(A_long threads, A_long width, A_long height, Depth depth) {
  if (threads <= 1) return World(width, height, depth);
  World world(width, height, depth, UnsetPixels{});
  if (fillInBands(threads, PF_Pixel{0, 0, 0, 0}, nullptr, world.effectWorld()) != PF_Err_NONE)
    throw HostError("cannot clear a world of an unknown pixel format");
  return world;
}

}  // namespace pfhost::transfer
