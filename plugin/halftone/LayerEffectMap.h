// A custom map layer read by brightness, placed by position and angle or stretched over the
// dot layer, with a choice of what lies outside it.
#pragma once

#include <cstdint>

#include "PF_World.h"
#include "PixelTraits.h"
#include "halftone/BaseEffectMap.h"

namespace dotscreen::halftone {

// The numbers are the map's own, not the Tiling popup's item order.
enum class EdgeMode : std::int32_t { None = 0, ExtendEdge = 1, Repeat = 2, Mirror = 3 };

// Tiling popup item ("None|Repeat|Mirror|Extend Edge") to edge mode; unknown items are None.
EdgeMode edgeModeForTiling(std::int32_t tilingItem);

// Column (or row) `i` of an axis of `n` pixels that lies outside 0..n-1, folded back inside
// by `mode`; -1 for None.
std::int32_t edgeIndex(EdgeMode mode, std::int32_t i, std::int32_t n);

// A layer pixel position; may lie outside the layer.
struct LayerPosition {
  std::int32_t u, v;
};

// The map refers to the host's world for one frame; it neither copies nor owns its pixels.
// The world must hold pixels of type P.
template <AEUtil::HostPixel P>
class LayerEffectMap final : public BaseEffectMap {
 public:
  // `layer` may be null (or without pixels): then every sample is outsideColor. The layer's
  // centre sits at (cx, cy), turned by `angleDegrees` clockwise on screen, scaled by sx, sy.
  LayerEffectMap(EdgeMode edgeMode, const PF_EffectWorld* layer, double cx, double cy,
                 double angleDegrees, double sx, double sy);

  double weightAt(double x, double y) const override;
  // The layer pixel for a dot-layer position, with the edge mode applied.
  P sample(double x, double y) const;
  // Nearest layer pixel of a dot-layer position, halves rounded upward.
  LayerPosition layerPosition(double x, double y) const;
  // Whether `p` is a pixel of the layer (false when there is no layer).
  bool contains(LayerPosition p) const;
  // The layer's pixel at `p`; `p` must be contained.
  P pixel(LayerPosition p) const;

  const PF_EffectWorld* sampleWorld;
  double m00, m01, m02, m10, m11, m12;
  EdgeMode edgeMode;
  P outsideColor;  // opaque black
  const PF_EffectWorld* layer;
};

}  // namespace dotscreen::halftone
