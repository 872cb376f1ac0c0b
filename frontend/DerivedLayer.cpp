// Separations and brightness, one design for the three depths.
#include "DerivedLayer.h"

#include <cctype>

namespace frontend {

namespace {

template <class P>
double unit(typename AEUtil::PixelTraits<P>::Channel c) {
  using T = AEUtil::PixelTraits<P>;
  if constexpr (T::kIsFloat) {
    return std::isnan(c) ? 0.0 : std::clamp(static_cast<double>(c), 0.0, 1.0);
  } else {
    return static_cast<double>(c) / static_cast<double>(T::kFull);
  }
}

template <class P>
typename AEUtil::PixelTraits<P>::Channel channel(double v) {
  using T = AEUtil::PixelTraits<P>;
  if constexpr (T::kIsFloat) {
    return static_cast<float>(v);
  } else {
    return static_cast<typename T::Channel>(std::floor(v * static_cast<double>(T::kFull) + 0.5));
  }
}

template <class P>
void derive(const DerivedLayer& layer, const pfhost::World& input, pfhost::World& out) {
  for (A_long y = 0; y < input.height(); ++y) {
    const P* from = input.row<P>(y);
    P* to = out.row<P>(y);
    for (A_long x = 0; x < input.width(); ++x) {
      const double v =
          layer.valueOf(unit<P>(from[x].red), unit<P>(from[x].green), unit<P>(from[x].blue));
      const auto white = channel<P>(1.0);
      to[x] = P{channel<P>(v * unit<P>(from[x].alpha)), white, white, white};
    }
  }
}

}  // namespace

std::optional<DerivedLayer> DerivedLayer::parse(const std::string& text) {
  std::string t;
  for (const char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  DerivedLayer layer;
  if (t.rfind("sqrt:", 0) == 0) {
    layer.root = true;
    t.erase(0, 5);
  }
  if (t.rfind("inv:", 0) == 0) {
    layer.inverted = true;
    t.erase(0, 4);
  }
  if (t == "luma") {
    layer.kind = Kind::Luma;
  } else if (t == "sep:c") {
    layer.kind = Kind::Cyan;
  } else if (t == "sep:m") {
    layer.kind = Kind::Magenta;
  } else if (t == "sep:y") {
    layer.kind = Kind::Yellow;
  } else if (t == "sep:k") {
    layer.kind = Kind::Black;
  } else {
    return std::nullopt;
  }
  return layer;
}

const char* DerivedLayer::names() {
  return "sep:c, sep:m, sep:y, sep:k, luma, inv:NAME, sqrt:NAME";
}

double DerivedLayer::valueOf(double r, double g, double b) const {
  const double max = std::max({r, g, b});
  const auto ink = [max](double c) { return max > 0.0 ? (max - c) / max : 0.0; };
  double v = 0.0;
  switch (kind) {
    case Kind::Cyan: v = ink(r); break;
    case Kind::Magenta: v = ink(g); break;
    case Kind::Yellow: v = ink(b); break;
    case Kind::Black: v = 1.0 - max; break;
    case Kind::Luma: v = std::min(0.298912 * r + 0.586611 * g + 0.114478 * b, 1.0); break;
  }
  if (inverted) v = 1.0 - v;
  return root ? std::sqrt(v) : v;
}

pfhost::World DerivedLayer::make(const pfhost::World& input) const {
  pfhost::World out(input.width(), input.height(), input.depth(), pfhost::UnsetPixels{});
  pfhost::withPixelType(input.depth(),
                        [&]<class P>(std::type_identity<P>) { derive<P>(*this, input, out); });
  return out;
}

std::shared_ptr<const pfhost::World> DerivedLayerFeed::at(A_long,
                                                          const pfhost::World& input) const {
  return std::make_shared<const pfhost::World>(layer_.make(input));
}

}  // namespace frontend
