// Where the frames of a render come from: a still image, a numbered sequence, a video or a
// generated solid layer.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ImageFile.h"
#include "SequencePattern.h"
#include "VideoTags.h"
#include "World.h"

namespace frontend {

// A frame on its way through a render, shared: a still's one picture serves every frame, and
// a reused output every frame it stands for, without a copy.
using Frame = std::shared_ptr<const pfhost::World>;

class FrameSource {
 public:
  virtual ~FrameSource() = default;

  std::int32_t width = 0;
  std::int32_t height = 0;
  pfhost::Depth nativeDepth = pfhost::Depth::Bits8;  // the depth a render takes by default
  double fps = 0.0;                                  // 0 when the source has no rate of its own
  std::vector<int> frames;                           // the frame numbers to render, in order
  std::optional<std::filesystem::path> audio;        // a file whose audio a video output copies
  std::optional<StillMetadata> still;                // an image file's, for a still output
  std::optional<VideoTags> video;                    // a video file's, for a video output
  std::optional<std::filesystem::path> subtitles;    // a file whose subtitles a video copies

  // Sequential sources are read in frame order from one thread; the others from any thread
  // in any order.
  virtual bool sequential() const = 0;
  // The frame at `depth`, read straight into a world. Throws UserError (exit 1) when the
  // frame cannot be read.
  virtual Frame read(int frame, pfhost::Depth depth) = 0;
  // The image file `frame` is read from, for what an output carries of it beyond the render's
  // pixels; nothing for videos and solids.
  virtual std::optional<std::filesystem::path> fileOf(int frame) const {
    static_cast<void>(frame);
    return std::nullopt;
  }
};

// Opens INPUT as the command line gives it. `range` is --frames; a still or solid input
// without it renders the single frame `stillFrame`, a sequence without it every frame found
// on disk, a video every frame. Throws UserError: exit 2 for a malformed input, 1 for one that
// cannot be read.
std::unique_ptr<FrameSource> openFrameSource(const std::string& input,
                                             std::optional<FrameRange> range, int stillFrame);

}  // namespace frontend
