// File channel values and interleaved rows into and out of worlds: exact mappings, channel
// order and layouts, both routes to another depth, and refused requests.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "InterleavedRows.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

TEST(ChannelMap, SixteenBitWorldValuesRoundTripThroughFiles) {
  for (std::uint32_t v = 0; v <= 32768; ++v) {
    const std::uint16_t file = ChannelMap<PF_Pixel16>::toFile16(static_cast<A_u_short>(v));
    ASSERT_EQ(ChannelMap<PF_Pixel16>::fromFile16(file), v) << v;
  }
  EXPECT_EQ(ChannelMap<PF_Pixel16>::toFile16(32768), 65535);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile16(65535), 32768);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::toFile16(16384), 32768);  // 32767.5 rounds up
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile16(1), 1);        // 0.50001 rounds up
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile8(255), 32768);
  EXPECT_EQ(ChannelMap<PF_Pixel16>::fromFile8(128), 16448);  // round(128 * 32768 / 255)
}

TEST(ChannelMap, EightBitValuesSurviveEveryDepth) {
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<std::uint8_t>(v);
    ASSERT_EQ(ChannelMap<PF_Pixel16>::toFile8(ChannelMap<PF_Pixel16>::fromFileThroughOwnDepth(c)),
              c);
    ASSERT_EQ(
        ChannelMap<PF_PixelFloat>::toFile8(ChannelMap<PF_PixelFloat>::fromFileThroughOwnDepth(c)),
        c);
  }
  EXPECT_EQ(ChannelMap<PF_PixelFloat>::fromFile8(51), static_cast<float>(51 / 255.0));
  EXPECT_EQ(ChannelMap<PF_Pixel>::fromFileFloat(2.0f), 255);
  EXPECT_EQ(ChannelMap<PF_Pixel>::fromFileFloat(-1.0f), 0);
}

// A 16-bit file read at another depth holds what it holds at 16 bits, converted; the direct
// route maps the file's 0..65535 itself. The two differ for most values.
TEST(ChannelMap, SixteenBitFilesAtAnotherDepthGoThroughSixteenBits) {
  int routesDiffer = 0;
  for (std::uint32_t v = 0; v <= 65535; ++v) {
    const auto file = static_cast<std::uint16_t>(v);
    const A_u_short own = ChannelMap<Pixel16>::fromFile16(file);
    const float wide = ChannelMap<Pixel32>::fromFileThroughOwnDepth(file);
    ASSERT_EQ(wide * 32768.0f, static_cast<float>(own)) << v;
    ASSERT_EQ(ChannelMap<Pixel8>::fromFileThroughOwnDepth(file), ChannelMap<Pixel16>::toFile8(own))
        << v;
    ASSERT_EQ(ChannelMap<Pixel16>::fromFileThroughOwnDepth(file), own) << v;
    if (wide != ChannelMap<Pixel32>::fromFile16(file)) ++routesDiffer;
  }
  EXPECT_GT(routesDiffer, 60000);
  EXPECT_EQ(ChannelMap<Pixel32>::fromFile16(1), static_cast<float>(1 / 65535.0));
  EXPECT_EQ(ChannelMap<Pixel32>::fromFileThroughOwnDepth(std::uint16_t{1}), 1.0f / 32768.0f);
}

