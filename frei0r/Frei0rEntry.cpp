// The frei0r entry points: C functions that never throw and never fail loudly, over the
// process's effect and one PluginInstance per frei0r instance.
#include <cstdio>
#include <exception>
#include <string>

#include "Frei0rApi.h"
#include "LoadedEffect.h"
#include "PluginInstance.h"

namespace {

using f0r::EffectRegistry;
using f0r::PluginInstance;

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 5;

void tell(const char* what) noexcept { std::fprintf(stderr, "dotscreen (frei0r): %s\n", what); }

template <class Call>
void guarded(Call&& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    tell(e.what());
  } catch (...) {
    tell("an unknown failure");
  }
}

PluginInstance* instanceOf(f0r_instance_t instance) {
  return static_cast<PluginInstance*>(instance);
}

}  // namespace

extern "C" {

int f0r_init() {
  std::string error;
  bool loaded = false;
  guarded([&] { loaded = EffectRegistry::init(error); });
  if (!loaded && !error.empty()) tell(("cannot start: " + error).c_str());
  return loaded ? 1 : 0;
}

void f0r_deinit() {
  guarded([] { EffectRegistry::deinit(); });
}

void f0r_get_plugin_info(f0r_plugin_info_t* info) {
  if (info == nullptr) return;
  const auto effect = EffectRegistry::current();
  info->name = "dotscreen";
  info->author = "Dotscreen";
  info->plugin_type = F0R_PLUGIN_TYPE_FILTER;
  info->color_model = F0R_COLOR_MODEL_RGBA8888;
  info->frei0r_version = FREI0R_MAJOR_VERSION;
  info->major_version = kMajorVersion;
  info->minor_version = kMinorVersion;
  info->num_params = effect ? effect->params().size() : 0;
  info->explanation =
      "Halftone dots: a grid of shaped dots in rings, effectors, maps and random variation, "
      "the same bits as 'dotscreen render'";
}

void f0r_get_param_info(f0r_param_info_t* info, int index) {
  if (info == nullptr) return;
  const auto effect = EffectRegistry::current();
  const f0r::PluginParam* param = effect ? effect->params().at(index) : nullptr;
  if (param == nullptr) return;
  info->name = param->name().c_str();
  info->type = param->type();
  info->explanation = param->explanation().c_str();
}

f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
  PluginInstance* made = nullptr;
  guarded([&] {
    auto effect = EffectRegistry::current();
    if (!effect) {
      tell("no instance: the effect is not loaded (f0r_init failed)");
      return;
    }
    if (width == 0 || height == 0 || width > pfhost::kMaxLayerSide ||
        height > pfhost::kMaxLayerSide) {
      tell(("no instance for frames of " + std::to_string(width) + "x" + std::to_string(height) +
            " (1 to " + std::to_string(pfhost::kMaxLayerSide) + " pixels a side)")
               .c_str());
      return;
    }
    made = new PluginInstance(std::move(effect), static_cast<int>(width), static_cast<int>(height));
  });
  return made;
}

void f0r_destruct(f0r_instance_t instance) {
  guarded([&] { delete instanceOf(instance); });
}

void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
  if (instance == nullptr) return;
  guarded([&] { instanceOf(instance)->setParam(index, param); });
}

void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
  if (instance == nullptr) return;
  guarded([&] { instanceOf(instance)->getParam(index, param); });
}

void f0r_update(f0r_instance_t instance, double time, const uint32_t* inframe, uint32_t* outframe) {
  if (instance == nullptr) return;
  const f0r::TimeUnit unit = f0r::timeUnitOfCaller(__builtin_return_address(0));
  guarded([&] { instanceOf(instance)->update(time, unit, inframe, outframe); });
}

void f0r_update2(f0r_instance_t instance, double time, const uint32_t* inframe1,
                 const uint32_t* /*inframe2*/, const uint32_t* /*inframe3*/, uint32_t* outframe) {
  if (instance == nullptr) return;
  const f0r::TimeUnit unit = f0r::timeUnitOfCaller(__builtin_return_address(0));
  guarded([&] { instanceOf(instance)->update(time, unit, inframe1, outframe); });
}

}  // extern "C"
