// Bands of destination rows for the in-front transfer, one thread each.
#include "BandedTransfer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "Transfer.h"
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

}  // namespace

PF_Err transferRectInBands(A_long threads, PF_ModeFlags flags, const PF_Rect* srcRect,
                           const PF_EffectWorld& src, const PF_CompositeMode& mode,
                           const PF_MaskWorld* mask, A_long destX, A_long destY,
                           PF_EffectWorld& dst) {
  const auto once = [&] {
    return transferRect(flags, srcRect, src, mode, mask, destX, destY, dst);
  };
  const auto depth = depthOf(src);
  // Band rectangles are 16-bit, as the call's own.
  constexpr A_long kMaxSide = 32767;
  if (threads <= 1 || src.width > kMaxSide || src.height > kMaxSide || mode.xfer != PF_Xfer_IN_FRONT || !(flags & PF_MF_Alpha_STRAIGHT) ||
      src.data == nullptr || dst.data == nullptr || !depth || depth != depthOf(dst) ||
      mayShare(dst, src) || (mask != nullptr && mayShare(dst, mask->mask)))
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
  const std::int64_t pixels = static_cast<std::int64_t>(bottom - top) * width;
  const auto bands = static_cast<A_long>(
      std::clamp<std::int64_t>(pixels / kMinBandPixels, 1, std::min(threads, bottom - top)));
  if (bands <= 1) return once();

  // Band k: destination rows [edge(k), edge(k + 1)), from source rows as far below fromTop.
  const auto edge = [&](A_long k) {
    return top + static_cast<A_long>(static_cast<std::int64_t>(bottom - top) * k / bands);
  };
  std::vector<PF_Err> results(static_cast<std::size_t>(bands), PF_Err_NONE);
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
  const auto composite = [&](A_long k) {
    try {
      const A_long first = edge(k);
      const A_long end = edge(k + 1);
      const PF_Rect rows{static_cast<A_short>(fromTop + first - destY),
                         static_cast<A_short>(fromLeft),
                         static_cast<A_short>(fromTop + end - destY),
                         static_cast<A_short>(fromRight)};
      results[static_cast<std::size_t>(k)] =
          transferRect(flags, &rows, src, mode, mask, destX, first, dst);
    } catch (...) {
      failures[static_cast<std::size_t>(k)] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(bands - 1));
    for (A_long k = 1; k < bands; ++k) workers.emplace_back(composite, k);
    composite(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (const PF_Err result : results) {
    if (result != PF_Err_NONE) return result;
  }
  return PF_Err_NONE;
}

}  // namespace pfhost::transfer