TEST(InterleavedLayout, FilesWithoutADeclaredAlphaTakeTheUsualChannel) {
  const struct {
    int channels, declared, alpha;
  } cases[] = {{1, -1, -1}, {2, -1, 1}, {3, -1, -1}, {4, -1, 3},
               {5, -1, 3},  {4, 0, 0},  {3, 2, 2},   {3, 7, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, declared " << c.declared);
    const InterleavedLayout layout = InterleavedLayout::ofFile(c.channels, c.declared);
    EXPECT_EQ(layout.channels, c.channels);
    EXPECT_EQ(layout.alpha, c.alpha);
  }
}

TEST(InterleavedRows, ChannelOrderAndLayoutsIntoAnEightBitWorld) {
  const struct {
    const char* what;
    InterleavedLayout layout;
    std::vector<std::uint8_t> row;  // two pixels
    Pixel8 first, second;
  } cases[] = {
      {"grey", {1, -1}, {9, 200}, {255, 9, 9, 9}, {255, 200, 200, 200}},
      {"grey and alpha", {2, 1}, {9, 40, 200, 0}, {40, 9, 9, 9}, {0, 200, 200, 200}},
      {"rgb", {3, -1}, {1, 2, 3, 4, 5, 6}, {255, 1, 2, 3}, {255, 4, 5, 6}},
      {"rgba", {4, 3}, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 1, 2, 3}, {8, 5, 6, 7}},
      {"rgba and one more", {5, 3}, {1, 2, 3, 4, 99, 5, 6, 7, 8, 99}, {4, 1, 2, 3}, {8, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World world(2, 2, Depth::Bits8);
    rowsIntoWorld(c.row.data(), 0, c.layout, world, 0, 2, ChannelRoute::Direct);
    for (A_long y = 0; y < 2; ++y) {
      EXPECT_EQ(world.at<Pixel8>(0, y), c.first);
      EXPECT_EQ(world.at<Pixel8>(1, y), c.second);
    }
  }
}

// Every value of an integer file channel lands as ChannelMap maps it, at every depth and by
// both routes: the rows' fast paths against the per-value mapping.
template <class P, class F>
void expectEveryValueMapped() {
  using Map = ChannelMap<P>;
  constexpr std::size_t kValues = std::size_t{1} << (8 * sizeof(F));
  std::vector<F> row(kValues);
  for (std::size_t v = 0; v < kValues; ++v) row[v] = static_cast<F>(v);
  for (const ChannelRoute route : {ChannelRoute::Direct, ChannelRoute::ThroughOwnDepth}) {
    SCOPED_TRACE(route == ChannelRoute::Direct ? "direct" : "through own depth");
    World world(static_cast<A_long>(kValues / 4), 1,
                depthOf(AEUtil::PixelTraits<P>::kFormat).value());
    rowsIntoWorld(row.data(), kValues, InterleavedLayout{}, world, 0, 1, route);
    for (std::size_t v = 0; v < kValues; ++v) {
      const F file = row[v];
      const auto expected =
          route == ChannelRoute::Direct ? Map::fromFile(file) : Map::fromFileThroughOwnDepth(file);
      const P& p = world.at<P>(static_cast<A_long>(v / 4), 0);
      const auto got = v % 4 == 0 ? p.red : v % 4 == 1 ? p.green : v % 4 == 2 ? p.blue : p.alpha;
      ASSERT_EQ(got, expected) << "file value " << v;
    }
  }
}

TEST(InterleavedRows, EveryIntegerFileValueLandsAsChannelMapMapsIt) {
  expectEveryValueMapped<Pixel8, std::uint8_t>();
  expectEveryValueMapped<Pixel16, std::uint8_t>();
  expectEveryValueMapped<Pixel32, std::uint8_t>();
  expectEveryValueMapped<Pixel8, std::uint16_t>();
  expectEveryValueMapped<Pixel16, std::uint16_t>();
  expectEveryValueMapped<Pixel32, std::uint16_t>();
}

// Any world at its own depth survives a trip out to interleaved rows and back, in bands that
// do not divide the height.
template <class P, class F>
void expectRoundTrip(unsigned seed) {
  using Channel = typename AEUtil::PixelTraits<P>::Channel;
  std::mt19937 rng(seed);
  const auto channel = [&]() -> Channel {
    if constexpr (AEUtil::PixelTraits<P>::kIsFloat)
      return std::uniform_real_distribution<float>(-0.5f, 1.5f)(rng);
    else
      return static_cast<Channel>(rng() % (AEUtil::PixelTraits<P>::kFull + 1));
  };
  World world(37, 23, depthOf(AEUtil::PixelTraits<P>::kFormat).value());
  for (A_long y = 0; y < world.height(); ++y)
    for (A_long x = 0; x < world.width(); ++x)
      world.at<P>(x, y) = P{channel(), channel(), channel(), channel()};
  InterleavedRows<F> band(InterleavedLayout{}, world.width(), world.height(), 5);
  World back(world.width(), world.height(), world.depth());
  for (A_long y = 0; y < world.height(); y += band.rows()) {
    const A_long count = std::min(band.rows(), world.height() - y);
    band.from(world, y, count);
    band.into(back, y, count, ChannelRoute::Direct);
  }
  EXPECT_EQ(back, world);
}

TEST(InterleavedRows, WorldsSurviveRowsOfTheirOwnDepth) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    expectRoundTrip<Pixel8, std::uint8_t>(seed);
    expectRoundTrip<Pixel16, std::uint16_t>(seed);
    expectRoundTrip<Pixel32, float>(seed);
  }
}

