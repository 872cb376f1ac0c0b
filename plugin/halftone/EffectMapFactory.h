// Makes one effector's effect map for a frame of pixel type P.
#pragma once

#include <cstdint>
#include <memory>

#include "PixelTraits.h"
#include "halftone/BaseEffectMap.h"
#include "params/ParamBlock.h"
#include "params/PopupItems.h"

namespace dotscreen::halftone {

// Whether an effector's custom map layer is there: a layer set to none is checked out
// without pixels.
bool mapLayerPresent(const params::EffectorParams& params);

template <AEUtil::HostPixel P>
class EffectMapFactory {
 public:
  // `width`, `height`: the dot layer's size. Unknown map kinds give a plain linear map.
  static std::shared_ptr<BaseEffectMap> create(const params::EffectorParams& params,
                                               std::int32_t width, std::int32_t height);
};

}  // namespace dotscreen::halftone
