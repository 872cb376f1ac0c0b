// Uploads: told apart by content whatever their name, refused when too large, empty, neither
// picture nor clip, or claiming a size the host cannot take, with nothing kept.
#include "UploadCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "Subprocess.h"
#include "UserError.h"

namespace {

class UploadCheck : public ScratchFolder {
 protected:
  std::string bytesOf(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path uploads() {
    std::filesystem::create_directories(path("uploads"));
    return path("uploads");
  }
};

TEST_F(UploadCheck, PicturesAndClipsAreKeptByWhatTheyHold) {
  ASSERT_EQ(runDotscreen({"render", "solid:20x10", "-o", path("in.png"), "-q"}).exitCode, 0);
  ASSERT_TRUE(frontend::Subprocess::available("ffmpeg")) << "ffmpeg is not on PATH";
  frontend::Subprocess ffmpeg(
      {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=32x16:rate=10", "-t",
       "0.5", "-c:v", "libx264", "-pix_fmt", "yuv420p", "file:" + path("in.mp4")},
      frontend::Subprocess::Pipe::None);
  ASSERT_EQ(ffmpeg.wait(), 0) << ffmpeg.errorOutput();

  // A picture named as a clip is still a picture, and a clip without a name still a clip.
  const frontend::UploadedMedia picture =
      frontend::checkUpload(bytesOf("in.png"), "holiday.mp4", uploads(), "layer-1");
  EXPECT_EQ(picture.kind, frontend::UploadedMedia::Kind::Picture);
  EXPECT_EQ(picture.file, uploads() / "layer-1.png");
  EXPECT_EQ(picture.width, 20);
  EXPECT_EQ(picture.height, 10);
  const frontend::UploadedMedia clip =
      frontend::checkUpload(bytesOf("in.mp4"), "noname", uploads(), "input-2");
  EXPECT_EQ(clip.kind, frontend::UploadedMedia::Kind::Clip);
  EXPECT_EQ(clip.file, uploads() / "input-2.mkv");
  EXPECT_EQ(clip.width, 32);
  EXPECT_EQ(clip.frameCount, 5);
  EXPECT_TRUE(std::filesystem::exists(picture.file));
  EXPECT_TRUE(std::filesystem::exists(clip.file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(uploads()), {}), 2);
}

TEST_F(UploadCheck, RefusalsSayWhyAndKeepNothing) {
  // A PNG whose header claims 131072 x 131073 pixels, its data cut short: a few bytes that
  // would ask for 64 GiB.
  const char hex[] =
      "89504e470d0a1a0a0000000d49484452000200000002000110060000000e59ea16000000164944415489504e78"
      "9c470d600a";
  std::string huge;
  for (std::size_t i = 0; i + 1 < sizeof hex; i += 2)
    huge += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  const struct {
    const char* what;
    std::string bytes;
    std::size_t limit;
    const char* message;
  } cases[] = {
      {"too large", std::string(2048, 'x'), 1024,
       "'up.bin' is 0.0 MB, more than the studio takes (uploads up to 0.0 MB)"},
      {"empty", "", 1024, "'up.bin' is empty (give a picture"},
      {"text", "just some words, not a picture\n", 1 << 20,
       "'up.bin' is neither a picture nor a clip (give a picture (PNG, JPEG"},
      {"absurd size", huge, 1 << 20,
       "'up.bin': the file claims 131072 x 131073 pixels (accepted: 1 to 32767 pixels a side)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      frontend::checkUpload(c.bytes, "up.bin", uploads(), "layer-1", c.limit);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(uploads()), {}), 0);
  }
}

}  // namespace
