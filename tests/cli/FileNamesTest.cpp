// Sequence patterns, frame ranges and solid layers as the command line gives them.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "SequencePattern.h"
#include "SolidLayer.h"
#include "UserError.h"
#include "support/PixelPrinters.h"

namespace {

TEST(SequencePattern, PlaceholdersExpand) {
  const struct {
    const char* pattern;
    int frame;
    const char* file;
  } cases[] = {
      {"shot.####.png", 7, "shot.0007.png"},
      {"shot.####.png", 12345, "shot.12345.png"},
      {"shot.####.png", -3, "shot.-0003.png"},
      {"shot.%04d.png", 42, "shot.0042.png"},
      {"shot.%d.png", 42, "shot.42.png"},
      {"a#b/shot_#.exr", 5, "a#b/shot_5.exr"},  // a '#' in a folder name is not the placeholder
      {"100%/f.%03d.tif", 9, "100%/f.009.tif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto pattern = frontend::SequencePattern::parse(c.pattern);
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->fileFor(c.frame), c.file);
  }
  for (const char* plain : {"shot.png", "100%.png", "dir#/x.png", "f.%s.png"}) {
    SCOPED_TRACE(plain);
    EXPECT_FALSE(frontend::SequencePattern::parse(plain).has_value());
  }
}

class SequenceFolder : public ScratchFolder {};

TEST_F(SequenceFolder, ExistingFramesAreFoundInOrder) {
  for (const char* name :
       {"s.0010.png", "s.0002.png", "s.0003.png", "s.003.png", "s.0004.tif", "t.0001.png"}) {
    std::ofstream(path(name)) << "x";
  }
  const auto pattern = frontend::SequencePattern::parse(path("s.####.png"));
  EXPECT_EQ(pattern->existingFrames(), (std::vector<int>{2, 3, 10}));
}

TEST(FrameRange, FormsAndRefusals) {
  const struct {
    const char* text;
    int first, last;
  } good[] = {{"1-48", 1, 48}, {"5", 5, 5}, {"-5--1", -5, -1}, {"-2-2", -2, 2}, {"0-0", 0, 0}};
  for (const auto& c : good) {
    SCOPED_TRACE(c.text);
    const frontend::FrameRange r = frontend::parseFrameRange(c.text);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
  for (const char* bad : {"", "9-3", "1-", "a-b", "1-2-3", "1 - 2", "99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(frontend::parseFrameRange(bad), frontend::UserError);
  }
}

TEST(SolidLayer, SizesAndColours) {
  const auto clear = frontend::SolidLayer::parse("solid:40x30");
  ASSERT_TRUE(clear.has_value());
  EXPECT_EQ(clear->width, 40);
  EXPECT_EQ(clear->height, 30);
  EXPECT_EQ(clear->color, (PF_Pixel{0, 0, 0, 0}));
  const auto red = frontend::SolidLayer::parse("solid:2X1:#80ff0010");
  ASSERT_TRUE(red.has_value());
  EXPECT_EQ(red->color, (PF_Pixel{0x80, 0xFF, 0x00, 0x10}));
  // 16-bit layers get the colour as an 8-bit file value maps.
  const pfhost::World deep = red->make(pfhost::Depth::Bits16);
  EXPECT_EQ(deep.at<PF_Pixel16>(1, 0), (PF_Pixel16{16448, 32768, 0, 2056}));
  EXPECT_FALSE(frontend::SolidLayer::parse("shot.png").has_value());
  for (const char* bad : {"solid:", "solid:40", "solid:40x", "solid:0x5", "solid:40x30:#FF0000",
                          "solid:40x30:FF000000", "solid:40x30:#GG000000", "solid:99999x2"}) {
    SCOPED_TRACE(bad);
    try {
      frontend::SolidLayer::parse(bad);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      EXPECT_NE(std::string(e.what()).find("solid:WxH:#AARRGGBB"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
