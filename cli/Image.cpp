// Depth conversion of whole frames.
#include "Image.h"

namespace cli {

namespace {

template <AEUtil::HostPixel From, AEUtil::HostPixel To>
void convertPixels(const Image& from, Image& to) {
  const auto convert = [](auto v) {
    return ChannelMap<To>::fromFileFloat(ChannelMap<From>::toFileFloat(v));
  };
  for (std::int32_t y = 0; y < from.height(); ++y) {
    for (std::int32_t x = 0; x < from.width(); ++x) {
      const From& p = from.at<From>(x, y);
      to.at<To>(x, y) = To{convert(p.alpha), convert(p.red), convert(p.green), convert(p.blue)};
    }
  }
}

}  // namespace

Image convertDepth(const Image& image, Depth depth) {
  if (image.depth() == depth) return image;
  Image result(image.width(), image.height(), depth);
  withDepth(image.depth(), [&]<class From>(std::type_identity<From>) {
    withDepth(depth,
              [&]<class To>(std::type_identity<To>) { convertPixels<From, To>(image, result); });
  });
  return result;
}

}  // namespace cli
