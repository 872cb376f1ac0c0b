// Makes one effector's effect map for a frame.
#include "halftone/EffectMapFactory.h"

#include "halftone/LayerEffectMap.h"
#include "halftone/LinearEffectMap.h"
#include "halftone/RadialEffectMap.h"

namespace dotscreen::halftone {

bool mapLayerPresent(const params::EffectorParams& params) {
  return params.customMapLayer != nullptr && params.customMapLayer->data != nullptr;
}

template <AEUtil::HostPixel P>
std::shared_ptr<BaseEffectMap> EffectMapFactory<P>::create(const params::EffectorParams& params,
                                                           std::int32_t width,
                                                           std::int32_t height) {
  const double px = params.position.x / 65536.0;
  const double py = params.position.y / 65536.0;
  const double angle = params.angle / 65536.0;
  const auto kind = static_cast<params::EffectMapKind>(params.effectMap);
  switch (kind) {
    case params::EffectMapKind::UseCustomMap: {
      const EdgeMode mode = edgeModeForTiling(params.tiling);
      if (!mapLayerPresent(params)) {
        return std::make_shared<LayerEffectMap<P>>(mode, nullptr, px, py, angle, 1.0, 1.0);
      }
      const PF_EffectWorld* layer = params.customMapLayer;
      if (params.fitToLayer != 0) {
        // The layer stretched over the whole dot layer, unturned.
        return std::make_shared<LayerEffectMap<P>>(mode, layer, width / 2.0, height / 2.0, 0.0,
                                                   static_cast<double>(layer->width) / width,
                                                   static_cast<double>(layer->height) / height);
      }
      return std::make_shared<LayerEffectMap<P>>(mode, layer, px, py, angle, 1.0, 1.0);
    }
    case params::EffectMapKind::Radial:
    case params::EffectMapKind::RadialMirror:
      return std::make_shared<RadialEffectMap>(px, py, kind == params::EffectMapKind::RadialMirror,
                                               params.size, params.falloff);
    case params::EffectMapKind::Linear:
    case params::EffectMapKind::LinearMirror:
      return std::make_shared<LinearEffectMap>(px, py, kind == params::EffectMapKind::LinearMirror,
                                               angle, params.size, params.falloff);
    default:
      return std::make_shared<LinearEffectMap>(px, py, false, angle, params.size, params.falloff);
  }
}

template class EffectMapFactory<AEUtil::Pixel8>;
template class EffectMapFactory<AEUtil::Pixel16>;
template class EffectMapFactory<AEUtil::Pixel32>;

}  // namespace dotscreen::halftone
