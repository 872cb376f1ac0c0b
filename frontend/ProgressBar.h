// A one-line progress display on standard error: frames done, frames per second, time left;
// for a still, how far its one frame has come.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace frontend {

// Draws only when enabled (stderr is a terminal and the user did not ask for quiet); at most
// ten redraws a second, and the line is closed by finish(). A still (total 1) draws nothing
// until its frame has taken `stillDelay`, so quick stills stay silent; then it shows the
// effect's own progress through the frame. Safe to call from the render threads.
class ProgressBar {
 public:
  ProgressBar(int total, bool enabled, std::FILE* out = stderr,
              std::chrono::milliseconds stillDelay = std::chrono::milliseconds(500));
  ~ProgressBar();

  void update(int done);
  // Also told every update, drawn or not, outside the bar's lock: for a front end that shows
  // the progress elsewhere.
  void onUpdate(std::function<void(int done)> observer) { observer_ = std::move(observer); }
  // The effect's progress through the frame of a still: `current` of `total` steps.
  void updateFrame(long current, long total);
  void finish();

  // The line as drawn for `done` frames after `seconds`: "[#####     ]  12/120  8.3 fps  0:13
  // left".
  static std::string line(int done, int total, double seconds);
  // The line of a still `fraction` (0..1) through its frame after `seconds`: "[#####     ]
  // 17% of the frame  0:24 left".
  static std::string frameLine(double fraction, double seconds);

  // Whether standard error is a terminal.
  static bool stderrIsTerminal();

 private:
  void draw(const std::string& text);

  std::mutex mutex_;
  int total_;
  bool enabled_;
  std::chrono::milliseconds stillDelay_;
  bool drawn_ = false;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
  std::function<void(int)> observer_;
};

}  // namespace frontend
