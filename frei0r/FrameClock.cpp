// Times of frei0r hosts as frames.
#include "FrameClock.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string_view>

namespace f0r {

TimeUnit timeUnitOfCaller(const void* returnAddress) {
  Dl_info info{};
  if (dladdr(returnAddress, &info) == 0 || info.dli_fname == nullptr) return TimeUnit::Seconds;
  const char* slash = std::strrchr(info.dli_fname, '/');
  const std::string_view file = slash != nullptr ? slash + 1 : info.dli_fname;
  return file.starts_with("libavfilter") ? TimeUnit::Milliseconds : TimeUnit::Seconds;
}

int FrameClock::frameAt(double time, TimeUnit unit, double rate) {
  const long counted = updates++;
  const double frames = (unit == TimeUnit::Milliseconds ? time / 1000.0 : time) * rate;
  if (!std::isfinite(frames) || frames < 0.0 || frames > kMaxFrame)
    return static_cast<int>(counted % static_cast<long>(kMaxFrame));
  return static_cast<int>(std::lround(frames));
}

}  // namespace f0r
