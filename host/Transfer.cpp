// Pixel operations row by row: the pixel types are chosen once per call, and each row is
// walked with its source, mask and destination set up once. Every result is the one the
// per-pixel double arithmetic below gives; the rows only skip work whose outcome is known.
#include "Transfer.h"

#include "FloatOver.h"
#include "OpaqueOver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace pfhost::transfer {

namespace {

using AEUtil::PixelTraits;
using Units = std::array<double, 4>;  // alpha, red, green, blue at full scale 1

template <class P>
using ChannelOf = typename PixelTraits<P>::Channel;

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

// c / 255 for every 8-bit channel, the same correctly rounded quotients as at run time.
constexpr std::array<double, 256> kUnit8 = [] {
  std::array<double, 256> units{};
  for (int c = 0; c < 256; ++c) units[c] = static_cast<double>(c) / 255;
  return units;
}();

template <class P>
double unitOf(ChannelOf<P> c) {
  if constexpr (PixelTraits<P>::kIsFloat) {
    return c;
  } else if constexpr (sizeof(ChannelOf<P>) == 1) {
    return kUnit8[c];
  } else {
    return static_cast<double>(c) / PixelTraits<P>::kFull;
  }
}

// std::round of a value in [0, 65536), halves away from zero, without the library call:
// x - floor(x) is exact there, so the comparison with one half decides as round does.
inline A_long roundedChannel(double x) {
  const auto whole = static_cast<A_long>(x);
  return whole + static_cast<A_long>(x - whole >= 0.5);  // no branch: halves fall either way
}

template <class P>
[[gnu::always_inline]] inline ChannelOf<P> channelOf(double unit) {
  if constexpr (PixelTraits<P>::kIsFloat) {
    return static_cast<ChannelOf<P>>(unit);
  } else {
    // NaN compares false both ways and passes the clamp; round gives NaN for it, so it takes
    // the library's path.
    const double scaled = std::clamp(unit, 0.0, 1.0) * PixelTraits<P>::kFull;
    if (!(scaled >= 0.0)) return static_cast<ChannelOf<P>>(std::round(scaled));
    return static_cast<ChannelOf<P>>(roundedChannel(scaled));
  }
}

// channelOf for a finite unit of an integer depth, where clamp and round take no NaN.
template <class P>
[[gnu::always_inline]] inline ChannelOf<P> finiteChannelOf(double unit) {
  const double scaled = std::min(std::max(unit, 0.0), 1.0) * PixelTraits<P>::kFull;
  return static_cast<ChannelOf<P>>(roundedChannel(scaled));
}

template <class P>
Units unitsOf(const P& p) {
  return {unitOf<P>(p.alpha), unitOf<P>(p.red), unitOf<P>(p.green), unitOf<P>(p.blue)};
}

template <class P>
[[gnu::always_inline]] inline P pixelOf(const Units& u) {
  return {channelOf<P>(u[0]), channelOf<P>(u[1]), channelOf<P>(u[2]), channelOf<P>(u[3])};
}

// One channel from depth S to depth D through its full-scale value. An integer source has
// few enough values for a table of all of them, made once per pair of depths.
template <class S, class D>
class ChannelMap {
 public:
  static const ChannelMap& instance() {
    static const ChannelMap map;
    return map;
  }
  ChannelOf<D> operator()(ChannelOf<S> c) const {
    if constexpr (PixelTraits<S>::kIsFloat) {
      return channelOf<D>(unitOf<S>(c));
    } else {
      return table[c];
    }
  }

