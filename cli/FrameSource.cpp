// The four kinds of input.
#include "FrameSource.h"

#include <system_error>

#include "CliError.h"
#include "ImageFile.h"
#include "SolidLayer.h"
#include "VideoPipe.h"

namespace cli {

namespace {

std::vector<int> framesOf(std::optional<FrameRange> range, int single) {
  std::vector<int> frames;
  const FrameRange r = range.value_or(FrameRange{single, single});
  for (int f = r.first; f <= r.last; ++f) frames.push_back(f);
  return frames;
}

// One picture for every frame, converted once per depth asked for.
class StillSource : public FrameSource {
 public:
  explicit StillSource(Image picture) : image(std::move(picture)) {
    width = image.width();
    height = image.height();
    nativeDepth = image.depth();
  }
  bool sequential() const override { return false; }
  Image read(int, Depth depth) override {
    std::lock_guard lock(mutex);
    if (image.depth() != depth) image = convertDepth(image, depth);
    return image;
  }

 private:
  std::mutex mutex;
  Image image;
};

class SequenceSource : public FrameSource {
 public:
  SequenceSource(SequencePattern p, Image first, int firstFrame)
      : pattern(std::move(p)), firstImage(std::move(first)), firstNumber(firstFrame) {
    width = firstImage.width();
    height = firstImage.height();
    nativeDepth = firstImage.depth();
  }
  bool sequential() const override { return false; }
  Image read(int frame, Depth depth) override {
    Image image;
    {
      std::lock_guard lock(mutex);
      if (frame == firstNumber && firstImage.width() > 0) image = std::move(firstImage);
    }
    const std::string file = pattern.fileFor(frame);
    if (image.width() == 0) image = readImageFile(file);
    if (image.width() != width || image.height() != height) {
      throw failure("cannot read '" + file + "': it is " + std::to_string(image.width()) + "x" +
                    std::to_string(image.height()) + " but the sequence is " +
                    std::to_string(width) + "x" + std::to_string(height) +
                    " (every frame must have the size of the first)");
    }
    return convertDepth(image, depth);
  }

 private:
  std::mutex mutex;
  SequencePattern pattern;
  Image firstImage;  // read at opening to learn the size; handed to its render once
  int firstNumber;
};

class VideoSource : public FrameSource {
 public:
  VideoSource(const std::filesystem::path& path, const VideoInfo& info,
              std::optional<FrameRange> range)
      : reader(path, info, range), file(path) {
    width = info.width;
    height = info.height;
    nativeDepth = info.deep ? Depth::Sixteen : Depth::Eight;
    fps = info.fps;
    if (info.hasAudio) audio = path;
  }
  bool sequential() const override { return true; }
  Image read(int frame, Depth depth) override {
    Image image;
    if (!reader.next(image, depth)) {
      throw failure("cannot read '" + file.string() + "': it has no frame " +
                    std::to_string(frame));
    }
    return image;
  }

 private:
  VideoReader reader;
  std::filesystem::path file;
};

}  // namespace

std::unique_ptr<FrameSource> openFrameSource(const std::string& input,
                                             std::optional<FrameRange> range, int stillFrame) {
  if (const auto solid = SolidLayer::parse(input)) {
    auto source = std::make_unique<StillSource>(solid->make(Depth::Eight));
    source->frames = framesOf(range, stillFrame);
    return source;
  }
  if (const auto pattern = SequencePattern::parse(input)) {
    std::vector<int> frames;
    if (range) {
      frames = framesOf(range, 0);
    } else {
      frames = pattern->existingFrames();
      if (frames.empty()) {
        throw failure("cannot read '" + input +
                      "': no file matches the pattern (give --frames A-B"
                      " or check the folder and the number of '#')");
      }
    }
    Image first = readImageFile(pattern->fileFor(frames.front()));
    auto source = std::make_unique<SequenceSource>(*pattern, std::move(first), frames.front());
    source->frames = std::move(frames);
    return source;
  }
  if (isVideoName(input)) {
    const VideoInfo info = probeVideo(input);
    if (range && range->first < 0) {
      throw usageError("bad frame range for video '" + input + "': frames start at 0");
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
  auto source = std::make_unique<StillSource>(readImageFile(input));
  source->frames = framesOf(range, stillFrame);
  return source;
}

}  // namespace cli
