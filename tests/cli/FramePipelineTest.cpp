// The frame pipeline: order, parallelism, bounded memory and failures, with stand-in
// sources, sinks and render functions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "FrameMemory.h"
#include "FramePipeline.h"
#include "UserError.h"

namespace {

using frontend::Frame;
using pfhost::Depth;
using Image = pfhost::World;

// A copy of the frame one brighter in red: the stand-in render.
Frame brighter(const Frame& in) {
  auto out = std::make_shared<Image>(*in);
  ++out->at<PF_Pixel>(0, 0).red;
  return out;
}

// Frames whose single pixel carries the frame number; counts the frames alive at once.
class CountingSource : public frontend::FrameSource {
 public:
  CountingSource(int count, bool isSequential) : seq(isSequential) {
    width = 1;
    height = 1;
    for (int f = 0; f < count; ++f) frames.push_back(f);
  }
  bool sequential() const override { return seq; }
  Frame read(int frame, Depth depth) override {
    if (frame == failAt) throw frontend::failure("cannot read frame " + std::to_string(frame));
    auto image = std::make_shared<Image>(1, 1, depth);
    image->at<PF_Pixel>(0, 0).red = static_cast<A_u_char>(frame);
    return image;
  }
  bool seq;
  int failAt = -1;
};

class RecordingSink : public frontend::FrameSink {
 public:
  explicit RecordingSink(bool isSequential) : seq(isSequential) {}
  bool sequential() const override { return seq; }
  void write(int frame, const Image& image) override {
    std::lock_guard lock(mutex);
    EXPECT_EQ(image.at<PF_Pixel>(0, 0).red, static_cast<A_u_char>(frame + 1));
    written.push_back(frame);
  }
  void finish() override {}
  bool seq;
  std::mutex mutex;
  std::vector<int> written;
};

TEST(FramePipeline, EveryFrameOnceInOrderWhereOrderMatters) {
  for (const bool sequential : {false, true}) {
    for (const int jobs : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "sequential " << sequential << ", jobs " << jobs);
      CountingSource source(40, sequential);
      RecordingSink sink(sequential);
      std::atomic<int> running{0};
      std::atomic<int> mostRunning{0};
      std::atomic<bool> stop{false};
      frontend::ProgressBar progress(40, false);
      std::vector<frontend::FrameTimes> times;
      frontend::runFramePipeline(
          source, sink, Depth::Bits8, jobs,
          [&](const Frame& in, int frame) {
            const int now = ++running;
            for (int seen = mostRunning;
                 now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
            }
            // Later frames finish first, so ordering is really exercised.
            std::this_thread::sleep_for(std::chrono::microseconds(200 * ((40 - frame) % 5)));
            Frame out = brighter(in);
            --running;
            return out;
          },
          progress, stop, times);
      ASSERT_EQ(times.size(), 40u);
      for (int f = 0; f < 40; ++f) EXPECT_EQ(times[static_cast<std::size_t>(f)].frame, f);
      std::vector<int> written = sink.written;
      if (!sequential) std::sort(written.begin(), written.end());
      for (int f = 0; f < 40; ++f) EXPECT_EQ(written[static_cast<std::size_t>(f)], f);
      EXPECT_LE(mostRunning.load(), jobs);
      if (jobs == 4) {
        EXPECT_GT(mostRunning.load(), 1);
      }
    }
  }
}