 private:
  static constexpr std::size_t kValues =
      PixelTraits<S>::kIsFloat ? 1 : std::size_t{1} << (8 * sizeof(ChannelOf<S>));
  ChannelMap() {
    if constexpr (!PixelTraits<S>::kIsFloat)
      for (std::size_t c = 0; c < kValues; ++c)
        table[c] = channelOf<D>(unitOf<S>(static_cast<ChannelOf<S>>(c)));
  }
  std::array<ChannelOf<D>, kValues> table{};
};

template <class S, class D>
D convertPixel(const S& s) {
  if constexpr (std::is_same_v<S, D>) {
    return s;  // same type: bits kept as they are
  } else {
    const ChannelMap<S, D>& map = ChannelMap<S, D>::instance();
    return {map(s.alpha), map(s.red), map(s.green), map(s.blue)};
  }
}

// Copies n pixels. A row of the same type that a forward walk would read after writing it
// (the same world, shifted right) is walked pixel by pixel, as the copy is defined; any other
// row of the same type is moved as bytes.
template <class S, class D>
void copyRow(const S* in, D* out, A_long n) {
  if constexpr (std::is_same_v<S, D>) {
    const auto from = reinterpret_cast<std::uintptr_t>(in);
    const auto to = reinterpret_cast<std::uintptr_t>(out);
    if (to > from && to < from + static_cast<std::uintptr_t>(n) * sizeof(S)) {
      for (A_long x = 0; x < n; ++x) out[x] = in[x];
    } else {
      std::memmove(out, in, static_cast<std::size_t>(n) * sizeof(S));
    }
  } else {
    const ChannelMap<S, D>& map = ChannelMap<S, D>::instance();
    for (A_long x = 0; x < n; ++x)
      out[x] = {map(in[x].alpha), map(in[x].red), map(in[x].green), map(in[x].blue)};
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
  const std::size_t bytes = static_cast<std::size_t>(box.width()) * sizeof(P);
  constexpr P kZero{};
  if (std::memcmp(&value, &kZero, sizeof(P)) == 0) {
    for (A_long y = box.top; y < box.bottom; ++y)
      std::memset(rowOf<P>(world, y) + box.left, 0, bytes);
    return;
  }
  P* first = rowOf<P>(world, box.top) + box.left;
  std::fill(first, first + box.width(), value);
  for (A_long y = box.top + 1; y < box.bottom; ++y)
    std::memcpy(rowOf<P>(world, y) + box.left, first, bytes);
}

// Equal sizes: the overlap of the source with the destination rectangle, row by row.
template <class S, class D>
void copyExact(const PF_EffectWorld& src, PF_EffectWorld& dst, const Box& from, const Box& to) {
  const Box inside = clip(to, dst);
  const Box source = clip(from, src);
  const A_long shiftX = from.left - to.left;  // source column of destination column x: x + shiftX
  const A_long shiftY = from.top - to.top;
  const A_long x0 = std::max(inside.left, source.left - shiftX);
  const A_long x1 = std::min(inside.right, source.right - shiftX);
  const A_long y0 = std::max(inside.top, source.top - shiftY);
  const A_long y1 = std::min(inside.bottom, source.bottom - shiftY);
  if (x0 >= x1) return;
  for (A_long y = y0; y < y1; ++y)
    copyRow(rowOf<S>(src, y + shiftY) + x0 + shiftX, rowOf<D>(dst, y) + x0, x1 - x0);
}

// Pixel centres mapped onto pixel centres: destination pixel i of `to` samples the source at
// (i + 0.5) * scale + start.
double sourceAt(A_long i, double scale, A_long start) { return (i + 0.5) * scale + start; }

// floor(f) inside [low, high), tested on f itself so that no far sample is converted.
bool landsIn(double f, A_long low, A_long high) { return f >= low && f < high; }

template <class S, class D>
void copyNearest(const PF_EffectWorld& src, PF_EffectWorld& dst, const Box& from, const Box& to) {
  const Box inside = clip(to, dst);
  const Box source = clip(from, src);
  const double sx = static_cast<double>(from.width()) / to.width();
  const double sy = static_cast<double>(from.height()) / to.height();
  std::vector<A_long> columns(static_cast<std::size_t>(inside.width()), -1);  // -1: no pixel
  for (A_long x = inside.left; x < inside.right; ++x) {
    const double fx = sourceAt(x - to.left, sx, from.left);
    if (landsIn(fx, source.left, source.right))
      columns[x - inside.left] = static_cast<A_long>(std::floor(fx));
  }
  for (A_long y = inside.top; y < inside.bottom; ++y) {
    const double fy = sourceAt(y - to.top, sy, from.top);
    if (!landsIn(fy, source.top, source.bottom)) continue;
    const S* in = rowOf<S>(src, static_cast<A_long>(std::floor(fy)));
    D* out = rowOf<D>(dst, y) + inside.left;
    for (A_long i = 0; i < inside.width(); ++i)
      if (columns[i] >= 0) out[i] = convertPixel<S, D>(in[columns[i]]);
  }
}

// The two source pixels and their weights along one axis for one destination pixel.
struct Taps {
  bool inside;  // the sample falls within the source
  A_long at[2];
  double weight[2];
};

Taps tapsAt(double f, A_long low, A_long high) {
  Taps taps{f >= low && f < high, {low, low}, {0.0, 0.0}};
  if (!taps.inside) return taps;
  const double g = f - 0.5;
  const auto first = static_cast<A_long>(std::floor(g));
  const double t = g - first;
  taps.at[0] = std::clamp<A_long>(first, low, high - 1);
  taps.at[1] = std::clamp<A_long>(first + 1, low, high - 1);
  taps.weight[0] = 1.0 - t;
  taps.weight[1] = t;
  return taps;
}

template <class S, class D>
void copyBilinear(const PF_EffectWorld& src, PF_EffectWorld& dst, const Box& from, const Box& to) {
  const Box inside = clip(to, dst);
  const Box source = clip(from, src);
  const double sx = static_cast<double>(from.width()) / to.width();
  const double sy = static_cast<double>(from.height()) / to.height();
  std::vector<Taps> columns(static_cast<std::size_t>(inside.width()));
  for (A_long x = inside.left; x < inside.right; ++x)
    columns[x - inside.left] =
        tapsAt(sourceAt(x - to.left, sx, from.left), source.left, source.right);
  for (A_long y = inside.top; y < inside.bottom; ++y) {
    const Taps row = tapsAt(sourceAt(y - to.top, sy, from.top), source.top, source.bottom);
    if (!row.inside) continue;
    const S* lines[2] = {rowOf<S>(src, row.at[0]), rowOf<S>(src, row.at[1])};
    D* out = rowOf<D>(dst, y) + inside.left;
    for (A_long i = 0; i < inside.width(); ++i) {
      const Taps& column = columns[i];
      if (!column.inside) continue;
      Units sum{};
      double weightSum = 0.0;
      for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 2; ++k) {
          const double w = column.weight[k] * row.weight[j];
          const Units p = unitsOf(lines[j][column.at[k]]);
          // Colours weighted by alpha, so transparent neighbours lend no colour.
          sum[0] += w * p[0];
          for (int c = 1; c < 4; ++c) sum[c] += w * p[0] * p[c];
          weightSum += w * p[0];
        }
      }
      if (weightSum > 0.0)
        for (int c = 1; c < 4; ++c) sum[c] /= weightSum;
      out[i] = pixelOf<D>(sum);
    }
  }
}

