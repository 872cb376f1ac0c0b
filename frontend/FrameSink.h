// Where rendered frames go: one image file, a numbered sequence or a video.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ImageFile.h"
#include "VideoPipe.h"
#include "World.h"

namespace frontend {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Sequential sinks take frames in order from one thread; the others from any thread.
  virtual bool sequential() const = 0;
  // Whether frames written before an interruption remain as finished files.
  virtual bool keepsWholeFrames() const { return false; }
  virtual void write(int frame, const pfhost::World& world) = 0;
  // Completes the output; without it a video or a single file leaves nothing behind.
  virtual void finish() = 0;
};

struct SinkSettings {
  int frameCount = 1;
  double fps = 30.0;
  int firstFrame = 0;
  std::optional<std::filesystem::path> audio;  // copied into a video output
  std::string compression;                     // of still files; empty: the format's default
  std::optional<StillMetadata> still;          // carried into still outputs
  std::string colorSpace;                      // still outputs converted into it; empty: none
  // The image file each frame was read from: OpenEXR outputs carry its further channels and
  // parts unchanged.
  std::function<std::optional<std::filesystem::path>(int frame)> carryFrom;
  // Outputs that hold no transparency get the render laid over `background`; with
  // `flattenAll` every output does (a look printed on paper).
  PF_Pixel background{255, 255, 255, 255};
  bool flattenAll = false;
  // Told once, the first time a render with transparency goes into an output without it.
  std::function<void(const std::string& message)> note;
  std::optional<VideoTags> video;                  // carried into video outputs
  std::optional<std::filesystem::path> subtitles;  // copied into a video output
  // Told what a video output cannot keep of the input; nothing is said without it.
  std::function<void(const std::string&)> warn;
};

// Checks OUTPUT before any work is done. Throws UserError: exit 2 for an unknown extension, a
// single-image output given several frames or a compression the output does not take; exit 1
// for a folder that is missing or cannot be written.
std::unique_ptr<FrameSink> openFrameSink(const std::string& output, const SinkSettings& settings);

}  // namespace frontend
