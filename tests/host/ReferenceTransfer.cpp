// The host's pixel operations as they were first written, one pixel at a time in double
// arithmetic: the reference that the fast row operations must match bit for bit.
#include "ReferenceTransfer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pfhost::reference {

namespace {

using AEUtil::PixelTraits;
using transfer::Filter;
using Units = std::array<double, 4>;  // alpha, red, green, blue at full scale 1

struct Box {
  A_long left, top, right, bottom;
  A_long width() const { return right - left; }
  A_long height() const { return bottom - top; }
  bool empty() const { return left >= right || top >= bottom; }
};

Box boxOf(const PF_Rect* rect, const PF_EffectWorld& world) {
  if (rect == nullptr) return {0, 0, world.width, world.height};
  return {rect->left, rect->top, rect->right, rect->bottom};
}

Box clip(const Box& box, const PF_EffectWorld& world) {
  return {std::max<A_long>(box.left, 0), std::max<A_long>(box.top, 0),
          std::min(box.right, world.width), std::min(box.bottom, world.height)};
}

template <class P>
P* rowOf(const PF_EffectWorld& world, A_long y) {
  return reinterpret_cast<P*>(static_cast<std::uint8_t*>(world.data) +
                              static_cast<std::ptrdiff_t>(y) * world.rowbytes);
}

template <class P>
double unitOf(typename PixelTraits<P>::Channel c) {
  if constexpr (PixelTraits<P>::kIsFloat) {
    return c;
  } else {
    return static_cast<double>(c) / PixelTraits<P>::kFull;
  }
}

template <class P>
typename PixelTraits<P>::Channel channelOf(double unit) {
  using Channel = typename PixelTraits<P>::Channel;
  if constexpr (PixelTraits<P>::kIsFloat) {
    return static_cast<Channel>(unit);
  } else {
    const double scaled = std::round(std::clamp(unit, 0.0, 1.0) * PixelTraits<P>::kFull);
    return static_cast<Channel>(scaled);
  }
}

template <class P>
Units unitsOf(const P& p) {
  return {unitOf<P>(p.alpha), unitOf<P>(p.red), unitOf<P>(p.green), unitOf<P>(p.blue)};
}

template <class P>
P pixelOf(const Units& u) {
  return {channelOf<P>(u[0]), channelOf<P>(u[1]), channelOf<P>(u[2]), channelOf<P>(u[3])};
}

template <class S, class D>
D convertPixel(const S& s) {
  if constexpr (std::is_same_v<S, D>) {
    return s;  // same type: bits kept as they are
  } else {
    return pixelOf<D>(unitsOf(s));
  }
}

// Runs `body` with the pixel types of both worlds.
template <class Body>
PF_Err withTwoTypes(const PF_EffectWorld& a, const PF_EffectWorld& b, Body&& body) {
  const auto da = depthOf(a);
  const auto db = depthOf(b);
  if (!da || !db) return PF_Err_BAD_CALLBACK_PARAM;
  return AEUtil::withPixelType(
      pixelFormatOf(*da),
      [&]<class A>(std::type_identity<A>) {
        return AEUtil::withPixelType(
            pixelFormatOf(*db),
            [&]<class B>(std::type_identity<B>) {
              return body(std::type_identity<A>{}, std::type_identity<B>{});
            },
            [] { return PF_Err_BAD_CALLBACK_PARAM; });
      },
      [] { return PF_Err_BAD_CALLBACK_PARAM; });
}

template <class P>
void fillBox(const PF_Pixel& color, const Box& box, PF_EffectWorld& world) {
  P value;
  if constexpr (PixelTraits<P>::kIsFloat) {
    value = {color.alpha / 255.0f, color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f};
  } else {
    value = convertPixel<PF_Pixel, P>(color);
  }
  for (A_long y = box.top; y < box.bottom; ++y)
    std::fill(rowOf<P>(world, y) + box.left, rowOf<P>(world, y) + box.right, value);
}

template <class S, class D>
void copyBox(const PF_EffectWorld& src, PF_EffectWorld& dst, const Box& from, const Box& to,
             Filter filter) {
  const Box inside = clip(to, dst);
  const Box source = clip(from, src);
  if (source.empty()) return;
  // Equal sizes never resample, so a copy is bit-exact whatever the filter.
  const bool exact = from.width() == to.width() && from.height() == to.height();
  const double sx = static_cast<double>(from.width()) / to.width();
  const double sy = static_cast<double>(from.height()) / to.height();
  for (A_long y = inside.top; y < inside.bottom; ++y) {
    D* out = rowOf<D>(dst, y);
    for (A_long x = inside.left; x < inside.right; ++x) {
      if (exact) {
        const A_long u = from.left + (x - to.left);
        const A_long v = from.top + (y - to.top);
        if (u < source.left || u >= source.right || v < source.top || v >= source.bottom) continue;
        out[x] = convertPixel<S, D>(rowOf<S>(src, v)[u]);
        continue;
      }
      const double fx = (x - to.left + 0.5) * sx + from.left;
      const double fy = (y - to.top + 0.5) * sy + from.top;
      if (filter == Filter::Nearest) {
        const auto u = static_cast<A_long>(std::floor(fx));
        const auto v = static_cast<A_long>(std::floor(fy));
        if (u < source.left || u >= source.right || v < source.top || v >= source.bottom) continue;
        out[x] = convertPixel<S, D>(rowOf<S>(src, v)[u]);
        continue;
      }
      if (fx < source.left || fx >= source.right || fy < source.top || fy >= source.bottom)
        continue;
      const double gx = fx - 0.5;
      const double gy = fy - 0.5;
      const auto x0 = static_cast<A_long>(std::floor(gx));
      const auto y0 = static_cast<A_long>(std::floor(gy));
      const double tx = gx - x0;
      const double ty = gy - y0;
      Units sum{};
      double weightSum = 0.0;
      for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
          const A_long u = std::clamp<A_long>(x0 + i, source.left, source.right - 1);
          const A_long v = std::clamp<A_long>(y0 + j, source.top, source.bottom - 1);
          const double w = (i ? tx : 1.0 - tx) * (j ? ty : 1.0 - ty);
          const Units p = unitsOf(rowOf<S>(src, v)[u]);
          // Colours weighted by alpha, so transparent neighbours lend no colour.
          sum[0] += w * p[0];
          for (int c = 1; c < 4; ++c) sum[c] += w * p[0] * p[c];
          weightSum += w * p[0];
        }
      }
      if (weightSum > 0.0)
        for (int c = 1; c < 4; ++c) sum[c] /= weightSum;
      out[x] = pixelOf<D>(sum);
    }
  }
}

