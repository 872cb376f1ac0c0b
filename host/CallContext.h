// The host's record of one call into the effect: what its effect_ref stands for.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ParamTrack.h"
#include "World.h"
#include "WorldPool.h"

namespace pfhost {
class CallContext;
}

// Behind the opaque PF_ProgPtr an effect hands back with every callback.
struct PF_ProgressInfo {
  pfhost::CallContext* context;
};

namespace pfhost {

struct HostState;
class EffectInstance;

// Everything one render reads: a snapshot of the instance's parameters, the layers brought
// to the render's resolution and depth, the output, and the smart-render checkouts.
struct RenderFrame {
  A_long timeStep = 1;
  A_u_long timeScale = 25;
  PF_RationalScale downsampleX{1, 1};
  PF_RationalScale downsampleY{1, 1};
  Depth depth = Depth::Bits8;
  A_long threads = 1;
  std::vector<ParamTrack> params;
  // Per parameter index, null when none; read-only, as a source already at the render's
  // size and depth is shared rather than copied.
  std::vector<std::shared_ptr<const World>> layers;
  std::vector<std::pair<A_long, A_long>> layerSizes;  // full-resolution size per index
  World output;
  std::mutex checkoutMutex;
  std::map<A_long, A_long> checkouts;  // checkout id -> parameter index
};

// One per command (a smart pre-render and its smart render share one). Renders on other
// threads have contexts of their own, so nothing here is shared between them.
class CallContext {
 public:
  CallContext(HostState& host, EffectInstance* instance, RenderFrame* render);
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

  PF_ProgPtr effectRef() noexcept { return &info; }
  static CallContext* from(PF_ProgPtr ref) noexcept { return ref ? ref->context : nullptr; }

  // The parameter at `index` at a host time, as the effect checks it out.
  PF_Err checkoutParam(A_long index, A_long time, A_long step, A_u_long scale, PF_ParamDef& def);
  // The definition at `frame`: points in pixels of the render's resolution, layers as the
  // render's worlds (data null when the parameter has no layer).
  PF_ParamDef paramAt(A_long index, double frame) const;
  std::size_t paramCount() const;

  PF_Err progress(A_long current, A_long total);
  bool cancelled() const noexcept { return cancel.load(); }

  HostState& host;
  EffectInstance* instance;                       // null for global and parameter setup
  RenderFrame* render;                            // null outside renders
  std::vector<PF_ParamDef>* recording = nullptr;  // set during parameter setup
  std::vector<PF_ParamDef>* uiDefs = nullptr;     // the params array of an interface command
  A_long timeStep = 1;  // the command's own frame duration, for reading checkout times
  A_u_long timeScale = 25;
  WorldPool worlds;

 private:
  PF_ProgressInfo info;
  std::atomic<A_long> progressCalls{0};
  std::atomic<bool> cancel{false};
};

}  // namespace pfhost
