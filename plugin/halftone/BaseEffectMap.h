// The effect maps' common interface: a weight for every dot-layer position.
#pragma once

namespace dotscreen::halftone {

// Maps are made once per frame per effector and shared through std::shared_ptr; a map
// belongs to one render call.
class BaseEffectMap {
 public:
  virtual ~BaseEffectMap() = default;
  // Weight at a dot-layer position (y downwards); callers clamp it to [0, 1].
  virtual double weightAt(double x, double y) const = 0;
};

}  // namespace dotscreen::halftone
