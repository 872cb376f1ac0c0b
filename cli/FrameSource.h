// Where the frames of a render come from: a still image, a numbered sequence, a video or a
// generated solid layer.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"
#include "SequencePattern.h"

namespace cli {

class FrameSource {
 public:
  virtual ~FrameSource() = default;

  std::int32_t width = 0;
  std::int32_t height = 0;
  Depth nativeDepth = Depth::Eight;            // the depth a render takes by default
  double fps = 0.0;                            // 0 when the source has no rate of its own
  std::vector<int> frames;                     // the frame numbers to render, in order
  std::optional<std::filesystem::path> audio;  // a file whose audio a video output copies

  // Sequential sources are read in frame order from one thread; the others from any thread
  // in any order.
  virtual bool sequential() const = 0;
  // Throws CliError (exit 1) when the frame cannot be read.
  virtual Image read(int frame, Depth depth) = 0;
};

// Opens INPUT as the command line gives it. `range` is --frames; a still or solid input
// without it renders the single frame `stillFrame`, a sequence without it every frame found
// on disk, a video every frame. Throws CliError: exit 2 for a malformed input, 1 for one that
// cannot be read.
std::unique_ptr<FrameSource> openFrameSource(const std::string& input,
                                             std::optional<FrameRange> range, int stillFrame);

}  // namespace cli