// Straight-alpha "over" of s onto d, the source alpha scaled by `factor`: a = source alpha,
// b = destination alpha left showing through; colours are averaged by those weights and
// divided by the resulting alpha.
template <class P>
void composeOver(const P& s, P& d, double factor) {
  using Traits = PixelTraits<P>;
  // The full-strength case keeps the source alpha bits as they are.
  const ChannelOf<P> alpha = factor == 1.0 ? s.alpha : channelOf<P>(unitOf<P>(s.alpha) * factor);
  const double a = unitOf<P>(alpha);
  if constexpr (Traits::kIsFloat) {
    if (a <= 0.0) return;
    if (d.alpha <= 0.0f || a >= 1.0) {
      d = {alpha, s.red, s.green, s.blue};
      return;
    }
  } else {
    if (alpha == 0) return;
    if (d.alpha == 0 || alpha >= Traits::kFull) {
      d = {alpha, s.red, s.green, s.blue};
      return;
    }
    if (d.alpha == Traits::kFull) {
      d = overOpaque(alpha, s, d);
      return;
    }
  }
  const double b = unitOf<P>(d.alpha) * (1.0 - a);
  const double outAlpha = a + b;
  // Over an opaque destination the alpha often sums to exactly 1, and x / 1 is x.
  const bool whole = outAlpha == 1.0;
  const auto mix = [&](ChannelOf<P> sc, ChannelOf<P> dc) {
    const double x = unitOf<P>(sc) * a + unitOf<P>(dc) * b;
    return whole ? x : x / outAlpha;
  };
  if constexpr (Traits::kIsFloat) {
    d = pixelOf<P>({outAlpha, mix(s.red, d.red), mix(s.green, d.green), mix(s.blue, d.blue)});
  } else {
    // Integer channels make every term finite and at least 0.
    d = {finiteChannelOf<P>(outAlpha), finiteChannelOf<P>(mix(s.red, d.red)),
         finiteChannelOf<P>(mix(s.green, d.green)), finiteChannelOf<P>(mix(s.blue, d.blue))};
  }
}

