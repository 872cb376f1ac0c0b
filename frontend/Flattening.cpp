// Flattening a straight-alpha world over a colour, once per pixel type.
#include "Flattening.h"

#include <algorithm>

namespace frontend {

namespace {

template <class P>
using Traits = AEUtil::PixelTraits<P>;

// The 8-bit colour at the depth of P: 16-bit channels 0..32768 rounded to nearest.
template <class P>
typename Traits<P>::Channel channelOf(A_u_char c) {
  if constexpr (Traits<P>::kIsFloat) {
    return static_cast<float>(c / 255.0);
  } else {
    return static_cast<typename Traits<P>::Channel>((c * Traits<P>::kFull + 127) / 255);
  }
}

template <class P>
typename Traits<P>::Channel over(typename Traits<P>::Channel c, typename Traits<P>::Channel b,
                                 typename Traits<P>::Channel a) {
  using Wide = typename Traits<P>::Wide;
  constexpr Wide kFull = Traits<P>::kFull;
  if constexpr (Traits<P>::kIsFloat) {
    return static_cast<float>(Wide(c) * a + Wide(b) * (1.0 - Wide(a)));
  } else {
    return static_cast<typename Traits<P>::Channel>(
        (Wide(c) * a + Wide(b) * (kFull - a) + kFull / 2) / kFull);
  }
}

template <class P>
bool anyTransparent(const pfhost::World& world) {
  for (A_long y = 0; y < world.height(); ++y) {
    const P* row = world.row<P>(y);
    for (A_long x = 0; x < world.width(); ++x)
      if (!(row[x].alpha >= Traits<P>::kFull)) return true;
  }
  return false;
}

template <class P>
pfhost::World flatten(const pfhost::World& world, PF_Pixel background) {
  pfhost::World out(world.width(), world.height(), world.depth(), pfhost::UnsetPixels{});
  const auto red = channelOf<P>(background.red);
  const auto green = channelOf<P>(background.green);
  const auto blue = channelOf<P>(background.blue);
  for (A_long y = 0; y < world.height(); ++y) {
    const P* from = world.row<P>(y);
    P* to = out.row<P>(y);
    for (A_long x = 0; x < world.width(); ++x) {
      const P& p = from[x];
      // Straight alpha may run past full in float; it covers the background completely.
      const auto a = std::min(std::max(p.alpha, typename Traits<P>::Channel{}),
                              static_cast<typename Traits<P>::Channel>(Traits<P>::kFull));
      to[x].alpha = static_cast<typename Traits<P>::Channel>(Traits<P>::kFull);
      to[x].red = over<P>(p.red, red, a);
      to[x].green = over<P>(p.green, green, a);
      to[x].blue = over<P>(p.blue, blue, a);
    }
  }
  return out;
}

}  // namespace

bool hasTransparency(const pfhost::World& world) {
  return pfhost::withPixelType(
      world.depth(), [&]<class P>(std::type_identity<P>) { return anyTransparent<P>(world); });
}

pfhost::World flattenedOver(const pfhost::World& world, PF_Pixel background) {
  return pfhost::withPixelType(
      world.depth(), [&]<class P>(std::type_identity<P>) { return flatten<P>(world, background); });
}

}  // namespace frontend
