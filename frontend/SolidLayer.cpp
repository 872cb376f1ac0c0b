// Solid-colour layers given on the command line.
#include "SolidLayer.h"

#include <charconv>

#include "InterleavedRows.h"
#include "UserError.h"

namespace frontend {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<SolidLayer> SolidLayer::parse(const std::string& text) {
  constexpr std::string_view kPrefix = "solid:";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const auto bad = [&](const std::string& why) {
    return usageError("bad solid layer '" + text + "': " + why +
                      " (give solid:WxH or solid:WxH:#AARRGGBB, e.g. solid:1920x1080:#FF000000)");
  };
  const char* p = text.data() + kPrefix.size();
  const char* end = text.data() + text.size();
  SolidLayer layer;
  auto [afterW, errW] = std::from_chars(p, end, layer.width);
  if (errW != std::errc() || afterW == end || (*afterW != 'x' && *afterW != 'X')) {
    throw bad("no size");
  }
  auto [afterH, errH] = std::from_chars(afterW + 1, end, layer.height);
  if (errH != std::errc() || afterH == afterW + 1) throw bad("no height");
  // The host's own limit, as for image files: a larger layer is refused before it is made.
  constexpr std::int32_t kMaxSide = pfhost::kMaxLayerSide;
  if (layer.width < 1 || layer.height < 1 || layer.width > kMaxSide || layer.height > kMaxSide) {
    throw bad("the size must be 1 to " + std::to_string(kMaxSide) + " pixels each way");
  }
  if (afterH == end) return layer;
  if (*afterH != ':' || end - afterH != 10 || afterH[1] != '#') throw bad("bad colour");
  unsigned channels[4];
  for (int c = 0; c < 4; ++c) {
    const int hi = hexDigit(afterH[2 + 2 * c]);
    const int lo = hexDigit(afterH[3 + 2 * c]);
    if (hi < 0 || lo < 0) throw bad("bad colour");
    channels[c] = static_cast<unsigned>(hi * 16 + lo);
  }
  layer.color = PF_Pixel{static_cast<A_u_char>(channels[0]), static_cast<A_u_char>(channels[1]),
                         static_cast<A_u_char>(channels[2]), static_cast<A_u_char>(channels[3])};
  return layer;
}

pfhost::World SolidLayer::make(pfhost::Depth depth) const {
  pfhost::World world(width, height, depth);
  pfhost::InterleavedRows<std::uint8_t> row(pfhost::InterleavedLayout{}, width, height, 1);
  for (std::int32_t x = 0; x < width; ++x) {
    std::uint8_t* px = row.data() + 4 * static_cast<std::size_t>(x);
    px[0] = color.red;
    px[1] = color.green;
    px[2] = color.blue;
    px[3] = color.alpha;
  }
  for (std::int32_t y = 0; y < height; ++y)
    row.into(world, y, 1, pfhost::ChannelRoute::ThroughOwnDepth);
  return world;
}

}  // namespace frontend
