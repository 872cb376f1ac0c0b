// The opaque "over" in vectors of channels: a portable build in the compiler's vectors, and an
// AVX2 build in the instructions they stand for.
#include "OpaqueOver.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pfhost::transfer::opaque_over {

namespace {

// `bytes` of pixels and the same channels in lanes wide enough for their products.
template <class P, std::size_t bytes>
struct Lanes {
  using Channel = typename AEUtil::PixelTraits<P>::Channel;
  using Wide = std::conditional_t<sizeof(Channel) == 1, std::uint16_t, std::uint32_t>;
  using Narrow [[gnu::vector_size(bytes)]] = Channel;
  using Vector [[gnu::vector_size(2 * bytes)]] = Wide;
  static constexpr std::size_t kPixels = bytes / sizeof(P);
  static constexpr std::size_t kLanes = bytes / sizeof(Channel);
};

// The alpha lane of each pixel, repeated over the pixel's four lanes.
template <class V, std::size_t lanes, std::size_t... k>
[[gnu::always_inline]] inline void spreadAlpha(const V& v, V& spread, std::index_sequence<k...>) {
  spread = __builtin_shufflevector(v, v, (k & ~std::size_t{3})...);
}

template <class V, std::size_t lanes>
constexpr V alphaLanes() {
  using Wide = std::remove_cvref_t<decltype(V{}[0])>;
  return [&]<std::size_t... k>(std::index_sequence<k...>) {
    return V{static_cast<Wide>(k % 4 == 0 ? ~Wide{0} : 0)...};
  }
  (std::make_index_sequence<lanes>{});
}

template <class V, class M>
[[gnu::always_inline]] inline V select(const M& mask, const V& yes, const V& no) {
  V m;
  std::memcpy(&m, &mask, sizeof m);
  return (yes & m) | (no & ~m);
}

template <class P, std::size_t bytes>
[[gnu::always_inline]] inline void over(const typename Lanes<P, bytes>::Vector& s,
                                        typename Lanes<P, bytes>::Vector& d) {
  using L = Lanes<P, bytes>;
  using V = typename L::Vector;
  constexpr auto kFull = static_cast<typename L::Wide>(AEUtil::PixelTraits<P>::kFull);
  constexpr V kAlphas = alphaLanes<V, L::kLanes>();
  V a;
  spreadAlpha<V, L::kLanes>(s, a, std::make_index_sequence<L::kLanes>{});
  const V sum = s * a + d * (kFull - a);
  if constexpr (sizeof(typename L::Channel) == 1) {
    // sum / 255 rounded, for every sum up to 255 * 255; transparent and opaque sources give
    // the destination and the source.
    const V t = sum + 128;
    d = ((t + (t >> 8)) >> 8) | (kAlphas & kFull);
  } else {
    constexpr typename L::Wide kTop = std::uint32_t{1} << 30;
    const V clamped = select(sum > kTop, V{} + kTop, sum);
    const V mixed = ((clamped + kFull / 2) >> 15 & ~kAlphas) | (kAlphas & kFull);
    d = select(a == 0, d, select(a >= kFull, s, mixed));
  }
}

template <class P, std::size_t bytes>
[[gnu::always_inline]] inline void run(const P* in, P* out, std::size_t count) {
  using L = Lanes<P, bytes>;
  for (std::size_t k = 0; k < count; k += L::kPixels) {
    typename L::Narrow s, d;
    std::memcpy(&s, in + k, sizeof s);
    std::memcpy(&d, out + k, sizeof d);
    const auto wideS = __builtin_convertvector(s, typename L::Vector);
    auto wideD = __builtin_convertvector(d, typename L::Vector);
    over<P, bytes>(wideS, wideD);
    d = __builtin_convertvector(wideD, typename L::Narrow);
    std::memcpy(out + k, &d, sizeof d);
  }
}

}  // namespace

void portableRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count) {
  run<PF_Pixel, 8>(in, out, count);
}
void portableRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count) {
  run<PF_Pixel16, 8>(in, out, count);
}

