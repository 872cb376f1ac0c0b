// One frei0r instance: one instance of the effect on frames of one size, its parameters as the
// host set them, and its renders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FrameClock.h"
#include "LoadedEffect.h"

namespace f0r {

// Protocol: the host sets parameters, then calls update() once a frame. The effect instance is
// made again before the next update when a parameter changed: the preset (or project) first,
// then every other parameter that differs from its default; a preset's background lies under
// every frame, as in the command's outputs. A fault (a preset that cannot be
// read, a value out of range, an effect error) passes the frame through unchanged and is told
// once on stderr per instance and cause; it lasts until a parameter changes.
class PluginInstance {
 public:
  PluginInstance(std::shared_ptr<const LoadedEffect> effect, int width, int height);
  ~PluginInstance();

  // Values in the host's record of the parameter's type; an index outside the list is ignored.
  void setParam(int index, const void* value);
  void getParam(int index, void* value) const;

  void update(double time, TimeUnit unit, const std::uint32_t* in, std::uint32_t* out);

 private:
  void rebuild();
  void render(int frame, const std::uint32_t* in, std::uint32_t* out);
  void passThrough(const std::uint32_t* in, std::uint32_t* out) const;
  void report(const std::string& message);

  std::shared_ptr<const LoadedEffect> effect;
  int width;
  int height;
  std::vector<HostValue> values;
  std::vector<HostValue> defaults;
  bool stale = true;
  bool faulted = false;
  double frameRate = PluginParamList::kDefaultFrameRate;
  std::optional<PF_Pixel> paper;  // a preset's background, under every frame
  std::unique_ptr<pfhost::EffectInstance> instance;
  pfhost::World input;
  std::set<std::string> reported;
  FrameClock clock;
};

}  // namespace f0r