TEST(InterleavedRows, RowsWithoutAlphaComeBackOpaque) {
  World world(3, 1, Depth::Bits16);
  world.at<Pixel16>(0, 0) = {100, 32768, 0, 16384};
  world.at<Pixel16>(1, 0) = {0, 1, 2, 3};
  world.at<Pixel16>(2, 0) = {32768, 7, 8, 9};
  std::vector<std::uint16_t> rgb(9);
  rowsFromWorld(world, 0, 1, rgb.data(), rgb.size(), 3);
  EXPECT_EQ(rgb[0], 65535);
  EXPECT_EQ(rgb[2], 32768);  // 16384 is half: 32767.5 rounds up
  World back(3, 1, Depth::Bits16);
  rowsIntoWorld(rgb.data(), rgb.size(), InterleavedLayout{3, -1}, back, 0, 1, ChannelRoute::Direct);
  EXPECT_EQ(back.at<Pixel16>(0, 0), (Pixel16{32768, 32768, 0, 16384}));
  EXPECT_EQ(back.at<Pixel16>(1, 0), (Pixel16{32768, 1, 2, 3}));
}

TEST(InterleavedRows, RefusesRowsOutsideTheWorldAndImpossibleLayouts) {
  World world(2, 3, Depth::Bits8);
  std::vector<std::uint8_t> rows(2 * 4 * 4);
  const auto into = [&](InterleavedLayout layout, A_long first, A_long count) {
    rowsIntoWorld(rows.data(), 8, layout, world, first, count, ChannelRoute::Direct);
  };
  EXPECT_THROW(into({}, 2, 2), HostError);
  EXPECT_THROW(into({}, -1, 1), HostError);
  EXPECT_THROW(into({0, -1}, 0, 1), HostError);
  EXPECT_THROW(into({3, 3}, 0, 1), HostError);
  EXPECT_THROW(rowsFromWorld(world, 0, 1, rows.data(), 8, 2), HostError);
  EXPECT_THROW(rowsFromWorld(world, 1, 3, rows.data(), 8, 4), HostError);
  EXPECT_NO_THROW(into({}, 1, 2));
}

TEST(InterleavedRows, BandsHoldAboutTheirBytesAtLeastARowAndNoMoreThanTheFrame) {
  const InterleavedRows<float> wide(InterleavedLayout{}, 1920, 1080);
  EXPECT_EQ(wide.rows(), static_cast<A_long>(InterleavedRows<float>::kBandBytes / (1920 * 16)));
  EXPECT_EQ(wide.bytes(3), 3u * 1920 * 16);
  EXPECT_EQ(InterleavedRows<float>(InterleavedLayout{}, 100000, 10).rows(), 1);
  EXPECT_EQ(InterleavedRows<std::uint8_t>(InterleavedLayout{}, 40, 27).rows(), 27);
  EXPECT_EQ(InterleavedRows<std::uint8_t>(InterleavedLayout{3, -1}, 40, 27, 500).rows(), 27);
  EXPECT_EQ(InterleavedRows<std::uint8_t>(InterleavedLayout{}, 40, 27, 4).rows(), 4);
}

}  // namespace
}  // namespace pfhost
