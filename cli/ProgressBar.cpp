// Progress line drawing.
#include "ProgressBar.h"

#include <unistd.h>

#include <cmath>
#include <string>

namespace cli {

ProgressBar::ProgressBar(int total, bool enabled, std::FILE* out)
    : total_(total), enabled_(enabled), out_(out), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::string ProgressBar::line(int done, int total, double seconds) {
  constexpr int kWidth = 30;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] ";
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

void ProgressBar::update(int done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && done < total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(out_, "\r%s\033[K", line(done, total_, seconds).c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::finish() {
  if (enabled_ && drawn_) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  drawn_ = false;
  enabled_ = false;
}

}  // namespace cli
