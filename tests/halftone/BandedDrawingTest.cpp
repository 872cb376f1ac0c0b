// Drawing in bands on several threads against drawing on one: the same bits, the same
// progress, and a cancel that stops every band.
#include "halftone/BandedDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "halftone/DotLayout.h"
#include "raster/DotCanvas.h"
#include "support/DotRecordCompare.h"
#include "support/PixelPrinters.h"
#include "support/RandomFrames.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

constexpr std::int32_t kThreadCounts[] = {2, 3, 4, 8};

// Where two worlds of one size first differ, or the empty text.
template <class P>
std::string firstDifference(const TestWorld<P>& got, const TestWorld<P>& want) {
  for (std::int32_t y = 0; y < want.height(); ++y) {
    for (std::int32_t x = 0; x < want.width(); ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      std::ostringstream os;
      os << "pixel (" << x << ", " << y << "): got ";
      PrintTo(got.at(x, y), &os);
      os << ", want ";
      PrintTo(want.at(x, y), &os);
      return os.str();
    }
  }
  return {};
}

template <class P>
bool isEmpty(const TestWorld<P>& world) {
  for (std::int32_t y = 0; y < world.height(); ++y) {
    for (std::int32_t x = 0; x < world.width(); ++x) {
      if (!(world.at(x, y) == P{})) return false;
    }
  }
  return true;
}

template <class P>
void fillRandomly(TestWorld<P>& world, std::mt19937& rng) {
  const std::vector<DotRecord<P>> colours =
      randomDots<P>(rng, 1, 1, static_cast<std::size_t>(world.width()));
  for (std::int32_t y = 0; y < world.height(); ++y) {
    for (std::int32_t x = 0; x < world.width(); ++x) {
      world.at(x, y) = colours[static_cast<std::size_t>((x + 7 * y) % world.width())].color;
    }
  }
}

struct ProgressLog {
  std::vector<A_long> percents;
  int cancelAfter = -1;
  static inline ProgressLog* current = nullptr;

  static PF_Err progress(PF_ProgPtr, A_long count, A_long total) {
    ProgressLog& log = *current;
    EXPECT_EQ(total, 100);
    log.percents.push_back(count);
    return static_cast<int>(log.percents.size()) == log.cancelAfter ? 77 : PF_Err_NONE;
  }
};

template <class P>
class BandedDrawingTest : public ::testing::Test {};
using PixelTypes = ::testing::Types<Pixel8, Pixel16, Pixel32>;
TYPED_TEST_SUITE(BandedDrawingTest, PixelTypes);

}  // namespace

// Dots of every shape, small, huge and of zero size, across the edges of the layer and of
// the bands, over an empty layer and over pixels already there; bands of a few rows, of
// none, and more bands than rows.
TYPED_TEST(BandedDrawingTest, RandomDotsComeOutAsOneThreadDrawsThem) {
  using P = TypeParam;
  for (int n = 0; n < 60; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const std::int32_t width = std::uniform_int_distribution<std::int32_t>(1, 70)(rng);
    const std::int32_t height = std::uniform_int_distribution<std::int32_t>(1, 90)(rng);
    const bool overPixels = n % 3 == 0;
    const std::vector<DotRecord<P>> dots =
        randomDots<P>(rng, width, height, std::uniform_int_distribution<std::size_t>(1, 60)(rng));
    TestWorld<P> want(width, height, 3);
    if (overPixels) {
      std::mt19937 background(n + 1000);
      fillRandomly(want, background);
    }
    {
      DotCanvas<P> canvas(want);
      ASSERT_EQ(drawDots(canvas, dots, nullptr), PF_Err_NONE);
    }
    for (const std::int32_t bands : kThreadCounts) {
      SCOPED_TRACE(bands);
      TestWorld<P> got(width, height, 3);
      if (overPixels) {
        std::mt19937 background(n + 1000);
        fillRandomly(got, background);
      }
      ASSERT_EQ(drawDotsInBands(got.get(), dots, nullptr, bands), PF_Err_NONE);
      ASSERT_EQ(firstDifference(got, want), "");
    }
  }
}

// Whole frames laid out from random values (key order among them, effectors, random ranges,
// dots far larger than the layer), drawn in bands of kMinBandRows rows and more.
TYPED_TEST(BandedDrawingTest, RandomFramesComeOutAsOneThreadDrawsThem) {
  using P = TypeParam;
  int drawnFrames = 0;
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const std::int32_t width = std::uniform_int_distribution<std::int32_t>(40, 120)(rng);
    const std::int32_t height =
        8 * kMinBandRows + std::uniform_int_distribution<std::int32_t>(0, 60)(rng);
    const ParamBlock params = randomParams(rng, width, height);
    TestWorld<P> want(width, height);
    {
      DotCanvas<P> canvas(want);
      ASSERT_EQ(runDotLayout(params, nullptr, canvas), PF_Err_NONE);
    }
    if (!isEmpty(want)) ++drawnFrames;
    for (const std::int32_t threads : {1, 2, 3, 4, 8}) {
      SCOPED_TRACE(threads);
      TestWorld<P> got(width, height);
      ASSERT_EQ(runDotLayout<P>(params, nullptr, got.get(), threads), PF_Err_NONE);
      ASSERT_EQ(firstDifference(got, want), "");
    }
  }
  EXPECT_GE(drawnFrames, 12) << "the frames hold too few dots to compare";
}

