// Frames streamed from a source through a render function to a sink, several at a time.
#pragma once

#include <cstdint>

#include <atomic>
#include <functional>
#include <vector>

#include "FrameSink.h"
#include "FrameSource.h"
#include "ProgressBar.h"

namespace frontend {

struct FrameTimes {
  int frame = 0;
  double readSeconds = 0.0;
  double renderSeconds = 0.0;
  double writeSeconds = 0.0;
};

using RenderFunction = std::function<Frame(const Frame& input, int frame)>;

// Renders every frame of `source` at `depth` with `jobs` frames in parallel. Reads and writes
// happen on the workers for files, and in order on the calling thread for sequential sources
// and sinks (video pipes). At most 2 x jobs frames, and at most `memoryFrames`, are in flight,
// so memory stays bounded on any length and within what the frames' size allows. Stops at the first
// failure (after the frames in flight settle) and rethrows it; stops taking new frames when `stop`
// becomes true. `written` receives the times of the frames written, in frame order, also when the
// run fails.
void runFramePipeline(FrameSource& source, FrameSink& sink, pfhost::Depth depth, int jobs,
                      const RenderFunction& render, ProgressBar& progress,
                      const std::atomic<bool>& stop, std::vector<FrameTimes>& written,
                      std::size_t memoryFrames = SIZE_MAX);

}  // namespace frontend
