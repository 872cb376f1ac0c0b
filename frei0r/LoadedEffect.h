// The effect as the plug-in loads it once per process: its host, its parameter table and the
// frei0r parameters made from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "EffectSession.h"
#include "PluginParams.h"

namespace f0r {

class LoadedEffect {
 public:
  // The effect the plug-in drives: $DOTSCREEN_PLUGIN when set, else libdotscreen.so beside
  // this library or in the folder above it (the build tree's lib/). Throws UserError saying
  // where it looked.
  static std::filesystem::path locate();

  // Loads the effect and runs its setup. Throws UserError with the reason.
  explicit LoadedEffect(const std::filesystem::path& plugin);

  const frontend::EffectSession& session() const noexcept { return *session_; }
  pfhost::Host& host() const noexcept { return session_->host(); }
  const PluginParamList& params() const noexcept { return params_; }

 private:
  std::unique_ptr<frontend::EffectSession> session_;
  PluginParamList params_;
};

// The process's effect between f0r_init and the matching f0r_deinit: every f0r_init counts,
// and the effect is released at the last f0r_deinit, once no instance holds it any more.
class EffectRegistry {
 public:
  // Loads the effect on the first call. False, with the reason in `error`, when it cannot.
  static bool init(std::string& error);
  static void deinit();
  // The effect loaded by init(), or null.
  static std::shared_ptr<const LoadedEffect> current();
};

}  // namespace f0r
