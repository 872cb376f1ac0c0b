// The float "over" in AVX2: a pixel's four channels in the lanes of one vector of doubles,
// with the choices of the per-pixel code (transparent source, replacing source) made on the
// float bits themselves so that kept and copied pixels keep them.
#include "FloatOver.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pfhost::transfer {

#if defined(__x86_64__)

bool float_over::wideRuns() { return __builtin_cpu_supports("avx2"); }

namespace {

constexpr int kBlock = 8;

// One pixel: with a = source alpha and b = destination alpha times (1 - a), every channel
// becomes (s * a + d * b) / (a + b) and the alpha a + b; a transparent source leaves the
// destination, and a destination without alpha or an opaque source takes the source.
[[gnu::target("avx2")]] inline void overPixel(const PF_PixelFloat* in, PF_PixelFloat* out) {
  const __m128 sf = _mm_loadu_ps(&in->alpha);
  const __m128 df = _mm_loadu_ps(&out->alpha);
  const __m256d s = _mm256_cvtps_pd(sf);
  const __m256d d = _mm256_cvtps_pd(df);
  const __m256d a = _mm256_permute4x64_pd(s, 0);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d b = _mm256_mul_pd(_mm256_permute4x64_pd(d, 0), _mm256_sub_pd(one, a));
  const __m256d outAlpha = _mm256_add_pd(a, b);
  __m256d x = _mm256_add_pd(_mm256_mul_pd(s, a), _mm256_mul_pd(d, b));
  // x / 1 is x: over an opaque destination the division is mostly not needed.
  if (_mm256_movemask_pd(_mm256_cmp_pd(outAlpha, one, _CMP_NEQ_UQ)) != 0)
    x = _mm256_div_pd(x, outAlpha);
  const __m128 mixed = _mm256_cvtpd_ps(_mm256_blend_pd(x, outAlpha, 0b0001));
  const __m128 sa = _mm_shuffle_ps(sf, sf, 0);
  const __m128 da = _mm_shuffle_ps(df, df, 0);
  const __m128 zero = _mm_setzero_ps();
  const __m128 replace = _mm_or_ps(_mm_cmple_ps(da, zero), _mm_cmpge_ps(sa, _mm_set1_ps(1.0f)));
  const __m128 keep = _mm_cmple_ps(sa, zero);
  _mm_storeu_ps(&out->alpha, _mm_blendv_ps(_mm_blendv_ps(mixed, sf, replace), df, keep));
}

[[gnu::target("avx2")]] void wideBlock(const PF_PixelFloat* in, PF_PixelFloat* out) {
  for (int k = 0; k < kBlock; ++k) overPixel(in + k, out + k);
}

}  // namespace

bool overBlock(const PF_PixelFloat* in, PF_PixelFloat* out) {
  static const bool wide = float_over::wideRuns();
  if (wide) wideBlock(in, out);
  return wide;
}

#else

bool float_over::wideRuns() { return false; }
bool overBlock(const PF_PixelFloat*, PF_PixelFloat*) { return false; }

#endif

}  // namespace pfhost::transfer
