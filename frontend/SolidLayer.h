// A generated input layer of one colour: "solid:WxH" (transparent) or "solid:WxH:#AARRGGBB".
#pragma once

#include <optional>
#include <string>

#include "World.h"

namespace frontend {

struct SolidLayer {
  std::int32_t width = 0;
  std::int32_t height = 0;
  PF_Pixel color{};  // 8-bit; alpha, red, green, blue

  // Nothing when `text` does not start with "solid:"; throws UserError (exit 2) when the rest
  // is malformed.
  static std::optional<SolidLayer> parse(const std::string& text);

  // The layer at a depth, the colour mapped as an 8-bit file's value would be.
  pfhost::World make(pfhost::Depth depth) const;
};

}  // namespace frontend
