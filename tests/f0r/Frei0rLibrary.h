// The built frei0r plug-in opened as a host opens it, and the effect rendered as the command
// renders it, for comparing the two.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "Frei0rApi.h"
#include "InterleavedRows.h"
#include "ParamSettings.h"

inline std::string frei0rPluginPath() {
  return std::string(DOTSCREEN_BINARY_DIR) + "/lib/frei0r-1/dotscreen.so";
}
inline std::string effectPluginPath() {
  return std::string(DOTSCREEN_BINARY_DIR) + "/lib/libdotscreen.so";
}

// The plug-in's functions, looked up by name in the loaded library.
struct Frei0rLibrary {
  void* handle = nullptr;
  decltype(&::f0r_init) init = nullptr;
  decltype(&::f0r_deinit) deinit = nullptr;
  decltype(&::f0r_get_plugin_info) pluginInfo = nullptr;
  decltype(&::f0r_get_param_info) paramInfo = nullptr;
  decltype(&::f0r_construct) construct = nullptr;
  decltype(&::f0r_destruct) destruct = nullptr;
  decltype(&::f0r_set_param_value) setParam = nullptr;
  decltype(&::f0r_get_param_value) getParam = nullptr;
  decltype(&::f0r_update) update = nullptr;
  decltype(&::f0r_update2) update2 = nullptr;

  Frei0rLibrary() {
    handle = dlopen(frei0rPluginPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      ADD_FAILURE() << "cannot open " << frei0rPluginPath() << ": " << dlerror();
      return;
    }
    bind(init, "f0r_init");
    bind(deinit, "f0r_deinit");
    bind(pluginInfo, "f0r_get_plugin_info");
    bind(paramInfo, "f0r_get_param_info");
    bind(construct, "f0r_construct");
    bind(destruct, "f0r_destruct");
    bind(setParam, "f0r_set_param_value");
    bind(getParam, "f0r_get_param_value");
    bind(update, "f0r_update");
    bind(update2, "f0r_update2");
  }
  ~Frei0rLibrary() {
    if (handle != nullptr) dlclose(handle);
  }
  Frei0rLibrary(const Frei0rLibrary&) = delete;
  Frei0rLibrary& operator=(const Frei0rLibrary&) = delete;

  template <class F>
  void bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (function == nullptr) ADD_FAILURE() << "the plug-in lacks " << name;
  }

  // The index of the parameter of that name, or -1.
  int indexOf(const std::string& name) const {
    f0r_plugin_info_t info{};
    pluginInfo(&info);
    for (int i = 0; i < info.num_params; ++i) {
      f0r_param_info_t p{};
      paramInfo(&p, i);
      if (p.name != nullptr && name == p.name) return i;
    }
    ADD_FAILURE() << "no parameter '" << name << "'";
    return -1;
  }
};

using Rgba = std::vector<std::uint32_t>;

// A frame with colour and alpha varying across it, so dots over it and alpha show.
inline Rgba testFrame(int width, int height, int seed = 0) {
  Rgba frame(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(x * 255 / width),
                                     static_cast<std::uint8_t>(y * 255 / height),
                                     static_cast<std::uint8_t>((x * y + seed * 37) & 255),
                                     static_cast<std::uint8_t>(128 + (x + y) % 128)};
      std::memcpy(&frame[static_cast<std::size_t>(y) * width + x], bytes, 4);
    }
  }
  return frame;
}

// What 'dotscreen render' makes of `frame` at frame `index` and `fps` with the settings that
// `fill` gives: the reference the plug-in's output must equal. Not thread-safe.
template <class Fill>
Rgba referenceRender(frontend::EffectSession& session, const Rgba& frame, int width, int height,
                     int index, double fps, Fill fill) {
  frontend::ParamSettings settings(session.table());
  fill(settings);
  session.configure(settings, width, height, pfhost::Depth::Bits8);
  pfhost::World input(width, height, pfhost::Depth::Bits8);
  pfhost::rowsIntoWorld(reinterpret_cast<const std::uint8_t*>(frame.data()),
                        static_cast<std::size_t>(width) * 4, pfhost::InterleavedLayout{4, 3}, input,
                        0, height, pfhost::ChannelRoute::Direct);
  frontend::RenderSettings render;
  std::tie(render.fpsNum, render.fpsDen) = frontend::frameRateRational(fps);
  const pfhost::World output = session.render(input, index, render);
  Rgba out(frame.size());
  pfhost::rowsFromWorld(output, 0, height, reinterpret_cast<std::uint8_t*>(out.data()),
                        static_cast<std::size_t>(width) * 4, 4);
  return out;
}