double maskAlphaAt(const PF_MaskWorld& mask, A_long x, A_long y) {
  const PF_EffectWorld& world = mask.mask;
  const A_long u = x - mask.offset.h;
  const A_long v = y - mask.offset.v;
  if (world.data == nullptr || u < 0 || v < 0 || u >= world.width || v >= world.height) return 0.0;
  const auto depth = depthOf(world);
  if (!depth) return 0.0;
  return AEUtil::withPixelType(
      pixelFormatOf(*depth),
      [&]<class M>(std::type_identity<M>) { return unitOf<M>(rowOf<M>(world, v)[u].alpha); },
      [] { return 0.0; });
}

// Straight-alpha "over": a = source alpha, b = destination alpha left showing through;
// colours are averaged by those weights and divided by the resulting alpha.
template <class P>
P inFront(const P& s, const P& d, double factor) {
  using Channel = typename PixelTraits<P>::Channel;
  // The full-strength case keeps the source alpha bits as they are.
  const Channel alpha = factor == 1.0 ? s.alpha : channelOf<P>(unitOf<P>(s.alpha) * factor);
  const double a = unitOf<P>(alpha);
  if (a <= 0.0) return d;
  if (unitOf<P>(d.alpha) <= 0.0 || a >= 1.0) return {alpha, s.red, s.green, s.blue};
  const Units su = unitsOf(s);
  const Units du = unitsOf(d);
  const double b = du[0] * (1.0 - a);
  const double outAlpha = a + b;
  Units out{outAlpha, 0, 0, 0};
  for (int c = 1; c < 4; ++c) out[c] = (su[c] * a + du[c] * b) / outAlpha;
  return pixelOf<P>(out);
}

