// Layers made from the effect's input at each frame, for a custom map or a mask: the four ink
// separations of a colour screen, the brightness, and the inverse of each. Each is a matte:
// white, its alpha the value times the input's alpha, so it reads the same as a custom map
// (alpha times brightness) and as a mask (alpha).
//
// Separations replace the whole grey component with black. With r, g, b the input's channels
// in 0..1 and max the largest of them:
//   k = 1 - max;   c = (max - r) / max,   m = (max - g) / max,   y = (max - b) / max
// (c, m and y are 0 where max is 0). Inks printed with these amounts and multiplied over white
// give the picture back: (1 - c)(1 - k) = r, and likewise for green and blue.
// Brightness is 0.298912 r + 0.586611 g + 0.114478 b, the weights the effect reads a map
// layer by, at most 1. Float channels are clamped to 0..1 first. The square root suits dots
// sized by a map: a dot's area, not its width, then follows the value, as a printed screen's
// coverage follows its ink.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "LayerFeed.h"
#include "World.h"

namespace frontend {

struct DerivedLayer {
  enum class Kind { Cyan, Magenta, Yellow, Black, Luma };

  Kind kind = Kind::Luma;
  bool inverted = false;  // 1 - value
  bool root = false;      // the square root, taken last

  // "sep:c", "sep:m", "sep:y", "sep:k", "luma", each also behind "inv:", and any of those
  // behind "sqrt:" (any case); nothing for other text.
  static std::optional<DerivedLayer> parse(const std::string& text);
  // The names parse() takes, for messages and help.
  static const char* names();

  // The value in 0..1 for one pixel's red, green and blue in 0..1.
  double valueOf(double r, double g, double b) const;
  // The layer made from `input`, at its size and depth.
  pfhost::World make(const pfhost::World& input) const;
};

// The derived layer at each frame, from that frame's input.
class DerivedLayerFeed : public pfhost::LayerFeed {
 public:
  explicit DerivedLayerFeed(DerivedLayer layer) : layer_(layer) {}
  std::shared_ptr<const pfhost::World> at(A_long frame, const pfhost::World& input) const override;

 private:
  DerivedLayer layer_;
};

}  // namespace frontend
