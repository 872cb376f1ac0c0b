// Timecodes moved on by frames, drop-frame among them, and display rotations in quarter turns.
#include <gtest/gtest.h>

#include "VideoTags.h"

namespace {

TEST(VideoTags, TimecodeAfterFrames) {
  const struct {
    const char* start;
    long long frames;
    double fps;
    const char* expected;
  } cases[] = {
      {"01:02:03:04", 2, 25.0, "01:02:03:06"},
      {"00:00:00:24", 1, 25.0, "00:00:01:00"},
      {"23:59:59:24", 1, 25.0, "00:00:00:00"},            // past midnight the count starts again
      {"00:00:59;29", 1, 30000.0 / 1001, "00:01:00;02"},  // ;00 and ;01 do not exist
      {"00:09:59;29", 1, 30000.0 / 1001, "00:10:00;00"},  // every tenth minute keeps them
      {"00:00:00;00", 17982, 30000.0 / 1001, "00:10:00;00"},
      {"00:00:59;59", 1, 60000.0 / 1001, "00:01:00;04"},
      {"10:00:00:00", 0, 24.0, "10:00:00:00"},
      {"not a timecode", 5, 25.0, "not a timecode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(frontend::timecodeAfter(c.start, c.frames, c.fps), c.expected);
  }
}

TEST(VideoTags, RotationInQuarterTurns) {
  const struct {
    double degrees;
    int expected;
  } cases[] = {{0, 0},      {90, 90},   {-90, 270}, {180, 180},
               {-180, 180}, {270, 270}, {450, 90},  {89.6, 90}};
  for (const auto& c : cases) EXPECT_EQ(frontend::quarterTurns(c.degrees), c.expected) << c.degrees;
}

}  // namespace
