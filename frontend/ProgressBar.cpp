// Progress line drawing.
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace frontend {

ProgressBar::ProgressBar(int total, bool enabled, std::FILE* out,
                         std::chrono::milliseconds stillDelay)
    : total_(total),
      enabled_(enabled),
      stillDelay_(stillDelay),
      out_(out),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

namespace {

constexpr int kWidth = 30;

std::string bar(int filled) {
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] ";
}

}  // namespace

std::string ProgressBar::line(int done, int total, double seconds) {
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::string text = bar(filled);
  char figures[96];
  const double fps = seconds > 0.0 ? done / seconds : 0.0;
  if (fps > 0.0 && done < total) {
    const long left = std::lround((total - done) / fps);
    std::snprintf(figures, sizeof figures, "%d/%d  %.1f fps  %ld:%02ld left", done, total, fps,
                  left / 60, left % 60);
  } else {
    std::snprintf(figures, sizeof figures, "%d/%d  %.1f fps", done, total, fps);
  }
  return text + figures;
}

std::string ProgressBar::frameLine(double fraction, double seconds) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  char figures[64];
  const int percent = static_cast<int>(fraction * 100.0);
  if (fraction > 0.0 && fraction < 1.0) {
    const long left = std::lround(seconds * (1.0 - fraction) / fraction);
    std::snprintf(figures, sizeof figures, "%d%% of the frame  %ld:%02ld left", percent, left / 60,
                  left % 60);
  } else {
    std::snprintf(figures, sizeof figures, "%d%% of the frame", percent);
  }
  return bar(static_cast<int>(fraction * kWidth)) + figures;
}

void ProgressBar::update(int done) {
  if (observer_) observer_(done);
  const std::lock_guard lock(mutex_);
  if (!enabled_) return;
  // A still's line is the frame's own; once the frame is done it only closes a line drawn.
  if (total_ == 1 && !drawn_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && done < total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  draw(total_ == 1 ? frameLine(done, seconds) : line(done, total_, seconds));
}

void ProgressBar::updateFrame(long current, long total) {
  const std::lock_guard lock(mutex_);
  if (!enabled_ || total_ != 1 || total <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < stillDelay_) return;
  if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  draw(frameLine(static_cast<double>(current) / total,
                 std::chrono::duration<double>(now - start_).count()));
}

void ProgressBar::draw(const std::string& text) {
  std::fprintf(out_, "\r%s\033[K", text.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::finish() {
  const std::lock_guard lock(mutex_);
  if (enabled_ && drawn_) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  drawn_ = false;
  enabled_ = false;
}

}  // namespace frontend
