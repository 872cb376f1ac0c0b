// Sequence and video layers, read as the frames are rendered.
#include "ClipLayer.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "FrameMemory.h"
#include "ImageFile.h"
#include "SequencePattern.h"
#include "UserError.h"
#include "VideoPipe.h"

namespace frontend {

namespace {

using Layer = std::shared_ptr<const pfhost::World>;

// Files read on the render threads, each frame's file on its own.
class SequenceLayer : public pfhost::LayerFeed {
 public:
  SequenceLayer(SequencePattern pattern, std::vector<int> frames, pfhost::Depth depth)
      : pattern_(std::move(pattern)), frames_(std::move(frames)), depth_(depth) {}

  Layer at(A_long frame, const pfhost::World&) const override {
    // The file numbered `frame`, else the last one before it, else the first.
    auto pos = std::upper_bound(frames_.begin(), frames_.end(), frame);
    const int number = pos == frames_.begin() ? frames_.front() : *std::prev(pos);
    ImageFileReader file(pattern_.fileFor(number));
    return std::make_shared<const pfhost::World>(file.read(depth_));
  }

 private:
  SequencePattern pattern_;
  std::vector<int> frames_;  // the numbers on disk, ascending
  pfhost::Depth depth_;
};

// A video decodes forwards only: frames are kept a little while after they were asked for, as
// the renders in flight ask for neighbouring frames out of order, and the decoder starts again
// from a frame when one further back is wanted. As many are kept as an eighth of the memory
// holds, 4 to 64 (framesWithin counts four worlds a frame, so it is given half the memory).
class VideoLayer : public pfhost::LayerFeed {
 public:
  VideoLayer(std::filesystem::path path, VideoInfo info, pfhost::Depth depth)
      : path_(std::move(path)),
        info_(info),
        depth_(depth),
        keep_(std::clamp<std::size_t>(
            framesWithin(usableMemory() / 2, info.width, info.height, depth), 4, 64)) {}

  Layer at(A_long frame, const pfhost::World&) const override {
    std::lock_guard lock(mutex_);
    int f = std::max<A_long>(frame, 0);
    if (info_.frameCount > 0) f = std::min<std::int64_t>(f, info_.frameCount - 1);
    if (end_ >= 0) f = std::min(f, end_);
    if (const auto it = kept_.find(f); it != kept_.end()) return it->second;
    if (!reader_ || f < next_) restart(f);
    while (next_ <= f) {
      auto world = std::make_shared<pfhost::World>();
      if (!reader_->next(*world, depth_)) {
        if (kept_.empty()) {
          // Started past the end of a video shorter than its container said.
          if (next_ == 0) throw failure("cannot read '" + path_.string() + "': it has no frame");
          restart(0);
          continue;
        }
        // The last frame holds.
        end_ = std::prev(kept_.end())->first;
        return std::prev(kept_.end())->second;
      }
      kept_.emplace(next_++, std::move(world));
      while (kept_.size() > keep_) kept_.erase(kept_.begin());
    }
    return kept_.at(f);
  }

 private:
  void restart(int frame) const {
    reader_ = std::make_unique<VideoReader>(path_, info_, FrameRange{frame, kLastFrame});
    next_ = frame;
    kept_.clear();
  }

  static constexpr int kLastFrame = 1 << 30;

  std::filesystem::path path_;
  VideoInfo info_;
  pfhost::Depth depth_;
  std::size_t keep_;
  mutable std::mutex mutex_;
  mutable std::unique_ptr<VideoReader> reader_;
  mutable int next_ = 0;  // the frame the reader gives next
  mutable int end_ = -1;  // the last frame, once the decoder has met the end
  mutable std::map<int, Layer> kept_;
};

}  // namespace

bool isClipName(const std::string& text) {
  // A generated solid's colour is no frame number.
  if (text.starts_with("solid:")) return false;
  return SequencePattern::parse(text).has_value() || isVideoName(text);
}

std::shared_ptr<const pfhost::LayerFeed> openClipLayer(const std::string& text,
                                                       pfhost::Depth depth) {
  if (const auto pattern = SequencePattern::parse(text)) {
    std::vector<int> frames = pattern->existingFrames();
    if (frames.empty()) {
      throw failure("cannot read '" + text +
                    "': no file matches the pattern (check the folder and the number of '#')");
    }
    const std::string name = pattern->fileFor(frames.front());
    const ImageFileReader first(name);
    checkFrameMemory(name, first.width(), first.height(), depth, 1);
    return std::make_shared<SequenceLayer>(*pattern, std::move(frames), depth);
  }
  const VideoInfo info = probeVideo(text);
  checkFrameMemory(text, info.width, info.height, depth, 1);
  return std::make_shared<VideoLayer>(text, info, depth);
}

}  // namespace frontend
