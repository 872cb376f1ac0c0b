// An export: a whole input rendered to one file of a working folder on a thread of its own,
// with progress, cancel, and the file whole or not at all.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FramePipeline.h"
#include "FrameSource.h"

namespace frontend {

struct ExportProgress {
  enum class State { Running, Done, Cancelled, Failed } state = State::Running;
  int framesDone = 0;
  int frameCount = 0;
  double framesPerSecond = 0.0;  // frames written per second since the start
  std::string message;           // Failed: what went wrong
};

// The file `name` names in `folder`, where a user may only choose a plain file name: refused
// with UserError (exit 2) when it is empty, holds a path separator, "..", or a control
// character, is a numbered sequence, or does not end in a type that can be written (an image
// for one frame, a video for several).
std::filesystem::path exportTarget(const std::filesystem::path& folder, const std::string& name,
                                   int frameCount);

// Protocol: construct (which checks the target and opens the output, throwing UserError, and
// then starts the thread); the observer hears every frame written and the end, on the export's
// thread; cancel() stops taking frames, lets the ones in flight settle and leaves no file. An
// export that fails leaves no file either; an earlier file of that name stays as it was.
class ExportJob {
 public:
  using Observer = std::function<void(const ExportProgress&)>;

  struct Setup {
    std::unique_ptr<FrameSource> source;
    std::filesystem::path target;  // from exportTarget
    pfhost::Depth depth = pfhost::Depth::Bits8;
    double fps = 30.0;
    int jobs = 1;
    RenderFunction render;
    // Set by cancel(); a render function may watch it to stop a frame in flight.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  };

  ExportJob(Setup setup, Observer observer);
  ~ExportJob();  // cancels a running export and waits for it
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  void cancel() { setup_.stop->store(true); }
  ExportProgress progress() const;
  // Waits for the end and says how it ended.
  ExportProgress wait();

  const std::filesystem::path& target() const { return setup_.target; }

 private:
  void run(std::unique_ptr<FrameSink> sink);
  void report(const ExportProgress& progress);

  Setup setup_;
  Observer observer_;
  std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  ExportProgress progress_;
  std::thread thread_;
};

}  // namespace frontend