#if defined(__x86_64__)
bool wideRuns() { return __builtin_cpu_supports("avx2"); }

// Four 8-bit pixels over four opaque ones in 16-bit lanes: every alpha spread over its pixel's
// lanes, and sum / 255 rounded as (t + (t >> 8)) >> 8 with t = sum + 128.
[[gnu::target("avx2")]] inline __m256i mixFour(__m128i s8, __m128i d8) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0,
                                          1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9);
  const __m256i s = _mm256_cvtepu8_epi16(s8);
  const __m256i d = _mm256_cvtepu8_epi16(d8);
  const __m256i a = _mm256_shuffle_epi8(s, spread);
  const __m256i sum = _mm256_add_epi16(
      _mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
  const __m256i t = _mm256_add_epi16(sum, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Eight 8-bit pixels a step, in the instructions the vector form above stands for, which the
// compiler does not find at this width; the two halves packed back in order. The 16-bit build
// below is the same with four pixels a step.
[[gnu::target("avx2")]] void wideRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count) {
  const __m256i alphas = _mm256_set1_epi32(0xff);
  for (std::size_t k = 0; k < count; k += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + k));
    const __m256i low = mixFour(_mm256_castsi256_si128(s), _mm256_castsi256_si128(d));
    const __m256i high = mixFour(_mm256_extracti128_si256(s, 1), _mm256_extracti128_si256(d, 1));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xd8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_or_si256(packed, alphas));
  }
}

// Two 16-bit pixels over two opaque ones in 32-bit lanes, as the vector form above.
[[gnu::target("avx2")]] inline __m256i mixTwo(__m128i s16, __m128i d16) {
  const __m256i s = _mm256_cvtepu16_epi32(s16);
  const __m256i d = _mm256_cvtepu16_epi32(d16);
  const __m256i a = _mm256_shuffle_epi32(s, 0);  // each pixel's alpha, one pixel a half
  const __m256i full = _mm256_set1_epi32(32768);
  const __m256i sum =
      _mm256_add_epi32(_mm256_mullo_epi32(s, a), _mm256_mullo_epi32(d, _mm256_sub_epi32(full, a)));
  const __m256i clamped = _mm256_min_epu32(sum, _mm256_set1_epi32(1 << 30));
  const __m256i alphas = _mm256_setr_epi32(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i mixed = _mm256_blendv_epi8(
      _mm256_srli_epi32(_mm256_add_epi32(clamped, _mm256_set1_epi32(16384)), 15), full, alphas);
  const __m256i opaque = _mm256_cmpgt_epi32(a, _mm256_set1_epi32(32767));
  const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
  return _mm256_blendv_epi8(_mm256_blendv_epi8(mixed, s, opaque), d, clear);
}

[[gnu::target("avx2")]] void wideRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count) {
  for (std::size_t k = 0; k < count; k += 4) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + k));
    const __m256i low = mixTwo(_mm256_castsi256_si128(s), _mm256_castsi256_si128(d));
    const __m256i high = mixTwo(_mm256_extracti128_si256(s, 1), _mm256_extracti128_si256(d, 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xd8));
  }
}
#else
bool wideRuns() { return false; }
void wideRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count) { portableRun(in, out, count); }
void wideRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count) {
  portableRun(in, out, count);
}
#endif

}  // namespace pfhost::transfer::opaque_over

namespace pfhost::transfer {

void overOpaqueRun(const PF_Pixel* in, PF_Pixel* out, std::size_t count) {
  static const bool wide = opaque_over::wideRuns();
  wide ? opaque_over::wideRun(in, out, count) : opaque_over::portableRun(in, out, count);
}

void overOpaqueRun(const PF_Pixel16* in, PF_Pixel16* out, std::size_t count) {
  static const bool wide = opaque_over::wideRuns();
  wide ? opaque_over::wideRun(in, out, count) : opaque_over::portableRun(in, out, count);
}

}  // namespace pfhost::transfer