// The alpha bits that make a pixel fully transparent when all are clear (either zero float).
template <class P>
std::uint32_t alphaBits(const P& p) {
  if constexpr (PixelTraits<P>::kIsFloat) {
    return std::bit_cast<std::uint32_t>(p.alpha) & 0x7fffffffu;
  } else {
    return p.alpha;
  }
}

// How foldWords combines words.
enum class Fold { kOr, kAnd };

// The 64-bit words of `count` pixels at p, every `stride`-th from the first, each exclusive-or'd
// with `flip` and all folded by `fold`; in 16-byte vectors, so that the test compiles to a few
// straight-line loads and logic operations.
template <class P, std::size_t count, Fold fold, std::size_t stride = 1>
[[gnu::always_inline]] inline std::uint64_t foldWords(const P* p, std::uint64_t flip = 0) {
  using Words [[gnu::vector_size(16)]] = std::uint64_t;
  constexpr std::size_t kVectors = count * sizeof(P) / sizeof(Words);
  static_assert(kVectors > 0 && (stride == 1 || stride == 2));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
  Words folded;
  std::memcpy(&folded, bytes, sizeof folded);
  folded ^= flip;
#pragma GCC unroll 8
  for (std::size_t k = 1; k < kVectors; ++k) {
    Words w;
    std::memcpy(&w, bytes + k * sizeof w, sizeof w);
    w ^= flip;
    folded = fold == Fold::kOr ? folded | w : folded & w;
  }
  if constexpr (stride == 2) return folded[0];
  return fold == Fold::kOr ? folded[0] | folded[1] : folded[0] & folded[1];
}

// Whether `count` pixels are all transparent: alpha comes first in every pixel, so one mask
// over the union of their words keeps the alpha bits only (of a float, all but the sign).
template <class P, std::size_t count>
[[gnu::always_inline]] inline bool allTransparent(const P* p) {
  if constexpr (sizeof(P) == 16) {
    return (foldWords<P, count, Fold::kOr, 2>(p) & 0x7fffffffull) == 0;
  } else {
    constexpr std::uint64_t kAlphas = sizeof(P) == 4 ? 0x000000ff000000ffull : 0xffffull;
    return (foldWords<P, count, Fold::kOr>(p) & kAlphas) == 0;
  }
}

template <class P>
bool isOpaque(const P& p) {
  return p.alpha >= PixelTraits<P>::kFull;
}

// Whether `count` pixels are all opaque; integer alphas are tested as words (an 8-bit alpha
// of all ones, a 16-bit one of 32768 or more, which sets its top bit).
template <class P, std::size_t count>
[[gnu::always_inline]] inline bool allOpaque(const P* p) {
  if constexpr (PixelTraits<P>::kIsFloat) {
    // alpha >= 1 for the bits from those of 1 to those of infinity, as unsigned integers: a
    // negative alpha has its sign bit set, and a NaN lies above. Partly covered blocks mostly
    // fail at their first pixel.
    constexpr std::uint32_t kOne = std::bit_cast<std::uint32_t>(1.0f);
    constexpr std::uint32_t kInfinity = std::bit_cast<std::uint32_t>(HUGE_VALF);
    for (std::size_t k = 0; k < count; ++k)
      if (std::bit_cast<std::uint32_t>(p[k].alpha) - kOne > kInfinity - kOne) return false;
    return true;
  } else {
    constexpr std::uint64_t kAlphas = sizeof(P) == 4 ? 0x000000ff000000ffull : 0x8000ull;
    return (foldWords<P, count, Fold::kAnd>(p) & kAlphas) == kAlphas;
  }
}

