// The three kinds of output.
#include "FrameSink.h"

#include <algorithm>

#include <cstdio>
#include <mutex>

#include "AtomicFile.h"
#include "Compression.h"
#include "Flattening.h"
#include "ImageFile.h"
#include "SequencePattern.h"
#include "UserError.h"

namespace frontend {

namespace {

// What a frame becomes on its way into one output: itself, or laid over the background where
// the output cannot keep its transparency (a user who asked for a clear background then gets
// that colour, never the black that dropping alpha would leave).
class Flattener {
 public:
  Flattener(std::string output, const SinkSettings& s)
      : output_(std::move(output)), background_(s.background), all_(s.flattenAll), note_(s.note) {}

  // `holdsAlpha`: whether this output keeps transparency; `storage` holds a flattened copy.
  const pfhost::World& prepare(const pfhost::World& world, bool holdsAlpha,
                               pfhost::World& storage) {
    if (!all_ && holdsAlpha) return world;
    if (!hasTransparency(world)) return world;
    if (!all_ && note_) {
      std::call_once(noted_, [&] {
        char color[8];
        std::snprintf(color, sizeof color, "#%02X%02X%02X", background_.red, background_.green,
                      background_.blue);
        note_("the render has transparency and '" + output_ + "' holds none: laid over " + color +
              " (--background COLOR)");
      });
    }
    storage = flattenedOver(world, background_);
    return storage;
  }

 private:
  std::string output_;
  PF_Pixel background_;
  bool all_;
  std::function<void(const std::string&)> note_;
  std::once_flag noted_;
};

class ImageSink : public FrameSink {
 public:
  ImageSink(std::filesystem::path p, const SinkSettings& s)
      : path(std::move(p)),
        settings(s),
        flattener(path.string(), s),
        holdsAlpha(imageHoldsAlpha(path)) {}
  bool sequential() const override { return false; }
  void write(int frame, const pfhost::World& world) override {
    pfhost::World flat;
    const auto from = settings.carryFrom ? settings.carryFrom(frame) : std::nullopt;
    writeImageFile(path, flattener.prepare(world, holdsAlpha, flat), settings.compression,
                   settings.still ? &*settings.still : nullptr, settings.colorSpace,
                   from ? &*from : nullptr);
  }
  void finish() override {}

 private:
  std::filesystem::path path;
  SinkSettings settings;
  Flattener flattener;
  bool holdsAlpha;
};

// Each frame is its own whole file, so an interrupted run leaves only complete frames.
class SequenceSink : public FrameSink {
 public:
  SequenceSink(const std::string& output, SequencePattern p, const SinkSettings& s)
      : pattern(std::move(p)),
        settings(s),
        flattener(output, s),
        holdsAlpha(imageHoldsAlpha(pattern.fileFor(0))) {}
  bool sequential() const override { return false; }
  bool keepsWholeFrames() const override { return true; }
  void write(int frame, const pfhost::World& world) override {
    pfhost::World flat;
    const auto from = settings.carryFrom ? settings.carryFrom(frame) : std::nullopt;
    writeImageFile(pattern.fileFor(frame), flattener.prepare(world, holdsAlpha, flat),
                   settings.compression, settings.still ? &*settings.still : nullptr,
                   settings.colorSpace, from ? &*from : nullptr);
  }
  void finish() override {}

