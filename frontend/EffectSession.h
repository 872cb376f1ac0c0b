// The effect loaded into libpfhost, one instance on the input's layer, and the renders of
// its frames: where command-line values become host values.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "EffectInstance.h"
#include "Host.h"
#include "ParamSettings.h"
#include "ParamTable.h"
#include "VideoPipe.h"
#include "WindowSystem.h"

namespace frontend {

struct RenderSettings {
  pfhost::Depth depth = pfhost::Depth::Bits8;
  pfhost::RenderPath path = pfhost::RenderPath::Smart;
  PF_Quality quality = PF_Quality_HI;
  A_u_long fpsNum = 30;
  A_u_long fpsDen = 1;
  A_long downsampleX = 1;  // render at 1/N of the layer's size
  A_long downsampleY = 1;
  A_long threads = 1;  // threads the effect may use for one frame
};

// The plug-in to load: `explicitPath` when given, else $DOTSCREEN_PLUGIN, else libdotscreen.so
// in ../lib beside the executable or beside it. Throws UserError (exit 1) when none exists.
std::filesystem::path locatePlugin(const std::optional<std::filesystem::path>& explicitPath);

class EffectSession {
 public:
  // Loads the plug-in and runs its setup. `stop`, when it becomes true, cancels renders in
  // progress through the host's progress callback; `windows` runs the effect's dialogs.
  // Throws UserError (exit 1).
  EffectSession(const std::filesystem::path& plugin, const std::atomic<bool>* stop,
                std::shared_ptr<pfhost::WindowSystem> windows = nullptr);
  ~EffectSession();

  const ParamTable& table() const { return table_; }
  pfhost::Host& host() { return *host_; }

  // Makes the instance on a layer of that size and hands it every value, keyframe and
  // layer of `settings`. Still layers (image files, solid:WxH) are read here, once for every
  // instance that names them; sequences and videos are read frame by frame as renders ask
  // for them, and derived layers (sep:c, luma, ...) are made from each render's input.
  // Throws UserError. With `sequenceData`, the instance is restored from that flat sequence
  // data (a project's).
  void configure(const ParamSettings& settings, std::int32_t width, std::int32_t height,
                 pfhost::Depth depth, const std::vector<std::uint8_t>* sequenceData = nullptr);
  // A new instance made as configure() makes its own, for a front end that keeps several
  // (one per frei0r instance); thread-safe.
  std::unique_ptr<pfhost::EffectInstance> makeInstance(
      const ParamSettings& settings, std::int32_t width, std::int32_t height, pfhost::Depth depth,
      const std::vector<std::uint8_t>* sequenceData = nullptr) const;
  // True once an instance was given a layer that changes with the frame (a sequence or a
  // video): its output then depends on the time.
  bool layersMove() const { return layersMove_; }
  // Called with the effect's progress through a frame (`current` of `total` steps) from the
  // thread rendering it; set before renders start.
  void setFrameProgress(std::function<void(long current, long total)> observer) {
    *frameProgress_ = std::move(observer);
  }
  // The effect's About text (PF_Cmd_ABOUT) in the interface language it reads from the
  // process's command line ("-L JP"), its lines ended by newlines. Throws UserError (exit 1).
  std::string aboutText();

  // The instance configure() made. Throws UserError (exit 1) before.
  pfhost::EffectInstance& instance() const;

  // Renders one frame; thread-safe across frames. Throws UserError (exit 1) with the effect's
  // code and message when the effect fails, and kExitInterrupted when cancelled.
  pfhost::World render(const pfhost::World& input, int frame, const RenderSettings& settings) const;
  // The same with an instance of makeInstance().
  pfhost::World render(pfhost::EffectInstance& instance, const pfhost::World& input, int frame,
                       const RenderSettings& settings) const;

 private:
  std::shared_ptr<pfhost::PluginModule> module_;
  std::unique_ptr<pfhost::Host> host_;
  std::unique_ptr<pfhost::EffectInstance> instance_;
  ParamTable table_;
  // Layers shared by the instances that name them, made under layersMutex_.
  mutable std::mutex layersMutex_;
  mutable std::map<std::pair<std::string, pfhost::Depth>, std::shared_ptr<const pfhost::World>>
      layerFiles_;
  mutable std::map<std::pair<std::string, pfhost::Depth>, std::shared_ptr<const pfhost::LayerFeed>>
      clipLayers_;
  mutable std::atomic<bool> layersMove_{false};
  const std::atomic<bool>* stop_;
  std::shared_ptr<std::function<void(long, long)>> frameProgress_ =
      std::make_shared<std::function<void(long, long)>>();
};

}  // namespace frontend