// Whether the alphas of `count` float mask pixels are all finite (no exponent of all ones).
template <class M, std::size_t count>
[[gnu::always_inline]] inline bool allFinite(const M* m) {
  bool finite = true;
  for (std::size_t k = 0; k < count; ++k)
    finite &= (std::bit_cast<std::uint32_t>(m[k].alpha) & 0x7f800000u) != 0x7f800000u;
  return finite;
}

// Composites n source pixels over the destination, pixel i scaled by span.factorAt(i). The
// span also tells, for the eight pixels from i, whether their factors are all finite
// (finiteFrom) and all exactly 1 (fullFrom). Scaled by a finite factor a transparent source
// pixel leaves its destination as it is, and at full strength an opaque one replaces it, so
// such runs, found a block of eight at a time, are passed over or copied whole; copied only
// when `separate`, because a world composited onto itself must see each pixel written before
// it reads the next. Other blocks at full strength over an exactly opaque integer destination
// gather into runs composited in integers, side by side, and float ones are composited eight
// side by side.
template <class P, class Span>
void composeSpan(const P* in, P* out, A_long n, const Span& span, bool separate) {
  constexpr A_long kBlock = 8;
  A_long i = 0;
  while (i < n) {
    A_long run = i;  // the first pixel of the run gathered so far
    const auto endRun = [&] {
      if constexpr (!PixelTraits<P>::kIsFloat)
        if (run < i) overOpaqueRun(in + run, out + run, static_cast<std::size_t>(i - run));
    };
    while (i + kBlock <= n) {
      if (allTransparent<P, kBlock>(in + i) && span.finiteFrom(i)) {
        endRun();
        // Between dots the layer is transparent for long: passed over in a loop of its own.
        do {
          i += kBlock;
        } while (i + kBlock <= n && allTransparent<P, kBlock>(in + i) && span.finiteFrom(i));
        run = i;
      } else if (separate && span.fullFrom(i)) {
        if (allOpaque<P, kBlock>(in + i)) {
          endRun();
          // Opaque blocks at full strength come in long runs under large dots: found first,
          // then copied at once.
          A_long end = i + kBlock;
          while (end + kBlock <= n && allOpaque<P, kBlock>(in + end) && span.fullFrom(end))
            end += kBlock;
          std::memcpy(out + i, in + i, static_cast<std::size_t>(end - i) * sizeof(P));
          i = end;
          run = i;
        } else if constexpr (!PixelTraits<P>::kIsFloat) {
          if (!allExactlyOpaque<P, kBlock>(out + i)) break;
          i += kBlock;
        } else {
          if (!overBlock(in + i, out + i)) break;
          i += kBlock;
        }
      } else {
        break;
      }
    }
    endRun();
    const A_long end = std::min(i + kBlock, n);
    for (; i < end; ++i) {
      if (alphaBits(in[i]) == 0 && (Span::kFinite || std::isfinite(span.factorAt(i)))) continue;
      const double factor = span.factorAt(i);
      if (factor == 1.0 && isOpaque(in[i])) {
        out[i] = in[i];
        continue;
      }
      composeOver(in[i], out[i], factor);
    }
  }
}

// The mask's alpha times the composite opacity at a destination pixel, or its complement
// when inverted; where the mask has no pixel its alpha counts as 0.
struct MaskFactor {
  double opacity;
  bool inverted;
  double of(double m) const {
    double factor = opacity;
    factor *= inverted ? 1.0 - m : m;
    return factor;
  }
};

// One factor for a whole span: the opacity, or the factor of a missing mask pixel; both are
// finite.
struct ConstantSpan {
  static constexpr bool kFinite = true;
  double factor;
  double factorAt(A_long) const { return factor; }
  bool finiteFrom(A_long) const { return true; }
  bool fullFrom(A_long) const { return factor == 1.0; }
};

// A span over a mask row of pixel type M.
template <class M>
struct MaskSpan {
  static constexpr bool kFinite = !PixelTraits<M>::kIsFloat;
  const M* alphas;
  const MaskFactor& factor;
  const std::array<double, 256>& byAlpha8;  // the factor of every 8-bit mask alpha
  A_long fullAlpha;  // the bits of the one mask alpha whose factor is 1, or -1 when not one

