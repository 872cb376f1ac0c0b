// Host setup, value hand-over and frame renders.
#include "EffectSession.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "ClipLayer.h"
#include "DerivedLayer.h"
#include "FrameMemory.h"
#include "HostError.h"
#include "ImageFile.h"
#include "PluginModule.h"
#include "SolidLayer.h"
#include "UserError.h"

namespace frontend {

namespace {

std::filesystem::path executableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(".") : exe.parent_path();
}

// A still layer: an image file, or a generated solid.
pfhost::World readLayer(const std::string& path, pfhost::Depth depth) {
  if (const auto solid = SolidLayer::parse(path)) return solid->make(depth);
  ImageFileReader file(path);
  checkFrameMemory(path, file.width(), file.height(), depth, 1);
  return file.read(depth);
}

}  // namespace

std::filesystem::path locatePlugin(const std::optional<std::filesystem::path>& explicitPath) {
  std::error_code ec;
  if (explicitPath) {
    if (!std::filesystem::exists(*explicitPath, ec)) {
      throw failure("cannot load plug-in '" + explicitPath->string() + "': no such file");
    }
    return *explicitPath;
  }
  if (const char* env = std::getenv("DOTSCREEN_PLUGIN"); env != nullptr && *env != '\0') {
    if (!std::filesystem::exists(env, ec)) {
      throw failure(std::string("cannot load plug-in '") + env +
                    "' named by DOTSCREEN_PLUGIN: no such file");
    }
    return env;
  }
  const auto folder = executableFolder();
  for (const auto& candidate : {folder / "../lib/libdotscreen.so", folder / "libdotscreen.so"}) {
    if (std::filesystem::exists(candidate, ec)) return candidate.lexically_normal();
  }
  throw failure("cannot find the plug-in libdotscreen.so beside '" + folder.string() +
                "' (give --plugin PATH or set DOTSCREEN_PLUGIN)");
}

EffectSession::EffectSession(const std::filesystem::path& plugin, const std::atomic<bool>* stop,
                             std::shared_ptr<pfhost::WindowSystem> windows)
    : stop_(stop) {
  try {
    module_ = pfhost::PluginModule::load(plugin.string());
    pfhost::HostOptions options;
    options.progress = [stop, observer = frameProgress_](A_long current, A_long total) {
      if (*observer) (*observer)(current, total);
      return stop == nullptr || !stop->load();
    };
    options.windowSystem = std::move(windows);
    host_ = std::make_unique<pfhost::Host>(module_, std::move(options));
    table_ = ParamTable(host_->params());
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect failed to start", e));
  } catch (const pfhost::HostError& e) {
    throw failure(std::string("cannot load plug-in: ") + e.what());
  }
}

EffectSession::~EffectSession() = default;

void EffectSession::configure(const ParamSettings& settings, std::int32_t width,
                              std::int32_t height, pfhost::Depth depth,
                              const std::vector<std::uint8_t>* sequenceData) {
  instance_ = makeInstance(settings, width, height, depth, sequenceData);
}

std::unique_ptr<pfhost::EffectInstance> EffectSession::makeInstance(
    const ParamSettings& settings, std::int32_t width, std::int32_t height, pfhost::Depth depth,
    const std::vector<std::uint8_t>* sequenceData) const {
  try {
    auto instance = sequenceData != nullptr ? host_->restoreInstance(width, height, *sequenceData)
                                            : host_->createInstance(width, height);
    for (const auto& [index, value] : settings.values()) instance->setValue(index, value);
    for (const auto& [index, keys] : settings.keyframes()) {
      for (const Keyframe& k : keys)
        instance->setKeyframe(index, k.frame, k.value, k.interpolation);
    }
    for (const auto& [index, layer] : settings.layers()) {
      switch (layer.kind) {
        case pfhost::LayerAssignment::Kind::Input: instance->useInputLayer(index); break;
        case pfhost::LayerAssignment::Kind::None: instance->setLayer(index, nullptr); break;
        case pfhost::LayerAssignment::Kind::File: {
          // Several layer parameters may name files: the message says which one this was.
          try {
            const std::lock_guard lock(layersMutex_);
            if (const auto derived = DerivedLayer::parse(layer.path)) {
              instance->setLayerFeed(index, std::make_shared<DerivedLayerFeed>(*derived));
            } else if (isClipName(layer.path)) {
              auto& clip = clipLayers_[{layer.path, depth}];
              if (!clip) clip = openClipLayer(layer.path, depth);
              instance->setLayerFeed(index, clip);
              layersMove_ = true;
            } else {
              auto& world = layerFiles_[{layer.path, depth}];
              if (!world) world = std::make_shared<pfhost::World>(readLayer(layer.path, depth));
              instance->setLayer(index, world);
            }
          } catch (const UserError& e) {
            throw UserError(e.exitCode,
                            "'" + settings.table().all()[index].name + "': " + e.what());
          }
          break;
        }
      }
    }
    return instance;
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect refused its instance", e));
  }
}

std::string EffectSession::aboutText() {
  std::string text;
  try {
    text = host_->about();
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect failed to give its About text", e));
  }
  // The effect separates its lines with carriage returns.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
  for (char& c : text)
    if (c == '\r') c = '\n';
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

pfhost::EffectInstance& EffectSession::instance() const {
  if (!instance_) throw failure("no effect instance yet (the session was not configured)");
  return *instance_;
}

pfhost::World EffectSession::render(const pfhost::World& input, int frame,
                                    const RenderSettings& settings) const {
  return render(instance(), input, frame, settings);
}

pfhost::World EffectSession::render(pfhost::EffectInstance& instance, const pfhost::World& input,
                                    int frame, const RenderSettings& settings) const {
  pfhost::RenderRequest request;
  request.frame = frame;
  request.fpsNum = settings.fpsNum;
  request.fpsDen = settings.fpsDen;
  request.downsampleX = PF_RationalScale{1, static_cast<A_u_long>(settings.downsampleX)};
  request.downsampleY = PF_RationalScale{1, static_cast<A_u_long>(settings.downsampleY)};
  request.depth = settings.depth;
  request.path = settings.path;
  request.quality = settings.quality;
  request.threads = settings.threads;
  request.input = &input;
  try {
    return instance.render(request);
  } catch (const pfhost::CommandError& e) {
    if (e.code() == PF_Interrupt_CANCEL && stop_ != nullptr && stop_->load()) {
      throw UserError(kExitInterrupted, "interrupted");
    }
    throw failure(pfhost::describeCommandError(
        "the effect failed to render frame " + std::to_string(frame), e));
  } catch (const pfhost::HostError& e) {
    throw failure("cannot render frame " + std::to_string(frame) + ": " + e.what());
  }
}

}  // namespace frontend
