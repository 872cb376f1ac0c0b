// The export thread, and the names an export may write.
#include "ExportJob.h"

#include <exception>
#include <vector>

#include "ImageFile.h"
#include "SequencePattern.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace frontend {

namespace {

constexpr const char* kAccepted =
    "give a file name such as out.mp4, out.mov, out.mkv or out.webm, or out.png, out.tif, "
    "out.exr or out.jpg for a still";

}  // namespace

std::filesystem::path exportTarget(const std::filesystem::path& folder, const std::string& name,
                                   int frameCount) {
  const auto refuse = [&](const std::string& why) -> std::filesystem::path {
    throw usageError("cannot export to '" + name + "': " + why + " (" + kAccepted + ")");
  };
  if (name.empty()) refuse("no name given");
  if (name.find_first_of("/\\") != std::string::npos)
    refuse("the name holds a path separator; exports go into the working folder");
  if (name.find("..") != std::string::npos) refuse("the name holds \"..\"");
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      refuse("the name holds a control character");
  if (SequencePattern::parse(name)) refuse("an export writes one file, not a numbered sequence");
  const std::filesystem::path path = folder / name;
  if (isVideoName(path)) {
    if (!isWritableVideoName(path)) refuse("that kind of video is read, not written");
  } else if (!isWritableImageName(path)) {
    refuse("unknown output type '" + path.extension().string() + "'");
  } else if (frameCount > 1) {
    refuse("an image holds one frame and the input has " + std::to_string(frameCount));
  }
  return path;
}

ExportJob::ExportJob(Setup setup, Observer observer)
    : setup_(std::move(setup)), observer_(std::move(observer)) {
  const FrameSource& source = *setup_.source;
  SinkSettings sink;
  sink.frameCount = static_cast<int>(source.frames.size());
  sink.fps = setup_.fps;
  sink.firstFrame = source.frames.empty() ? 0 : source.frames.front();
  sink.audio = source.audio;
  sink.still = source.still;
  sink.video = source.video;
  sink.subtitles = source.subtitles;
  std::unique_ptr<FrameSink> output = openFrameSink(setup_.target.string(), sink);
  progress_.frameCount = sink.frameCount;
  start_ = std::chrono::steady_clock::now();
  thread_ = std::thread([this, out = std::move(output)]() mutable { run(std::move(out)); });
}

ExportJob::~ExportJob() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

ExportProgress ExportJob::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

ExportProgress ExportJob::wait() {
  if (thread_.joinable()) thread_.join();
  return progress();
}

void ExportJob::report(const ExportProgress& progress) {
  {
    std::lock_guard lock(mutex_);
    progress_ = progress;
  }
  if (observer_) observer_(progress);
}

void ExportJob::run(std::unique_ptr<FrameSink> sink) {
  ExportProgress now = progress();
  ProgressBar bar(now.frameCount, false);
  bar.onUpdate([&](int done) {
    now.framesDone = done;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    now.framesPerSecond = seconds > 0.0 ? done / seconds : 0.0;
    report(now);
  });
  const std::atomic<bool>& stop = *setup_.stop;
  std::vector<FrameTimes> written;
  try {
    runFramePipeline(*setup_.source, *sink, setup_.depth, setup_.jobs, setup_.render, bar, stop,
                     written);
    // A cancel that comes after the last frame is too late to matter: the file is completed.
    if (static_cast<int>(written.size()) < now.frameCount) {
      now.state = ExportProgress::State::Cancelled;
    } else {
      sink->finish();
      now.state = ExportProgress::State::Done;
    }
  } catch (const std::exception& e) {
    now.state = stop.load() ? ExportProgress::State::Cancelled : ExportProgress::State::Failed;
    now.message = e.what();
  }
  // An output never finished removes its temporary file here, before the end is reported.
  sink.reset();
  report(now);
}

}  // namespace frontend