  double factorAt(A_long i) const {
    if constexpr (sizeof(ChannelOf<M>) == 1) {
      return byAlpha8[alphas[i].alpha];
    } else {
      return factor.of(unitOf<M>(alphas[i].alpha));
    }
  }
  bool finiteFrom(A_long i) const {
    if constexpr (PixelTraits<M>::kIsFloat) {
      return allFinite<M, 8>(alphas + i);
    } else {
      return true;
    }
  }
  bool fullFrom(A_long i) const {
    if constexpr (!PixelTraits<M>::kIsFloat) {
      // Every alpha equals fullAlpha when no alpha bit of any word differs from it.
      if (fullAlpha < 0) return false;
      constexpr std::uint64_t kAlphas = sizeof(M) == 4 ? 0x000000ff000000ffull : 0xffffull;
      const std::uint64_t want =
          static_cast<std::uint64_t>(fullAlpha) * (sizeof(M) == 4 ? 0x0000000100000001ull : 1);
      return (foldWords<M, 8, Fold::kOr>(alphas + i, want) & kAlphas) == 0;
    } else {
      if (fullAlpha >= 0)
        return (foldWords<M, 8, Fold::kOr, 2>(alphas + i, static_cast<std::uint32_t>(fullAlpha)) &
                0xffffffffull) == 0;
      bool full = true;
      for (A_long k = 0; k < 8; ++k) full &= factorAt(i + k) == 1.0;
      return full;
    }
  }
};

// Whether two worlds' pixel bytes may overlap.
bool sharePixels(const PF_EffectWorld& a, const PF_EffectWorld& b) {
  const auto span = [](const PF_EffectWorld& w) {
    const auto start = reinterpret_cast<std::uintptr_t>(w.data);
    const auto length = static_cast<std::intptr_t>(w.rowbytes) * std::max<A_long>(w.height, 0);
    const auto end = start + static_cast<std::uintptr_t>(length);
    return std::pair{std::min(start, end), std::max(start, end) + sizeof(PF_PixelFloat)};
  };
  const auto [a0, a1] = span(a);
  const auto [b0, b1] = span(b);
  return a.data != nullptr && b.data != nullptr && a0 < b1 && b0 < a1;
}

template <class P>
struct TransferRows {
  const PF_EffectWorld& src;
  PF_EffectWorld& dst;
  Box target;     // in the destination
  A_long shiftX;  // source column of destination column x: x + shiftX
  A_long shiftY;
  bool separate;  // the destination shares no bytes with the source or the mask

  const P* sourceRow(A_long y) const { return rowOf<P>(src, y + shiftY) + target.left + shiftX; }
  P* targetRow(A_long y) const { return rowOf<P>(dst, y) + target.left; }

  template <class Span>
  void span(A_long y, A_long x0, A_long x1, const Span& factors) const {
    composeSpan(sourceRow(y) + (x0 - target.left), targetRow(y) + (x0 - target.left), x1 - x0,
                factors, separate);
  }

  // Destination columns [x0, x1) of row y at one factor for all.
  void constantSpan(A_long y, A_long x0, A_long x1, double factor) const {
    if (x0 >= x1) return;
    // An integer world scaled to 0 keeps every destination pixel.
    if (!PixelTraits<P>::kIsFloat && factor == 0.0) return;
    span(y, x0, x1, ConstantSpan{factor});
  }

  void constant(double factor) const {
    for (A_long y = target.top; y < target.bottom; ++y)
      constantSpan(y, target.left, target.right, factor);
  }

