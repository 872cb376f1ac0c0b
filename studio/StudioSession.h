// One studio session: the effect loaded into the host, one instance on the input's layer, the
// input's frames, and the previews rendered from them.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "FrameSource.h"
#include "JsonDocument.h"
#include "LayerFeed.h"
#include "PageDialog.h"
#include "PreviewGate.h"
#include "UploadCheck.h"

namespace studio {

// What a preview shows: the effect's output, the input as it is (the "before" of a split), or
// the dot layer alone (the output with the background cleared, for a checkerboard under it).
enum class PreviewView { Result, Source, Dots };

struct PreviewRequest {
  int frame = 0;
  bool draft = false;  // the host's downsampling, for a control being dragged
  PreviewView view = PreviewView::Result;
};

// A preview as 8-bit straight RGBA rows, top row first.
struct PreviewImage {
  int width = 0;
  int height = 0;
  int downsample = 1;
  double renderMs = 0.0;
  std::vector<std::uint8_t> rgba;
};

// Values and layers change through the methods below, from any request thread; previews run
// one at a time through a PreviewGate.
class StudioSession {
 public:
  // Opens INPUT as 'dotscreen render' does (a still, a sequence, a video or solid:WxH) and makes
  // the instance on it. Throws UserError.
  StudioSession(const std::filesystem::path& plugin, const std::string& input);

  const std::filesystem::path& plugin() const { return plugin_; }
  // Where uploaded pictures are kept, and the largest upload taken.
  void setUploads(std::filesystem::path folder, std::size_t maxBytes) {
    uploadFolder_ = std::move(folder);
    maxUploadBytes_ = maxBytes;
  }
  const std::filesystem::path& uploadFolder() const { return uploadFolder_; }
  std::size_t maxUploadBytes() const { return maxUploadBytes_; }
  // The window system the effect's dialogs run through.
  frontend::PageDialog& dialogs() { return *dialogs_; }
  // Runs `work` on the instance with no preview rendering and no other edit under way; it may
  // change values and keyframes (the previews after it show them) or flatten the instance.
  template <class Work>
  auto alone(Work&& work) {
    return gate_.runAlone([&] {
      std::lock_guard hold(edits_);
      return work(instance());
    });
  }
  // The layers the instance shows, as a project saves them; an uploaded picture by its file.
  std::map<A_long, pfhost::LayerAssignment> layerAssignments();
  // The picture given to a layer parameter by file, for an instance restored from a project.
  std::shared_ptr<const pfhost::World> layerPicture(const std::string& path);
  ~StudioSession();

  frontend::EffectSession& effect() { return effect_; }
  pfhost::EffectInstance& instance() { return effect_.instance(); }
  const frontend::ParamTable& table() const { return effect_.table(); }
  const frontend::FrameSource& source() const { return *source_; }
  const frontend::RenderSettings& renderSettings() const { return settings_; }
  const std::string& inputName() const { return inputName_; }

  // The parameters as the effect registered them, with the input's size and frames:
  //   {"input": {...}, "params": [{"index", "name", "type", ...}, ...]}
  frontend::Json describe() const;
  // Each parameter's value in force at `frame` (as the command's value texts) and whether the
  // effect enables it: {"frame": F, "controls": [{"index", "value", "enabled"}, ...]}.
  frontend::Json controlState(int frame);

  // A user's edit of a control at `frame`, in the value text 'dotscreen render --set' takes; the
  // effect sees it as a user edit. Throws UserError (400) naming the range for a bad value.
  void change(int index, const std::string& text, int frame);
  // A layer parameter: none, the input, or a picture of its own.
  void setLayer(int index, pfhost::LayerAssignment::Kind kind,
                std::shared_ptr<const pfhost::World> picture = nullptr, std::string name = "");
  // A layer parameter given a clip (a video file), which moves with the frame rendered;
  // `name` is its file, as a project saves it.
  void setLayerClip(int index, std::shared_ptr<const pfhost::LayerFeed> clip, std::string name);

  // The preview, or nothing when a newer request or an edit superseded it before it was done.
  // Renders run one at a time, the newest request first (PreviewGate); the input view renders
  // nothing and waits for none. Throws UserError.
  std::optional<PreviewImage> preview(const PreviewRequest& request);
  // Stops the render in flight, for a server shutting down.
  void cancelPreviews() { gate_.supersede(); }

  // The input at `frame` (one of source().frames), read once and kept.
  frontend::Frame inputFrame(int frame);

 private:
  const frontend::ParamInfo& settable(int index) const;
  PreviewImage renderPreview(const PreviewRequest& request);

  std::filesystem::path plugin_;
  std::filesystem::path uploadFolder_ = "dotscreen-uploads";
  std::size_t maxUploadBytes_ = frontend::kMaxUploadBytes;
  std::shared_ptr<frontend::PageDialog> dialogs_ = std::make_shared<frontend::PageDialog>();
  PreviewGate gate_;
  frontend::EffectSession effect_;
  std::unique_ptr<frontend::FrameSource> source_;
  std::string inputName_;
  frontend::RenderSettings settings_;
  int clearBackground_ = 0;  // index of "Clear Background", for the dot layer alone

  std::mutex edits_;  // values, layers and the layer names below
  std::map<int, std::string> layerNames_;
  std::map<int, std::shared_ptr<const pfhost::World>> layerPictures_;  // by layer parameter

  std::mutex frames_;  // the frames read so far
  std::map<int, frontend::Frame> frameCache_;
  std::size_t nextSequential_ = 0;  // a sequential source's next frame to read
};

}  // namespace studio
