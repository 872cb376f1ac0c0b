// Seeded random frames for tests that compare two ways of drawing the same dots: parameter
// blocks over the whole range of shapes, sizes, effectors and orders, and dot lists with
// huge dots and dots off every edge.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "halftone/DotRecord.h"
#include "params/ParamBlock.h"
#include "support/DefaultParams.h"

inline PF_Fixed randomDegrees(std::mt19937& rng, double range) {
  return static_cast<PF_Fixed>(std::uniform_real_distribution<double>(-range, range)(rng) *
                               65536.0);
}

// Values as a user may set them for a width x height layer; one frame in six has dots far
// larger than the layer.
inline dotscreen::params::ParamBlock randomParams(std::mt19937& rng, std::int32_t width,
                                                  std::int32_t height) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto pick = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
  };
  const auto point = [&] {
    return dotscreen::params::FixedPoint{static_cast<PF_Fixed>(unit(rng) * width * 65536.0),
                                         static_cast<PF_Fixed>(unit(rng) * height * 65536.0)};
  };
  dotscreen::params::ParamBlock p = defaultParams(width, height);
  p.dotShape = pick(1, 6);
  p.dotColor = PF_Pixel{static_cast<A_u_char>(pick(0, 255)), static_cast<A_u_char>(pick(0, 255)),
                        static_cast<A_u_char>(pick(0, 255)), static_cast<A_u_char>(pick(0, 255))};
  p.dotSize = pick(0, 5) == 0 ? 200.0 + unit(rng) * 3000.0 : 1.0 + unit(rng) * 40.0;
  p.dotAspect = unit(rng) * 160.0 - 80.0;
  p.dotRotation = randomDegrees(rng, 180.0);
  p.rotationType = pick(1, 3);
  p.dotOpacity = 20.0 + unit(rng) * 80.0;
  p.distanceBetween = pick(1, 2);
  p.dotDistanceX = unit(rng) * 25.0;
  p.dotDistanceY = unit(rng) * 25.0;
  if (p.distanceBetween == 2 || p.dotSize > 100.0) {
    p.dotDistanceX += p.dotSize * 0.5;
    p.dotDistanceY += p.dotSize * 0.5;
  }
  p.centerPosition = point();
  p.centerDotToFront = static_cast<std::uint8_t>(pick(0, 1));
  p.globalRotation = randomDegrees(rng, 90.0);
  p.randomSeed = pick(0, 1000);
  p.randomSize = unit(rng);
  p.randomAspect = unit(rng) * 0.5;
  p.randomRotation = unit(rng) * 0.5;
  p.randomOpacity = unit(rng) * 0.5;
  p.randomDistanceX = unit(rng);
  p.randomDistanceY = unit(rng);
  p.randomHue = randomDegrees(rng, 90.0);
  p.randomSaturation = unit(rng) * 50.0;
  p.randomValue = unit(rng) * 50.0;
  for (std::size_t n = 0; n < 2; ++n) {
    dotscreen::params::EffectorParams& e = p.effectors[n];
    e.enable = static_cast<std::uint8_t>(pick(0, 1));
    e.effectMap = pick(3, 6);  // radial, radial mirror, linear, linear mirror
    e.angle = randomDegrees(rng, 180.0);
    e.position = point();
    e.centerDotToFront = static_cast<std::uint8_t>(pick(0, 3) == 0);
    e.size = 20.0 + unit(rng) * 300.0;
    e.falloff = unit(rng) * 100.0;
    e.absolute = static_cast<std::uint8_t>(pick(0, 1));
    e.absSize = unit(rng) * 60.0;
    e.absAspect = unit(rng) * 100.0 - 50.0;
    e.absRotation = randomDegrees(rng, 90.0);
    e.absOpacity = unit(rng) * 100.0;
    e.ratioSize = unit(rng) * 2.0;
    e.offsetSize = unit(rng) * 20.0 - 10.0;
    e.offsetRotation = randomDegrees(rng, 45.0);
    e.color = static_cast<std::uint8_t>(pick(0, 1));
    e.blendMode = pick(1, 14);  // popup items; 2 and 10 are separators
    if (e.blendMode == 2 || e.blendMode == 10) e.blendMode = 1;
    e.blendColor =
        PF_Pixel{255, static_cast<A_u_char>(pick(0, 255)), static_cast<A_u_char>(pick(0, 255)),
                 static_cast<A_u_char>(pick(0, 255))};
    e.shiftHue = randomDegrees(rng, 180.0);
  }
  return p;
}

// `count` dots of every shape (and a number naming none) around a width x height layer:
// most of them small, some across its edges, some huge, some of zero size.
template <class P>
std::vector<dotscreen::halftone::DotRecord<P>> randomDots(std::mt19937& rng, std::int32_t width,
                                                          std::int32_t height, std::size_t count) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<dotscreen::halftone::DotRecord<P>> dots;
  for (std::size_t i = 0; i < count; ++i) {
    dotscreen::halftone::DotRecord<P> d{};
    d.key = -1.0;
    d.x = unit(rng) * (width + 40.0) - 20.0;
    d.y = unit(rng) * (height + 40.0) - 20.0;
    const double kind = unit(rng);
    // Far larger than the layer: circles of a vertex per few pixels, and beyond a million
    // vertices, of one per half degree.
    const double size = kind < 0.07   ? 1e3 + unit(rng) * 2e4
                        : kind < 0.1  ? 2e6 + unit(rng) * 1e6
                        : kind < 0.15 ? 0.0
                                      : 0.5 + unit(rng) * 30.0;
    d.width = size * (0.2 + unit(rng));
    d.height = size * (0.2 + unit(rng));
    d.rotation = unit(rng) * 6.283185307179586;
    d.shape = std::uniform_int_distribution<std::int32_t>(1, 7)(rng);
    const auto channel = [&] {
      if constexpr (AEUtil::PixelTraits<P>::kIsFloat) {
        return static_cast<float>(unit(rng));
      } else {
        return static_cast<typename AEUtil::PixelTraits<P>::Channel>(unit(rng) *
                                                                     AEUtil::PixelTraits<P>::kFull);
      }
    };
    d.color = P{channel(), channel(), channel(), channel()};
    if (unit(rng) < 0.3) d.color.alpha = AEUtil::PixelTraits<P>::kFull;
    dots.push_back(d);
  }
  return dots;
}