// Frames of tens of thousands of points, each laid out on its thread from the generator's
// state at that point: the records of one thread, bit for bit, and in the same order.
TYPED_TEST(BandedDrawingTest, LayoutOnThreadsGivesTheRecordsOfOne) {
  using P = TypeParam;
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(200 + n);
    const std::int32_t width = std::uniform_int_distribution<std::int32_t>(800, 1000)(rng);
    const std::int32_t height = std::uniform_int_distribution<std::int32_t>(500, 700)(rng);
    ParamBlock params = randomParams(rng, width, height);
    params.dotSize = 1.0 + n % 2;
    params.distanceBetween = 1;
    params.dotDistanceX = params.dotDistanceY = 1.0;
    std::vector<DotRecord<P>> want;
    const bool keyOrder = layOutDots(params, nullptr, width, height, want);
    ASSERT_GT(want.size(), 8u * 4096u) << "too few points for eight threads";
    for (const std::int32_t threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      std::vector<DotRecord<P>> got;
      EXPECT_EQ(layOutDots(params, nullptr, width, height, got, threads), keyOrder);
      expectSameRecords(want, got);
    }
  }
}

// Scan order sorted on threads is the order of one thread; where dots share a position, or a
// dot lies infinitely far off, one thread's order is kept too.
TYPED_TEST(BandedDrawingTest, ScanOrderOnThreadsIsTheOrderOfOne) {
  using P = TypeParam;
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(300 + n);
    ParamBlock params = randomParams(rng, 520, 400);
    params.dotSize = 1.0;
    params.dotDistanceX = params.dotDistanceY = 1.0;
    params.centerDotToFront = 0;
    for (EffectorParams& e : params.effectors) e.centerDotToFront = 0;
    std::vector<DotRecord<P>> records;
    ASSERT_FALSE(layOutDots(params, nullptr, 520, 400, records));
    ASSERT_GT(records.size(), 8u * 4096u);
    if (n % 2 == 1) {
      // Dots moved onto the positions of others, their records otherwise their own.
      for (std::size_t i = 0; i < records.size(); i += 97) {
        records[i].x = records[records.size() - 1 - i].x;
        records[i].y = records[records.size() - 1 - i].y;
      }
    }
    if (n == 2) records[records.size() / 2].y = HUGE_VAL;
    if (n == 4) records[7].y = -HUGE_VAL;
    std::vector<DotRecord<P>> want = records;
    sortForDrawing(want, false);
    for (const std::int32_t threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      std::vector<DotRecord<P>> got = records;
      sortForDrawing(got, false, threads);
      expectSameRecords(want, got);
    }
  }
}

TEST(BandedDrawing, ProgressIsReportedOncePerDotInOrderAsByOneThread) {
  std::mt19937 rng(5);
  const std::vector<DotRecord<Pixel8>> dots = randomDots<Pixel8>(rng, 50, 80, 250);
  PF_InData in{};
  in.inter.progress = &ProgressLog::progress;

  ProgressLog single;
  ProgressLog::current = &single;
  {
    TestWorld<Pixel8> world(50, 80);
    DotCanvas<Pixel8> canvas(world);
    ASSERT_EQ(drawDots(canvas, dots, &in), PF_Err_NONE);
  }
  ASSERT_EQ(single.percents.size(), dots.size());
  for (const std::int32_t bands : kThreadCounts) {
    SCOPED_TRACE(bands);
    ProgressLog banded;
    ProgressLog::current = &banded;
    TestWorld<Pixel8> world(50, 80);
    ASSERT_EQ(drawDotsInBands(world.get(), dots, &in, bands), PF_Err_NONE);
    EXPECT_EQ(banded.percents, single.percents);
  }
  ProgressLog::current = nullptr;
}

// A cancel answered at the third progress call is returned, no call follows it, and no band
// goes on to the end: every dot covers the whole layer in a colour of its own, so each
// band's rows tell how far that band got.
TEST(BandedDrawing, ACancelStopsEveryBandAndIsReturned) {
  constexpr std::int32_t kDots = 20000;
  std::vector<DotRecord<Pixel8>> dots;
  for (std::int32_t i = 0; i < kDots; ++i) {
    const auto low = static_cast<A_u_char>(i & 255);
    const auto high = static_cast<A_u_char>(i >> 8);
    dots.push_back(
        DotRecord<Pixel8>{-1.0, 32.0, 128.0, Pixel8{255, low, high, 0}, 1000.0, 1000.0, 0.0, 2});
  }
  PF_InData in{};
  in.inter.progress = &ProgressLog::progress;
  for (const std::int32_t bands : kThreadCounts) {
    SCOPED_TRACE(bands);
    ProgressLog log;
    log.cancelAfter = 3;
    ProgressLog::current = &log;
    TestWorld<Pixel8> world(64, 256);
    EXPECT_EQ(drawDotsInBands(world.get(), dots, &in, bands), 77);
    EXPECT_EQ(log.percents.size(), 3u);
    // Every row, whichever band it fell to.
    for (std::int32_t y = 0; y < 256; ++y) {
      const Pixel8& p = world.at(0, y);
      EXPECT_LT(p.red + 256 * p.green, kDots - 1) << "the band of row " << y << " drew every dot";
    }
  }
  ProgressLog::current = nullptr;
}

