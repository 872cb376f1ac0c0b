// Exports: the names a user may give, progress frame by frame, and a cancelled or failed export
// leaving no file while an earlier one stays.
#include "ExportJob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <vector>

#include "CliRunner.h"
#include "Subprocess.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace {

using frontend::ExportJob;
using frontend::ExportProgress;

TEST(ExportTarget, OnlyPlainNamesOfWritableTypesAreAccepted) {
  const struct {
    const char* name;
    int frames;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"out.mp4", 24, nullptr},
      {"Out Take.MOV", 24, nullptr},
      {"still.png", 1, nullptr},
      {"../out.mp4", 24, "the name holds a path separator"},
      {"..", 1, "the name holds \"..\""},
      {"out..mp4", 24, "the name holds \"..\""},
      {"sub/out.mp4", 24, "the name holds a path separator"},
      {"/tmp/out.mp4", 24, "the name holds a path separator"},
      {"sub\\out.mp4", 24, "the name holds a path separator"},
      {"", 1, "no name given"},
      {"out\n.mp4", 24, "the name holds a control character"},
      {"out.####.png", 24, "an export writes one file, not a numbered sequence"},
      {"out.%04d.png", 24, "an export writes one file, not a numbered sequence"},
      {"out.avi", 24, "that kind of video is read, not written"},
      {"out.txt", 1, "unknown output type '.txt'"},
      {"out", 1, "unknown output type ''"},
      {"out.png", 24, "an image holds one frame and the input has 24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refusal == nullptr) {
      EXPECT_EQ(frontend::exportTarget("/work", c.name, c.frames),
                std::filesystem::path("/work") / c.name);
      continue;
    }
    try {
      frontend::exportTarget("/work", c.name, c.frames);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(e.exitCode, frontend::kExitUsage);
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("cannot export to '") + c.name + "': " + c.refusal),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("(give a file name such as out.mp4"), std::string::npos) << message;
    }
  }
}

class Export : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    for (const char* program : {"ffmpeg", "ffprobe"})
      ASSERT_TRUE(frontend::Subprocess::available(program))
          << program << " is not on PATH: scripts/install-deps.sh installs it";
  }

  // 24 frames of a test pattern at 24 fps with a tone, 160 x 90.
  std::string makeClip() {
    const std::string file = path("clip.mp4");
    makeTestClip(file, "160x90", 24, "1");
    return file;
  }

  ExportJob::Setup setup(const std::string& input, const std::string& name,
                         frontend::RenderFunction render) {
    ExportJob::Setup s;
    s.source = frontend::openFrameSource(input, std::nullopt, 0);
    s.target = frontend::exportTarget(dir, name, static_cast<int>(s.source->frames.size()));
    s.fps = s.source->fps;
    s.jobs = 2;
    s.render = std::move(render);
    return s;
  }

  // Every report the observer heard.
  std::mutex mutex;
  std::vector<ExportProgress> reports;
  ExportJob::Observer observer() {
    return [this](const ExportProgress& p) {
      std::lock_guard lock(mutex);
      reports.push_back(p);
    };
  }
};

frontend::Frame passThrough(const frontend::Frame& input, int) { return input; }

TEST_F(Export, AClipGoesWholeWithItsAudioAndEveryFrameReported) {
  ExportJob job(setup(makeClip(), "out.mp4", passThrough), observer());
  const ExportProgress end = job.wait();
  EXPECT_EQ(end.state, ExportProgress::State::Done) << end.message;
  EXPECT_EQ(end.framesDone, 24);
  EXPECT_GT(end.framesPerSecond, 0.0);
  ASSERT_EQ(reports.size(), 25u);  // one a frame, then the end
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(reports[i].framesDone, i + 1);
    EXPECT_EQ(reports[i].frameCount, 24);
    EXPECT_EQ(reports[i].state, ExportProgress::State::Running);
  }
  const frontend::VideoInfo info = frontend::probeVideo(path("out.mp4"));
  EXPECT_EQ(info.frameCount, 24);
  EXPECT_EQ(info.width, 160);
  EXPECT_TRUE(info.hasAudio);
  EXPECT_TRUE(strayFiles({"clip.mp4", "out.mp4"}).empty());
}

// Cancelled half-way or failing at a frame, the export leaves no file of its own and the one
// there before untouched.
TEST_F(Export, CancelledOrFailedExportsLeaveNoFile) {
  const std::string clip = makeClip();
  std::ofstream(path("out.mp4")) << "earlier";
  std::shared_ptr<std::atomic<bool>> stop;
  {
    ExportJob::Setup s = setup(clip, "out.mp4", [&](const frontend::Frame& input, int frame) {
      if (frame == 12) stop->store(true);  // the user's cancel, arriving mid-way
      return input;
    });
    stop = s.stop;
    ExportJob job(std::move(s), observer());
    const ExportProgress end = job.wait();
    EXPECT_EQ(end.state, ExportProgress::State::Cancelled);
    EXPECT_LT(end.framesDone, 24);
    EXPECT_EQ(reports.back().state, ExportProgress::State::Cancelled);
  }
  {
    ExportJob job(setup(clip, "other.mkv",
                        [](const frontend::Frame& input, int frame) -> frontend::Frame {
                          if (frame == 5) throw frontend::failure("the effect failed at frame 5");
                          return input;
                        }),
                  observer());
    const ExportProgress end = job.wait();
    EXPECT_EQ(end.state, ExportProgress::State::Failed);
    EXPECT_EQ(end.message, "the effect failed at frame 5");
  }
  std::ifstream earlier(path("out.mp4"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
  EXPECT_TRUE(strayFiles({"clip.mp4", "out.mp4"}).empty());
}

// Destroying a running export cancels it and waits: nothing is left running or written.
TEST_F(Export, DestroyedRunningExportsStopAndLeaveNoFile) {
  const std::string clip = makeClip();
  { ExportJob job(setup(clip, "out.webm", passThrough), observer()); }
  const bool whole = std::filesystem::exists(path("out.webm"));
  EXPECT_EQ(whole, !reports.empty() && reports.back().state == ExportProgress::State::Done);
  EXPECT_TRUE(strayFiles({"clip.mp4", "out.webm"}).empty());
}

}  // namespace
