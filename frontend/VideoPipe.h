// Video files through the ffmpeg and ffprobe programs: raw frames over a pipe, rgba for 8-bit
// work and rgba64le for deeper work. File names are handed over with a "file:" prefix, so
// that no name is ever taken for an option or a protocol.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AtomicFile.h"
#include "SequencePattern.h"
#include "Subprocess.h"
#include "VideoProbe.h"
#include "VideoTags.h"
#include "World.h"

namespace frontend {

// Rationals for a frame rate: 29.97 becomes 30000/1001, 25 becomes 25/1.
std::pair<std::uint32_t, std::uint32_t> frameRateRational(double fps);

// True for the extensions read as video, and for the ones written.
bool isVideoName(const std::filesystem::path& path);
bool isWritableVideoName(const std::filesystem::path& path);
// Whether a video written to `path` keeps transparency: ProRes 4444 and VP9 do (at any size),
// H.264 and HEVC never.
bool videoHoldsAlpha(const std::filesystem::path& path);

// Decodes frames in order; `range` selects frames first..last (0 = the first frame).
class VideoReader {
 public:
  VideoReader(const std::filesystem::path& path, const VideoInfo& info,
              std::optional<FrameRange> range);
  // The next frame at `depth`, or false at the end of the video. The pipe is read a band of
  // rows at a time straight into the frame.
  bool next(pfhost::World& frame, pfhost::Depth depth);

 private:
  std::filesystem::path path_;
  VideoInfo info_;
  std::unique_ptr<Subprocess> ffmpeg_;
};

// Encodes frames in order into a temporary file beside the target, renamed by finish(). The
// codec follows the extension and the depth: .mp4 and .mkv H.264 4:2:0 at 8 bits and HEVC
// Main 10 for deeper frames, .mov ProRes 4444 (keeps alpha, 10 bits), .webm VP9 4:2:0 with
// alpha at 8 bits. The input's colour matrix and range code the frames, and its colour tags,
// field order, timecode and display rotation go on the output. Frames with times of their own
// (tags.frameTimes, seconds from the first) keep them; the others follow at `fps`.
class VideoWriter {
 public:
  // The streams copied from the input, over the part the frames cover.
  struct Streams {
    std::filesystem::path source;
    double startSeconds = 0.0;  // the first frame's time in the source
    double durationSeconds = 0.0;
    bool fromFirstFrame = true;  // the frames begin with the source's first
    // Copied; encoded again (AAC) when the frames begin after the source's first, and as Opus
    // for .webm.
    bool audio = false;
    bool subtitles = false;  // the codecs are the tags' subtitles
  };
  struct Settings {
    double fps = 30.0;
    pfhost::Depth depth = pfhost::Depth::Bits8;
    VideoTags tags = VideoTags::forRgb();
    std::optional<Streams> streams;
    // Told what the output cannot keep as the input had it; nothing is said without it.
    std::function<void(const std::string&)> warn;
  };

  VideoWriter(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
              const Settings& settings);
  // Sends the frame a band of rows at a time.
  void write(const pfhost::World& frame);
  // Throws UserError (exit 1) with ffmpeg's message when encoding failed.
  void finish();

 private:
  [[noreturn]] void fail();

  // A display rotation that the container holds is set on the encoded file by a copy into
  // the target's temporary file; the rotation is only taken when streams are copied.
  void remuxRotated();

  std::filesystem::path path_;
  std::int32_t width_;
  std::int32_t height_;
  bool deep_;
  Settings settings_;
  AtomicFile file_;
  std::optional<AtomicFile> encoded_;  // the encoder's output when a copy follows
  std::size_t written_ = 0;            // frames sent so far
  std::unique_ptr<Subprocess> ffmpeg_;
};

}  // namespace frontend
