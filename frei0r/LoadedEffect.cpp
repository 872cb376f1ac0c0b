// Finding, loading and sharing the effect.
#include "LoadedEffect.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <mutex>

#include "UserError.h"

namespace f0r {

namespace {

std::filesystem::path ownFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || info.dli_fname == nullptr)
    return ".";
  return std::filesystem::path(info.dli_fname).parent_path();
}

std::unique_ptr<frontend::EffectSession> startSession(const std::filesystem::path& plugin) {
  return std::make_unique<frontend::EffectSession>(plugin, nullptr);
}

struct Registry {
  std::mutex mutex;
  int inits = 0;
  std::shared_ptr<const LoadedEffect> effect;

  // A host that leaves without f0r_deinit (GStreamer) must not run the effect's setdown when
  // this library is unloaded at exit, after the effect's own library may have been finalised:
  // such an effect is left to the end of the process.
  ~Registry() {
    if (effect) new std::shared_ptr<const LoadedEffect>(std::move(effect));
  }
};

Registry& registry() {
  static Registry state;
  return state;
}

}  // namespace

std::filesystem::path LoadedEffect::locate() {
  std::error_code ec;
  if (const char* env = std::getenv("DOTSCREEN_PLUGIN"); env != nullptr && *env != '\0') {
    if (!std::filesystem::exists(env, ec))
      throw frontend::failure(std::string("cannot find the effect '") + env +
                              "' named by DOTSCREEN_PLUGIN: no such file");
    return env;
  }
  const std::filesystem::path folder = ownFolder();
  for (const auto& candidate : {folder / "libdotscreen.so", folder / "../libdotscreen.so"}) {
    if (std::filesystem::exists(candidate, ec)) return candidate.lexically_normal();
  }
  throw frontend::failure("cannot find the effect libdotscreen.so in '" + folder.string() +
                          "' or the folder above it (install it beside dotscreen.so, or set "
                          "DOTSCREEN_PLUGIN)");
}

LoadedEffect::LoadedEffect(const std::filesystem::path& plugin)
    : session_(startSession(plugin)), params_(session_->table()) {}

bool EffectRegistry::init(std::string& error) {
  Registry& r = registry();
  std::lock_guard guard(r.mutex);
  if (!r.effect) {
    // Every frame makes and frees a few frame-sized worlds. Kept in the process, as the
    // command keeps them, freed memory is reused as it is; handed back, the kernel must map
    // and clear it again for the next frame, which costs more than the frame's drawing at 4K.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    try {
      r.effect = std::make_shared<const LoadedEffect>(LoadedEffect::locate());
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  ++r.inits;
  return true;
}

void EffectRegistry::deinit() {
  Registry& r = registry();
  std::lock_guard guard(r.mutex);
  if (r.inits > 0 && --r.inits == 0) r.effect.reset();
}

std::shared_ptr<const LoadedEffect> EffectRegistry::current() {
  Registry& r = registry();
  std::lock_guard guard(r.mutex);
  return r.effect;
}

}  // namespace f0r