TEST(FramePipeline, TheMemoryBudgetBoundsTheFramesInFlight) {
  for (const std::size_t memoryFrames : {std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(memoryFrames);
    CountingSource source(30, false);
    RecordingSink sink(true);
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::atomic<bool> stop{false};
    frontend::ProgressBar progress(30, false);
    std::vector<frontend::FrameTimes> times;
    frontend::runFramePipeline(
        source, sink, Depth::Bits8, 8,
        [&](const Frame& in, int) {
          const int now = ++running;
          for (int seen = mostRunning;
               now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          Frame out = brighter(in);
          --running;
          return out;
        },
        progress, stop, times, memoryFrames);
    EXPECT_EQ(times.size(), 30u);
    EXPECT_EQ(sink.written.size(), 30u);
    EXPECT_LE(mostRunning.load(), static_cast<int>(memoryFrames));
  }
}

TEST(FrameMemory, FramesWithinABudgetCountFourWorldsEachAndAtLeastOne) {
  const struct {
    std::uint64_t budget;
    std::int32_t width, height;
    Depth depth;
    std::size_t frames;
  } cases[] = {
      {4ull * 4 * 100 * 10 * 10, 100, 10, Depth::Bits8, 10},
      {4ull * 4 * 100 * 10 * 10 - 1, 100, 10, Depth::Bits8, 9},
      {4ull * 4 * 100 * 10 - 1, 100, 10, Depth::Bits8, 1},
      {4ull * 8 * 100 * 10 * 3, 100, 10, Depth::Bits16, 3},
      {4ull * 16 * 1920 * 1080 * 5 + 7, 1920, 1080, Depth::Bits32, 5},
      {0, 8000, 8000, Depth::Bits32, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    EXPECT_EQ(frontend::framesWithin(c.budget, c.width, c.height, c.depth), c.frames);
  }
}

TEST(FramePipeline, FirstFailureStopsTheRunAndIsRethrown) {
  for (const bool sequential : {false, true}) {
    SCOPED_TRACE(sequential);
    CountingSource source(100, sequential);
    source.failAt = 10;
    RecordingSink sink(sequential);
    std::atomic<bool> stop{false};
    frontend::ProgressBar progress(100, false);
    const auto identity = [](const Frame& in, int) { return brighter(in); };
    std::vector<frontend::FrameTimes> times;
    try {
      frontend::runFramePipeline(source, sink, Depth::Bits8, 3, identity, progress, stop, times);
      ADD_FAILURE() << "no failure";
    } catch (const frontend::UserError& e) {
      EXPECT_STREQ(e.what(), "cannot read frame 10");
    }
    // Frames after the failure and the window behind it are never started.
    EXPECT_LT(sink.written.size(), 20u);
    EXPECT_EQ(std::count(sink.written.begin(), sink.written.end(), 10), 0);
    // Every frame before the failed one is reported; frames already in flight behind it may
    // still have been written whole by the workers.
    EXPECT_EQ(times.size(), 10u);
    EXPECT_GE(sink.written.size(), 10u);
  }
}

TEST(FramePipeline, StopTakesNoNewFrames) {
  CountingSource source(1000, true);
  RecordingSink sink(true);
  std::atomic<bool> stop{false};
  frontend::ProgressBar progress(1000, false);
  std::vector<frontend::FrameTimes> times;
  frontend::runFramePipeline(
      source, sink, Depth::Bits8, 2,
      [&](const Frame& in, int frame) {
        if (frame == 5) stop = true;
        return brighter(in);
      },
      progress, stop, times);
  EXPECT_GE(times.size(), 6u);
  EXPECT_LT(times.size(), 12u);
  EXPECT_EQ(sink.written.size(), times.size());
}

TEST(ProgressBar, LineShowsFramesRateAndTimeLeft) {
  EXPECT_EQ(frontend::ProgressBar::line(30, 120, 10.0),
            "[#######                       ] 30/120  3.0 fps  0:30 left");
  EXPECT_EQ(frontend::ProgressBar::line(120, 120, 10.0),
            "[##############################] 120/120  12.0 fps");
}

TEST(ProgressBar, FrameLineShowsHowFarTheStillHasComeAndTimeLeft) {
  EXPECT_EQ(frontend::ProgressBar::frameLine(0.25, 10.0),
            "[#######                       ] 25% of the frame  0:30 left");
  EXPECT_EQ(frontend::ProgressBar::frameLine(1.0, 10.0),
            "[##############################] 100% of the frame");
  EXPECT_EQ(frontend::ProgressBar::frameLine(0.0, 10.0),
            "[                              ] 0% of the frame");
}

// What a bar writes for a sequence of calls, into a scratch file instead of the terminal.
std::string drawn(int frames, std::chrono::milliseconds stillDelay,
                  const std::function<void(frontend::ProgressBar&)>& calls) {
  std::FILE* file = std::tmpfile();
  {
    frontend::ProgressBar bar(frames, true, file, stillDelay);
    calls(bar);
  }
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

TEST(ProgressBar, AStillShowsItsFrameOnlyOnceItTakesLong) {
  const auto frameThenDone = [](frontend::ProgressBar& bar) {
    bar.updateFrame(25, 100);
    bar.update(1);
  };
  // Quick stills stay silent; a long one shows the frame, then its end, on a closed line.
  EXPECT_EQ(drawn(1, std::chrono::hours(1), frameThenDone), "");
  const std::string shown = drawn(1, std::chrono::milliseconds(0), frameThenDone);
  const std::string first = "\r[#######                       ] 25% of the frame";
  const std::string last = "\r" + frontend::ProgressBar::frameLine(1.0, 0.0) + "\033[K\n";
  EXPECT_TRUE(shown.starts_with(first)) << shown;
  EXPECT_TRUE(shown.ends_with(last)) << shown;
  // A sequence counts frames: the effect's steps inside one are not its progress.
  EXPECT_EQ(drawn(10, std::chrono::milliseconds(0),
                  [](frontend::ProgressBar& bar) { bar.updateFrame(5, 10); }),
            "");
}

}  // namespace
