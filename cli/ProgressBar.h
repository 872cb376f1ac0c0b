// A one-line progress display on standard error: frames done, frames per second, time left.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace cli {

// Draws only when enabled (stderr is a terminal and the user did not ask for quiet); at most
// ten redraws a second, and the line is closed by finish().
class ProgressBar {
 public:
  ProgressBar(int total, bool enabled, std::FILE* out = stderr);
  ~ProgressBar();

  void update(int done);
  void finish();

  // The line as drawn for `done` frames after `seconds`: "[#####     ]  12/120  8.3 fps  0:13
  // left".
  static std::string line(int done, int total, double seconds);

  // Whether standard error is a terminal.
  static bool stderrIsTerminal();

 private:
  int total_;
  bool enabled_;
  bool drawn_ = false;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace cli
