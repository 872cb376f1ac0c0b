// Makes one effector's effect map for a frame of pixel type P.
#pragma once

#include <cstdint>
#include <memory>

#include "halftone/BaseEffectMap.h"
#include "params/ParamBlock.h"
#include "PixelTraits.h"

// Effect Map popup items: "Use Custom Map|(-|Radial|Radial Mirror|Linear|Linear Mirror".
enum class EffectMapKind : std::int32_t {
  UseCustomMap = 1,
  Separator = 2,
  Radial = 3,
  RadialMirror = 4,
  Linear = 5,
  LinearMirror = 6
};

// Whether an effector's custom map layer is there: a layer set to none is checked out
// without pixels.
bool mapLayerPresent(const EffectorParams& params);

template <AEUtil::HostPixel P>
class EffectMapFactory {
 public:
  // `width`, `height`: the dot layer's size. Unknown map kinds give a plain linear map.
  static std::shared_ptr<BaseEffectMap> create(const EffectorParams& params,
                                               std::int32_t width, std::int32_t height);
};