TEST(BandedDrawing, SmallLayersGetFewerBands) {
  struct Case {
    std::int32_t threads, height, bands;
  };
  const Case cases[] = {
      {8, 1080, 8},
      {8, 8 * kMinBandRows - 1, 7},
      {8, kMinBandRows - 1, 1},
      {1, 1080, 1},
      {0, 1080, 1},
      {3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.height << " rows");
    EXPECT_EQ(bandCount(c.threads, c.height), c.bands);
  }
}

// Bands follow one another from the top row to the bottom, each at least a row high, and
// share the drawing: even where there are no dots, narrower where dots crowd or grow, and
// never empty when all the work is in one row.
TEST(BandedDrawing, BandsShareTheDrawingEvenly) {
  const auto dot = [](double y, double size) {
    return DotRecord<Pixel8>{-1.0, 100.0, y, Pixel8{255, 0, 0, 0}, size, size, 0.0, 0};
  };
  std::vector<DotRecord<Pixel8>> crowded;  // small dots everywhere, large ones in the top half
  for (int y = 0; y < 1080; y += 4) crowded.push_back(dot(y, 4.0));
  for (int y = 0; y < 540; y += 4) crowded.push_back(dot(y, 60.0));
  const std::vector<DotRecord<Pixel8>> oneRow(100, dot(500.0, 0.0));
  const struct {
    const char* name;
    std::vector<DotRecord<Pixel8>> dots;
  } cases[] = {{"no dots", {}}, {"crowded", crowded}, {"one row", oneRow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RowBand> bands = bandsFor(c.dots, 7, 1080);
    ASSERT_EQ(bands.size(), 7u);
    std::int32_t next = 0;
    for (const RowBand& band : bands) {
      EXPECT_EQ(band.first, next);
      EXPECT_GT(band.end, band.first);
      next = band.end;
    }
    EXPECT_EQ(next, 1080);
  }
  const std::vector<RowBand> even = bandsFor(std::vector<DotRecord<Pixel8>>{}, 7, 1080);
  for (const RowBand& band : even) {
    EXPECT_GE(band.end - band.first, 1080 / 7);
    EXPECT_LE(band.end - band.first, 1080 / 7 + 1);
  }
  // The large dots make a row of the top half many times as costly as one below: six bands
  // share that half, and the last one takes the rest. With the dots so many times over that
  // the estimate is added up in slices on threads, the split is the same; the small dots come
  // first there and the large ones after, so that the slices differ.
  std::vector<DotRecord<Pixel8>> manyCrowded;
  for (int y = 0; y < 1080; y += 4)
    for (int copy = 0; copy < 25; ++copy) manyCrowded.push_back(dot(y, 4.0));
  for (int y = 0; y < 540; y += 4)
    for (int copy = 0; copy < 25; ++copy) manyCrowded.push_back(dot(y, 60.0));
  for (const auto* dots : {&crowded, &manyCrowded}) {
    SCOPED_TRACE(dots->size());
    const std::vector<RowBand> split = bandsFor(*dots, 7, 1080);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_LT(split[k].end - split[k].first, 1080 / 7);
    EXPECT_LE(split[5].end, 620);
  }
}

// The calling thread's progress calls come on top of its band: with a quarter of the drawing
// besides, the first of four bands gets a quarter of its even share, and the others share
// the rest evenly; with nothing to draw the rows are shared evenly all the same.
TEST(BandedDrawing, TheFirstBandMakesRoomForWorkBesides) {
  // A dot 8 wide on every row: each costs 20 rows of 2 * 9 + 8 pixels.
  std::vector<DotRecord<Pixel8>> uniform;
  for (int y = 0; y < 1080; ++y)
    uniform.push_back(
        DotRecord<Pixel8>{-1.0, 100.0, y + 0.5, Pixel8{255, 0, 0, 0}, 8.0, 8.0, 0.0, 1});
  const double drawing = 1080.0 * 20 * 26;
  const auto rowsOf = [](const RowBand& band) { return band.end - band.first; };
  const std::vector<RowBand> bands = bandsFor(uniform, 4, 1080, 0.25 * drawing);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_NEAR(rowsOf(bands[0]), 1080 / 16, 4);
  for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(rowsOf(bands[k]), (1080 - 1080 / 16) / 3, 4);
  EXPECT_EQ(bands.back().end, 1080);
  const std::vector<RowBand> empty = bandsFor(std::vector<DotRecord<Pixel8>>{}, 4, 1080, 1e6);
  for (const RowBand& band : empty) EXPECT_EQ(rowsOf(band), 270);
}