 private:
  SequencePattern pattern;
  SinkSettings settings;
  Flattener flattener;
  bool holdsAlpha;
};

// The encoder starts with the first frame, whose size is the render's.
class VideoSink : public FrameSink {
 public:
  VideoSink(std::filesystem::path p, const SinkSettings& s)
      : path(std::move(p)), settings(s), flattener(path.string(), s) {}
  bool sequential() const override { return true; }
  void write(int, const pfhost::World& world) override {
    if (!writer) {
      VideoWriter::Settings video;
      video.fps = settings.fps;
      video.depth = world.depth();
      // The output's first frame is the input's frame `firstFrame`, at `offset` after the
      // input's first, for `duration`.
      const std::size_t first = static_cast<std::size_t>(std::max(0, settings.firstFrame));
      const std::size_t count = static_cast<std::size_t>(std::max(0, settings.frameCount));
      double offset = settings.firstFrame / settings.fps;
      double duration = settings.frameCount / settings.fps;
      if (settings.video) {
        video.tags = *settings.video;
        video.tags.timecode = timecodeAfter(video.tags.timecode, settings.firstFrame, settings.fps);
        const std::vector<double>& times = settings.video->frameTimes;
        video.tags.frameTimes.clear();
        if (count > 0 && first + count <= times.size()) {
          for (std::size_t i = first; i < first + count; ++i)
            video.tags.frameTimes.push_back(times[i] - times[first]);
          offset = times[first] - times.front();
          // The last frame lasts until the next, or as long as the one before it.
          const double last = first + count < times.size() ? times[first + count]
                              : count > 1 ? 2 * times[first + count - 1] - times[first + count - 2]
                                          : times[first] + 1.0 / settings.fps;
          duration = last - times[first];
        }
      }
      if (settings.audio || settings.subtitles) {
        VideoWriter::Streams streams;
        streams.source = settings.audio ? *settings.audio : *settings.subtitles;
        streams.startSeconds = (settings.video ? settings.video->start : 0.0) + offset;
        streams.durationSeconds = duration;
        streams.fromFirstFrame = settings.firstFrame == 0;
        streams.audio = settings.audio.has_value();
        streams.subtitles = settings.subtitles.has_value();
        video.streams = streams;
      }
      video.warn = settings.warn;
      writer.emplace(path, world.width(), world.height(), video);
    }
    pfhost::World flat;
    writer->write(flattener.prepare(world, videoHoldsAlpha(path), flat));
  }
  void finish() override {
    if (writer) writer->finish();
  }

 private:
  std::filesystem::path path;
  SinkSettings settings;
  Flattener flattener;
  std::optional<VideoWriter> writer;
};

}  // namespace

std::unique_ptr<FrameSink> openFrameSink(const std::string& output, const SinkSettings& settings) {
  if (output.starts_with("solid:")) {
    throw usageError("cannot write '" + output + "': solid: names an input only");
  }
  if (isVideoName(output)) {
    if (!isWritableVideoName(output)) {
      throw usageError("cannot write '" + output +
                       "': videos are written as .mp4, .mov, .mkv"
                       " or .webm");
    }
    if (!settings.compression.empty()) checkCompression(output, settings.compression);
    AtomicFile::checkFolder(output);
    if (!settings.colorSpace.empty()) {
      throw usageError("cannot write '" + output +
                       "': --colorspace converts still files only (write a sequence such as"
                       " out.####.exr)");
    }
    return std::make_unique<VideoSink>(output, settings);
  }
  if (const auto pattern = SequencePattern::parse(output)) {
    if (!isWritableImageName(pattern->fileFor(0))) {
      throw usageError("cannot write '" + output +
                       "': unknown image extension (use .png, .tif,"
                       " .exr or .jpg after the frame number)");
    }
    if (!settings.compression.empty()) checkCompression(pattern->fileFor(0), settings.compression);
    AtomicFile::checkFolder(pattern->fileFor(settings.firstFrame));
    return std::make_unique<SequenceSink>(output, *pattern, settings);
  }
  if (!isWritableImageName(output)) {
    throw usageError("cannot write '" + output + "': unknown extension '" +
                     std::filesystem::path(output).extension().string() +
                     "' (use .png, .tif, .exr, .jpg, a pattern like out.####.png, or .mp4, .mov,"
                     " .mkv, .webm)");
  }
  if (settings.frameCount > 1) {
    throw usageError("cannot write " + std::to_string(settings.frameCount) + " frames to '" +
                     output +
                     "': it holds one image (give a pattern like out.####.png or a"
                     " video file)");
  }
  if (!settings.compression.empty()) checkCompression(output, settings.compression);
  AtomicFile::checkFolder(output);
  return std::make_unique<ImageSink>(output, settings);
}

}  // namespace frontend
