// What ffprobe says of a video file: its size, rate, depth and streams, and what an output
// keeps of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "VideoTags.h"

namespace frontend {

struct VideoInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  double fps = 0.0;
  std::int64_t frameCount = -1;  // -1 when the container does not say
  bool deep = false;             // more than 8 bits per channel
  bool hasAudio = false;
  std::string codec;        // ffprobe's codec_name of the video stream
  bool alphaPlane = false;  // VP9 with its alpha beside the picture (WebM alpha_mode 1)
  VideoTags tags;
};

// Throws UserError (exit 1) for a missing file, a missing ffprobe or a file without video.
VideoInfo probeVideo(const std::filesystem::path& path);

}  // namespace frontend
