// The four kinds of input.
#include "FrameSource.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "ImageFile.h"
#include "SolidLayer.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace frontend {

namespace {

std::vector<int> framesOf(std::optional<FrameRange> range, int single) {
  std::vector<int> frames;
  const FrameRange r = range.value_or(FrameRange{single, single});
  for (int f = r.first; f <= r.last; ++f) frames.push_back(f);
  return frames;
}

// "0-2, 5, 7-9" for sorted frame numbers.
std::string runsOf(const std::vector<int>& frames) {
  std::string text;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + std::to_string(frames[i]) +
            (j > i ? "-" + std::to_string(frames[j]) : "");
    i = j + 1;
  }
  return text;
}

std::string rangeText(const FrameRange& r) {
  return r.first == r.last ? std::to_string(r.first)
                           : std::to_string(r.first) + "-" + std::to_string(r.last);
}

// Refused before any frame is read: a render that stops at its first missing frame leaves
// half an output behind.
void checkSequenceRange(const std::string& input, const FrameRange& range,
                        const std::vector<int>& existing) {
  if (existing.empty()) {
    throw failure("cannot read '" + input +
                  "': no file matches the pattern (check the folder and the number of '#')");
  }
  for (int f = range.first; f <= range.last; ++f) {
    if (!std::binary_search(existing.begin(), existing.end(), f)) {
      throw usageError("--frames " + rangeText(range) + " goes beyond '" + input +
                       "': its frames are " + runsOf(existing) + " (frame " + std::to_string(f) +
                       " is missing)");
    }
  }
}

// One picture for every frame, made once at the depth asked for.
class StillSource : public FrameSource {
 public:
  using Maker = std::function<pfhost::World(pfhost::Depth)>;

  StillSource(std::int32_t w, std::int32_t h, pfhost::Depth native, Maker m) : make(std::move(m)) {
    width = w;
    height = h;
    nativeDepth = native;
  }
  bool sequential() const override { return false; }
  Frame read(int, pfhost::Depth depth) override {
    std::lock_guard lock(mutex);
    if (!picture || picture->depth() != depth)
      picture = std::make_shared<const pfhost::World>(make(depth));
    return picture;
  }
  std::optional<std::filesystem::path> fileOf(int) const override { return file; }

  std::optional<std::filesystem::path> file;  // the image file, when the still is one

 private:
  std::mutex mutex;
  Maker make;
  Frame picture;
};

class SequenceSource : public FrameSource {
 public:
  SequenceSource(SequencePattern p, ImageFileReader first, int firstFrame)
      : pattern(std::move(p)), firstFile(std::move(first)), firstNumber(firstFrame) {
    width = firstFile->width();
    height = firstFile->height();
    nativeDepth = firstFile->depth();
  }
  bool sequential() const override { return false; }
  Frame read(int frame, pfhost::Depth depth) override {
    std::optional<ImageFileReader> file;
    {
      std::lock_guard lock(mutex);
      if (frame == firstNumber && firstFile) {
        file = std::move(firstFile);
        firstFile.reset();
      }
    }
    const std::string name = pattern.fileFor(frame);
    if (!file) file.emplace(name);
    if (file->width() != width || file->height() != height) {
      throw failure("cannot read '" + name + "': it is " + std::to_string(file->width()) + "x" +
                    std::to_string(file->height()) + " but the sequence is " +
                    std::to_string(width) + "x" + std::to_string(height) +
                    " (every frame must have the size of the first)");
    }
    return std::make_shared<const pfhost::World>(file->read(depth));
  }
  std::optional<std::filesystem::path> fileOf(int frame) const override {
    return std::filesystem::path(pattern.fileFor(frame));
  }

 private:
  std::mutex mutex;
  SequencePattern pattern;
  std::optional<ImageFileReader> firstFile;  // opened to learn the size; read by its render
  int firstNumber;
};

class VideoSource : public FrameSource {
 public:
  VideoSource(const std::filesystem::path& path, const VideoInfo& info,
              std::optional<FrameRange> range)
      : reader(path, info, range), file(path) {
    width = info.width;
    height = info.height;
    nativeDepth = info.deep ? pfhost::Depth::Bits16 : pfhost::Depth::Bits8;
    fps = info.fps;
    if (info.hasAudio) audio = path;
    if (!info.tags.subtitles.empty()) subtitles = path;
    video = info.tags;
  }
  bool sequential() const override { return true; }
  Frame read(int frame, pfhost::Depth depth) override {
    auto world = std::make_shared<pfhost::World>();
    std::string reason = "it has no frame " + std::to_string(frame);
    try {
      if (reader.next(*world, depth)) {
        ++delivered;
        return world;
      }
    } catch (const UserError& e) {
      if (delivered == 0) throw;
      reason = e.what();
    }
    if (delivered == 0) throw failure("cannot read '" + file.string() + "': " + reason);
    // Frames came before: the file is cut short or damaged past them.
    throw InputEndedEarly("'" + file.string() + "' ends after " + std::to_string(delivered) +
                              " of " + std::to_string(frames.size()) + " frames (" + reason + ")",
                          delivered);
  }

 private:
  VideoReader reader;
  std::filesystem::path file;
  int delivered = 0;
};

}  // namespace

std::unique_ptr<FrameSource> openFrameSource(const std::string& input,
                                             std::optional<FrameRange> range, int stillFrame) {
  if (const auto solid = SolidLayer::parse(input)) {
    auto source = std::make_unique<StillSource>(
        solid->width, solid->height, pfhost::Depth::Bits8,
        [layer = *solid](pfhost::Depth depth) { return layer.make(depth); });
    source->frames = framesOf(range, stillFrame);
    return source;
  }
  if (const auto pattern = SequencePattern::parse(input)) {
    std::vector<int> frames;
    if (range) {
      checkSequenceRange(input, *range, pattern->existingFrames());
      frames = framesOf(range, 0);
    } else {
      frames = pattern->existingFrames();
      if (frames.empty()) {
        throw failure("cannot read '" + input +
                      "': no file matches the pattern (give --frames A-B"
                      " or check the folder and the number of '#')");
      }
    }
    ImageFileReader first(pattern->fileFor(frames.front()));
    const StillMetadata still = first.metadata();
    auto source = std::make_unique<SequenceSource>(*pattern, std::move(first), frames.front());
    source->still = still;
    source->frames = std::move(frames);
    return source;
  }
  if (isVideoName(input)) {
    const VideoInfo info = probeVideo(input);
    if (range && range->first < 0) {
      throw usageError("bad frame range for video '" + input + "': frames start at 0");
    }
    if (range && info.frameCount > 0 && range->last >= info.frameCount) {
      throw usageError("--frames " + rangeText(*range) + " goes beyond '" + input +
                       "': its frames are " +
                       rangeText(FrameRange{0, static_cast<int>(info.frameCount - 1)}));
    }
    auto source = std::make_unique<VideoSource>(input, info, range);
    if (range) {
      source->frames = framesOf(range, 0);
    } else if (info.frameCount > 0) {
      source->frames = framesOf(FrameRange{0, static_cast<int>(info.frameCount - 1)}, 0);
    } else {
      throw failure("cannot tell how many frames '" + input + "' has (give --frames A-B)");
    }
    return source;
  }
  auto file = std::make_shared<ImageFileReader>(input);
  auto source =
      std::make_unique<StillSource>(file->width(), file->height(), file->depth(),
                                    [file](pfhost::Depth depth) { return file->read(depth); });
  source->frames = framesOf(range, stillFrame);
  source->still = file->metadata();
  source->file = input;
  return source;
}

}  // namespace frontend
