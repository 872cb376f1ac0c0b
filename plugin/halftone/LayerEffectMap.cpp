// A custom map layer read by brightness.
#include "halftone/LayerEffectMap.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "params/PopupItems.h"

namespace dotscreen::halftone {

namespace {

// floor(t + 0.5) as a 32-bit integer. Positions beyond the 32-bit range (and NaN) become
// the lowest value, as the x86 conversion gives them: far outside the layer either way.
std::int32_t nearestIndex(double t) {
  const double n = std::floor(t + 0.5);
  if (!(n >= -2147483648.0 && n <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(n);
}

template <AEUtil::HostPixel P>
P opaqueBlack() {
  P c{};
  c.alpha = static_cast<typename AEUtil::PixelTraits<P>::Channel>(AEUtil::PixelTraits<P>::kFull);
  return c;
}

}  // namespace

EdgeMode edgeModeForTiling(std::int32_t tilingItem) {
  switch (static_cast<params::Tiling>(tilingItem)) {
    case params::Tiling::Repeat: return EdgeMode::Repeat;
    case params::Tiling::Mirror: return EdgeMode::Mirror;
    case params::Tiling::ExtendEdge: return EdgeMode::ExtendEdge;
    default: return EdgeMode::None;
  }
}

std::int32_t edgeIndex(EdgeMode mode, std::int32_t i, std::int32_t n) {
  // 64-bit steps: |i| and i - n + 1 leave the 32-bit range near its ends.
  const std::int64_t wi = i;
  const std::int64_t wn = n;
  switch (mode) {
    case EdgeMode::ExtendEdge: return i >= 0 ? n - 1 : 0;
    case EdgeMode::Repeat:
      return static_cast<std::int32_t>(wi >= 0 ? wi % wn : wi - ((wi - wn + 1) / wn) * wn);
    case EdgeMode::Mirror: {
      // The positive side repeats the edge pixel, the negative side reflects about column 0.
      const std::int64_t k = wi < 0 ? -wi : wi;
      const std::int64_t m = k % wn;
      return static_cast<std::int32_t>((k / wn) % 2 != 0 ? wn - m - 1 : m);
    }
    case EdgeMode::None:
    default: return -1;
  }
}

template <AEUtil::HostPixel P>
LayerEffectMap<P>::LayerEffectMap(EdgeMode edgeMode_, const PF_EffectWorld* layer_, double cx,
                                  double cy, double angleDegrees, double sx, double sy)
    : sampleWorld(nullptr),
      m00(1.0),
      m01(0.0),
      m02(0.0),
      m10(0.0),
      m11(1.0),
      m12(0.0),
      edgeMode(edgeMode_),
      outsideColor(opaqueBlack<P>()),
      layer(layer_) {
  if (layer_ == nullptr || layer_->data == nullptr) return;
  // Minus the angle: the map turns the dot-layer position back into the layer's frame.
  const double theta = angleDegrees * -0.017453292519943295;
  m00 = sx * std::cos(theta);
  m01 = -sx * std::sin(theta);
  m10 = sy * std::sin(theta);
  m11 = sy * std::cos(theta);
  m02 = -m00 * cx - m01 * cy + layer_->width * 0.5;
  m12 = -m10 * cx - m11 * cy + layer_->height * 0.5;
  sampleWorld = layer_;
}

template <AEUtil::HostPixel P>
LayerPosition LayerEffectMap<P>::layerPosition(double x, double y) const {
  return {nearestIndex(m00 * x + m01 * y + m02), nearestIndex(m10 * x + m11 * y + m12)};
}

template <AEUtil::HostPixel P>
bool LayerEffectMap<P>::contains(LayerPosition p) const {
  return sampleWorld != nullptr && p.u >= 0 && p.v >= 0 && p.u < sampleWorld->width &&
         p.v < sampleWorld->height;
}

template <AEUtil::HostPixel P>
P LayerEffectMap<P>::pixel(LayerPosition p) const {
  const auto* row = static_cast<const unsigned char*>(sampleWorld->data) +
                    static_cast<std::ptrdiff_t>(p.v) * sampleWorld->rowbytes;
  return reinterpret_cast<const P*>(row)[p.u];
}

template <AEUtil::HostPixel P>
P LayerEffectMap<P>::sample(double x, double y) const {
  if (sampleWorld == nullptr || sampleWorld->width <= 0 || sampleWorld->height <= 0) {
    return outsideColor;
  }
  LayerPosition p = layerPosition(x, y);
  const std::int32_t width = sampleWorld->width;
  const std::int32_t height = sampleWorld->height;
  if (p.u < 0 || p.u >= width) p.u = edgeIndex(edgeMode, p.u, width);
  if (p.v < 0 || p.v >= height) p.v = edgeIndex(edgeMode, p.v, height);
  if (p.u < 0 || p.v < 0) return outsideColor;
  return pixel(p);
}

template <AEUtil::HostPixel P>
double LayerEffectMap<P>::weightAt(double x, double y) const {
  using Traits = AEUtil::PixelTraits<P>;
  const P c = sample(x, y);
  const double luma = 0.298912 * c.red + 0.586611 * c.green + 0.114478 * c.blue;
  if constexpr (Traits::kIsFloat) {
    return luma * c.alpha;
  } else {
    // The reciprocal of full scale as a factor, not a division: weights match to the bit.
    constexpr double kUnit = Traits::kFull == 255 ? 0.00392156862745098 : 3.0517578125e-05;
    const double brightness = luma * kUnit;
    return c.alpha * (brightness < 1.0 ? brightness : 1.0) * kUnit;
  }
}

template class LayerEffectMap<AEUtil::Pixel8>;
template class LayerEffectMap<AEUtil::Pixel16>;
template class LayerEffectMap<AEUtil::Pixel32>;

}  // namespace dotscreen::halftone
