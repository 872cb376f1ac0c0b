// A layer that changes with time: a clip or an image sequence placed in the composition, or a
// layer made from the effect's own input at each frame. A host asks it for the frame being
// rendered before the render starts.
#pragma once

#include <memory>

#include "World.h"

namespace pfhost {

class LayerFeed {
 public:
  virtual ~LayerFeed() = default;
  // The layer at `frame`, any size and depth; `input` is the effect's input layer of that
  // render. Called from several render threads at once. Exceptions pass out of the render.
  virtual std::shared_ptr<const World> at(A_long frame, const World& input) const = 0;
};

}  // namespace pfhost