  // Rows through a mask of pixel type M: the part of each row over the mask takes its alpha
  // there, the rest the factor of a missing mask pixel.
  template <class M>
  void masked(const PF_MaskWorld& mask, const MaskFactor& factor) const {
    const PF_EffectWorld& world = mask.mask;
    const double outside = factor.of(0.0);
    const A_long maskLeft = std::clamp<A_long>(mask.offset.h, target.left, target.right);
    const A_long maskRight = std::clamp<A_long>(mask.offset.h + std::max<A_long>(world.width, 0),
                                                maskLeft, target.right);
    std::array<double, 256> byAlpha8{};
    if constexpr (sizeof(ChannelOf<M>) == 1)
      for (int c = 0; c < 256; ++c)
        byAlpha8[c] = factor.of(unitOf<M>(static_cast<ChannelOf<M>>(c)));
    // At full opacity the factor is 1 for a full mask alpha (0 inverted) and no other: every
    // other alpha scales by less, or by more than full scale. Below full opacity no alpha is
    // taken as full, and such pixels go the per-pixel way. A float alpha scales by exactly 1
    // at full opacity when it is 1; inverted, so does every alpha too small to change 1 - m,
    // and those are tested pixel by pixel.
    A_long fullAlpha = -1;
    if constexpr (!PixelTraits<M>::kIsFloat) {
      const auto candidate = static_cast<ChannelOf<M>>(factor.inverted ? 0 : PixelTraits<M>::kFull);
      if (factor.opacity == 1.0 && factor.of(unitOf<M>(candidate)) == 1.0) fullAlpha = candidate;
    } else if (factor.opacity == 1.0 && !factor.inverted) {
      fullAlpha = static_cast<A_long>(std::bit_cast<std::uint32_t>(1.0f));
    }
    for (A_long y = target.top; y < target.bottom; ++y) {
      const A_long v = y - mask.offset.v;
      if (v < 0 || v >= world.height) {
        constantSpan(y, target.left, target.right, outside);
        continue;
      }
      // Left to right, as a world composited onto itself must be.
      constantSpan(y, target.left, maskLeft, outside);
      if (maskLeft < maskRight)
        span(y, maskLeft, maskRight,
             MaskSpan<M>{rowOf<M>(world, v) + (maskLeft - mask.offset.h), factor, byAlpha8,
                         fullAlpha});
      constantSpan(y, maskRight, target.right, outside);
    }
  }
};

template <class P>
void transferBox(const PF_EffectWorld& src, const Box& from, const PF_CompositeMode& mode,
                 const PF_MaskWorld* mask, A_long destX, A_long destY, PF_EffectWorld& dst) {
  const Box source = clip(from, src);
  const Box target = clip({destX + source.left - from.left, destY + source.top - from.top,
                           destX + source.right - from.left, destY + source.bottom - from.top},
                          dst);
  if (target.empty()) return;
  double opacity;
  // 16-bit worlds take the 16-bit opacity, as the mode record offers both.
  if constexpr (std::is_same_v<P, PF_Pixel16>) {
    opacity = std::min(mode.opacitySu / 32768.0, 1.0);
  } else {
    opacity = mode.opacity / 255.0;
  }
  const bool separate =
      !sharePixels(dst, src) && (mask == nullptr || !sharePixels(dst, mask->mask));
  const TransferRows<P> rows{src, dst, target, from.left - destX, from.top - destY, separate};
  if (mask == nullptr) return rows.constant(opacity);
  const MaskFactor factor{opacity, (mask->what_is_mask & PF_MaskFlag_INVERTED) != 0};
  const auto depth = depthOf(mask->mask);
  if (mask->mask.data == nullptr || !depth) return rows.constant(factor.of(0.0));
  AEUtil::withPixelType(
      pixelFormatOf(*depth),
      [&]<class M>(std::type_identity<M>) { rows.template masked<M>(*mask, factor); },
      [&] { rows.constant(factor.of(0.0)); });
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
                        if (clip(from, src).empty()) return PF_Err_NONE;
                        // Equal sizes never resample, so a copy is bit-exact whatever the
                        // filter.
                        if (from.width() == to.width() && from.height() == to.height()) {
                          copyExact<S, D>(src, dst, from, to);
                        } else if (filter == Filter::Nearest) {
                          copyNearest<S, D>(src, dst, from, to);
                        } else {
                          copyBilinear<S, D>(src, dst, from, to);
                        }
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

World resample(const PF_EffectWorld& src, A_long width, A_long height, Depth depth) {
  // Nothing to scale or convert: one pass over the bytes.
  if (src.width == width && src.height == height && depthOf(src) == depth)
    return World::copyOf(src);
  World out(width, height, depth);
  if (src.data != nullptr && src.width > 0 && src.height > 0) {
    const PF_Err err = copy(src, out.effectWorld(), nullptr, nullptr, Filter::Nearest);
    if (err != PF_Err_NONE) throw HostError("cannot scale a layer of an unknown pixel format");
  }
  return out;
}

}  // namespace pfhost::transfer
