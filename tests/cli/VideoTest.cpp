// Video in and out through ffmpeg: frame counts, sizes, audio, and decoded frames passed through.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "ImageFile.h"
#include "Subprocess.h"
#include "VideoPipe.h"

namespace {

frontend::VideoWriter::Settings sixteenBits() {
  frontend::VideoWriter::Settings settings;
  settings.fps = 24.0;
  settings.depth = pfhost::Depth::Bits16;
  return settings;
}

class Video : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    if (!frontend::Subprocess::available("ffmpeg") || !frontend::Subprocess::available("ffprobe")) {
      GTEST_FAIL() << "ffmpeg or ffprobe is not installed (scripts/install-deps.sh installs them)";
    }
  }

  // Ten frames of a test pattern at 10 fps with a tone, 64 x 48.
  std::string makeInput() {
    const std::string file = path("in.mp4");
    makeTestClip(file, "64x48", 10, "1");
    return file;
  }
};

TEST_F(Video, ProbeDescribesTheStream) {
  const frontend::VideoInfo info = frontend::probeVideo(makeInput());
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_DOUBLE_EQ(info.fps, 10.0);
  EXPECT_EQ(info.frameCount, 10);
  EXPECT_FALSE(info.deep);
  EXPECT_TRUE(info.hasAudio);
}

TEST_F(Video, VideoInVideoOutKeepsFramesAndAudio) {
  const std::string input = makeInput();
  for (const char* name : {"out.mp4", "out.mov", "out.mkv", "out.webm"}) {
    SCOPED_TRACE(name);
    const CliResult r = runDotscreen({"render", input, "-o", path(name), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const frontend::VideoInfo out = frontend::probeVideo(path(name));
    EXPECT_EQ(out.width, 64);
    EXPECT_EQ(out.height, 48);
    EXPECT_DOUBLE_EQ(out.fps, 10.0);
    EXPECT_TRUE(out.hasAudio);
    EXPECT_EQ(out.frameCount, 10);
    frontend::VideoReader reader(path(name), out, std::nullopt);
    pfhost::World frame;
    int frames = 0;
    while (reader.next(frame, pfhost::Depth::Bits8)) ++frames;
    EXPECT_EQ(frames, 10);
  }
  EXPECT_TRUE(strayFiles({"in.mp4", "out.mp4", "out.mov", "out.mkv", "out.webm"}).empty());
}

TEST_F(Video, FrameRangeToSequencePassesDecodedFramesThrough) {
  const std::string input = makeInput();
  const CliResult r = runDotscreen({"render", input, "--frames", "3-5", "-o", path("f.%03d.png"),
                                    "--set", "Center Position=-5000,-5000", "--set",
                                    "Dot Distance X=10000", "--set", "Dot Distance Y=10000"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const frontend::VideoInfo info = frontend::probeVideo(input);
  frontend::VideoReader reader(input, info, frontend::FrameRange{3, 5});
  for (int frame = 3; frame <= 5; ++frame) {
    SCOPED_TRACE(frame);
    pfhost::World expected;
    ASSERT_TRUE(reader.next(expected, pfhost::Depth::Bits8));
    EXPECT_EQ(frontend::readImageFile(path("f.00" + std::to_string(frame) + ".png")), expected);
  }
  pfhost::World extra;
  EXPECT_FALSE(reader.next(extra, pfhost::Depth::Bits8));
  EXPECT_FALSE(std::filesystem::exists(path("f.002.png")));
  EXPECT_FALSE(std::filesystem::exists(path("f.006.png")));
}

TEST_F(Video, SixteenBitFramesSurviveThePipe) {
  pfhost::World picture(16, 8, pfhost::Depth::Bits16);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      picture.at<PF_Pixel16>(x, y) =
          PF_Pixel16{32768, static_cast<A_u_short>(x * 2048), static_cast<A_u_short>(y * 4096), 77};
    }
  }
  {
    frontend::VideoWriter writer(path("deep.mov"), 16, 8, sixteenBits());
    writer.write(picture);
    writer.write(picture);
    writer.finish();
  }
  const frontend::VideoInfo info = frontend::probeVideo(path("deep.mov"));
  EXPECT_TRUE(info.deep);
  frontend::VideoReader reader(path("deep.mov"), info, std::nullopt);
  pfhost::World frame;
  ASSERT_TRUE(reader.next(frame, pfhost::Depth::Bits16));
  // ProRes is lossy but 10-bit: values come back within a few 10-bit steps.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const PF_Pixel16& p = frame.at<PF_Pixel16>(x, y);
      EXPECT_NEAR(p.red, picture.at<PF_Pixel16>(x, y).red, 600) << x << "," << y;
      EXPECT_NEAR(p.green, picture.at<PF_Pixel16>(x, y).green, 600) << x << "," << y;
      EXPECT_NEAR(p.alpha, 32768, 16);  // 10-bit alpha: 1023 reads back as 32760
    }
  }
}

// Frames go through the pipe a band of rows at a time: every row of a frame several bands
// tall, and of the frame after it, comes back where it was.
TEST_F(Video, FramesTallerThanABandKeepEveryRow) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 1200;  // 512 rows a band at 16 bits: three bands, the last partial
  const auto value = [](int frame, int y) {
    return static_cast<A_u_short>(((y * 53 + frame * 9001) % 1024) * 32);
  };
  std::vector<pfhost::World> pictures;
  for (int frame = 0; frame < 2; ++frame) {
    pfhost::World& picture = pictures.emplace_back(kWidth, kHeight, pfhost::Depth::Bits16);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        picture.at<PF_Pixel16>(x, y) = PF_Pixel16{32768, value(frame, y), 16384, 0};
    }
  }
  {
    frontend::VideoWriter writer(path("tall.mov"), kWidth, kHeight, sixteenBits());
    for (const pfhost::World& picture : pictures) writer.write(picture);
    writer.finish();
  }
  const frontend::VideoInfo info = frontend::probeVideo(path("tall.mov"));
  frontend::VideoReader reader(path("tall.mov"), info, std::nullopt);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    pfhost::World back;
    ASSERT_TRUE(reader.next(back, pfhost::Depth::Bits16));
    int misplaced = 0;
    for (int y = 0; y < kHeight; ++y) {
      const int red = back.at<PF_Pixel16>(kWidth / 2, y).red;
      if (std::abs(red - value(frame, y)) > 600) ++misplaced;
    }
    EXPECT_EQ(misplaced, 0);
  }
  pfhost::World extra;
  EXPECT_FALSE(reader.next(extra, pfhost::Depth::Bits16));
}

}  // namespace

namespace {

TEST(FrameRate, RationalsOfCommonRates) {
  const struct {
    double fps;
    std::uint32_t num, den;
  } cases[] = {{25.0, 25, 1},
               {30.0, 30, 1},
               {29.97, 30000, 1001},
               {23.976, 24000, 1001},
               {59.94, 60000, 1001},
               {12.5, 12500, 1000},
               {29.970029970029970, 30000, 1001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    const auto [num, den] = frontend::frameRateRational(c.fps);
    EXPECT_EQ(num, c.num);
    EXPECT_EQ(den, c.den);
  }
}

}  // namespace
