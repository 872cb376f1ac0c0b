// Frames weighed against the machine's memory.
#include "FrameMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "UserError.h"

namespace frontend {

namespace {

std::string gib(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1u << 30));
  return text;
}

// The limit of the process's control group, when it has one ("max" means none).
std::uint64_t groupLimit() {
  std::ifstream in("/sys/fs/cgroup/memory.max");
  std::uint64_t limit = 0;
  if (in >> limit && limit > 0) return limit;
  return UINT64_MAX;
}

std::uint64_t processLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

}  // namespace

std::uint64_t usableMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  std::uint64_t usable = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) *
                                                         static_cast<std::uint64_t>(pageSize)
                                                   : UINT64_MAX;
  return std::min({usable, processLimit(RLIMIT_AS), processLimit(RLIMIT_DATA), groupLimit()});
}

std::size_t framesWithin(std::uint64_t budget, std::int32_t width, std::int32_t height,
                         pfhost::Depth depth) {
  const std::uint64_t frame = static_cast<std::uint64_t>(std::max(width, 1)) *
                              static_cast<std::uint64_t>(std::max(height, 1)) *
                              pfhost::pixelSizeOf(depth) * kWorldsPerFrame;
  return static_cast<std::size_t>(std::max<std::uint64_t>(budget / frame, 1));
}

void checkFrameMemory(const std::string& what, std::int32_t width, std::int32_t height,
                      pfhost::Depth depth, int worlds) {
  const std::uint64_t pixelBytes = pfhost::pixelSizeOf(depth);
  const std::uint64_t world =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * pixelBytes;
  const std::uint64_t needed = world * static_cast<std::uint64_t>(worlds);
  const std::uint64_t usable = usableMemory();
  if (needed <= usable) return;
  const int bits = static_cast<int>(depth);
  const std::uint64_t largest = usable / (pixelBytes * static_cast<std::uint64_t>(worlds));
  throw failure("cannot render '" + what + "': a frame of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels at " + std::to_string(bits) + " bits takes " +
                gib(needed) + " to render (" + std::to_string(worlds) + " worlds of " + gib(world) +
                "), more than the " + gib(usable) + " of memory here (accepted: frames up to " +
                std::to_string(largest / 1000000) + " million pixels at " + std::to_string(bits) +
                " bits; give a lower --depth or a "
                "smaller image)");
}

}  // namespace frontend