template <class P>
void transferBox(const PF_EffectWorld& src, const Box& from, const PF_CompositeMode& mode,
                 const PF_MaskWorld* mask, A_long destX, A_long destY, PF_EffectWorld& dst) {
  const Box source = clip(from, src);
  const Box target = clip({destX + source.left - from.left, destY + source.top - from.top,
                           destX + source.right - from.left, destY + source.bottom - from.top},
                          dst);
  double opacity;
  // 16-bit worlds take the 16-bit opacity, as the mode record offers both.
  if constexpr (std::is_same_v<P, PF_Pixel16>) {
    opacity = std::min(mode.opacitySu / 32768.0, 1.0);
  } else {
    opacity = mode.opacity / 255.0;
  }
  const bool inverted = mask != nullptr && (mask->what_is_mask & PF_MaskFlag_INVERTED);
  for (A_long y = target.top; y < target.bottom; ++y) {
    const P* in = rowOf<P>(src, y - destY + from.top);
    P* out = rowOf<P>(dst, y);
    for (A_long x = target.left; x < target.right; ++x) {
      double factor = opacity;
      if (mask != nullptr) {
        const double m = maskAlphaAt(*mask, x, y);
        factor *= inverted ? 1.0 - m : m;
      }
      out[x] = inFront(in[x - destX + from.left], out[x], factor);
    }
  }
}

}  // namespace

PF_Err fill(const PF_Pixel& color, const PF_Rect* rect, PF_EffectWorld& world) {
  const Box box = clip(boxOf(rect, world), world);
  if (box.empty()) return PF_Err_NONE;
  if (world.data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  const auto depth = depthOf(world);
  if (!depth) return PF_Err_BAD_CALLBACK_PARAM;
  return AEUtil::withPixelType(
      pixelFormatOf(*depth),
      [&]<class P>(std::type_identity<P>) {
        fillBox<P>(color, box, world);
        return PF_Err_NONE;
      },
      [] { return PF_Err_BAD_CALLBACK_PARAM; });
}

PF_Err copy(const PF_EffectWorld& src, PF_EffectWorld& dst, const PF_Rect* srcRect,
            const PF_Rect* dstRect, Filter filter) {
  const Box from = boxOf(srcRect, src);
  const Box to = boxOf(dstRect, dst);
  if (from.empty() || to.empty() || clip(to, dst).empty()) return PF_Err_NONE;
  if (src.data == nullptr || dst.data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return withTwoTypes(src, dst,
                      [&]<class S, class D>(std::type_identity<S>, std::type_identity<D>) {
                        copyBox<S, D>(src, dst, from, to, filter);
                        return PF_Err_NONE;
                      });
}

PF_Err transferRect(PF_ModeFlags flags, const PF_Rect* srcRect, const PF_EffectWorld& src,
                    const PF_CompositeMode& mode, const PF_MaskWorld* mask, A_long destX,
                    A_long destY, PF_EffectWorld& dst) {
  if (mode.xfer != PF_Xfer_IN_FRONT || !(flags & PF_MF_Alpha_STRAIGHT))
    return PF_Err_BAD_CALLBACK_PARAM;
  const Box from = boxOf(srcRect, src);
  if (from.empty()) return PF_Err_NONE;
  if (src.data == nullptr || dst.data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  const auto ds = depthOf(src);
  const auto dd = depthOf(dst);
  if (!ds || !dd || *ds != *dd) return PF_Err_BAD_CALLBACK_PARAM;
  return AEUtil::withPixelType(
      pixelFormatOf(*dd),
      [&]<class P>(std::type_identity<P>) {
        transferBox<P>(src, from, mode, mask, destX, destY, dst);
        return PF_Err_NONE;
      },
      [] { return PF_Err_BAD_CALLBACK_PARAM; });
}

}  // namespace pfhost::reference
