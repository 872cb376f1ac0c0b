// Whole pictures combined, one pixel type at a time.
#include "StackCombine.h"

namespace frontend {

std::optional<CombineMode> parseCombineMode(const std::string& text) {
  if (text == "normal") return CombineMode::Normal;
  if (text == "multiply") return CombineMode::Multiply;
  return std::nullopt;
}

void combineOnto(pfhost::World& below, const pfhost::World& above, CombineMode mode) {
  if (below.width() != above.width() || below.height() != above.height() ||
      below.depth() != above.depth())
    throw pfhost::HostError("cannot combine pictures of different sizes or depths");
  pfhost::withPixelType(below.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < below.height(); ++y) {
      P* to = below.row<P>(y);
      const P* from = above.row<P>(y);
      for (A_long x = 0; x < below.width(); ++x) to[x] = combinePixel(mode, to[x], from[x]);
    }
  });
}

}  // namespace frontend
