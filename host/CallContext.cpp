// Serving parameter checkouts and progress within one call.
#include "CallContext.h"

#include "EffectInstance.h"
#include "HostState.h"

namespace pfhost {

namespace {

// A point in pixels of a downsampled render; 64-bit so a large numerator cannot overflow.
PF_Fixed scaled(PF_Fixed value, const PF_RationalScale& scale) {
  return static_cast<PF_Fixed>(static_cast<std::int64_t>(value) * scale.num /
                               static_cast<std::int64_t>(scale.den));
}

}  // namespace

CallContext::CallContext(HostState& state, EffectInstance* effect, RenderFrame* frame)
    : host(state), instance(effect), render(frame), info{this} {
  if (render != nullptr) {
    timeStep = render->timeStep;
    timeScale = render->timeScale;
  }
}

std::size_t CallContext::paramCount() const {
  if (render != nullptr) return render->params.size();
  if (instance != nullptr) return instance->paramCount();
  return 0;
}

PF_ParamDef CallContext::paramAt(A_long index, double frame) const {
  PF_ParamDef def =
      render != nullptr ? render->params[index].valueAt(frame) : instance->valueAt(index, frame);
  if (def.param_type == PF_Param_POINT && render != nullptr) {
    def.u.td.x_value = scaled(def.u.td.x_value, render->downsampleX);
    def.u.td.y_value = scaled(def.u.td.y_value, render->downsampleY);
  }
  // A layer parameter carries its world, or an empty record (data null) when it has none.
  if (def.param_type == PF_Param_LAYER) {
    const A_long dephault = def.u.ld.dephault;
    def.u.ld = PF_LayerDef{};
    if (render != nullptr && render->layers[index]) def.u.ld = render->layers[index]->effectWorld();
    def.u.ld.dephault = dephault;
  }
  return def;
}

PF_Err CallContext::checkoutParam(A_long index, A_long time, [[maybe_unused]] A_long step,
                                  A_u_long scale, PF_ParamDef& def) {
  if (instance == nullptr) return PF_Err_INVALID_CALLBACK;
  if (index < 0 || static_cast<std::size_t>(index) >= paramCount()) return PF_Err_INVALID_INDEX;
  if (scale == 0) return PF_Err_BAD_CALLBACK_PARAM;
  // Seconds (time / scale) times the command's frames per second.
  const double frame =
      static_cast<double>(time) * timeScale / (static_cast<double>(scale) * timeStep);
  def = paramAt(index, frame);
  return PF_Err_NONE;
}

PF_Err CallContext::progress(A_long current, A_long total) {
  // Once cancelled, a render stays cancelled: every later call reports it too.
  const A_long calls = ++progressCalls;
  const HostOptions& options = host.options;
  if (options.cancelAfterProgressCalls && calls > *options.cancelAfterProgressCalls) cancel = true;
  if (!cancel && options.progress && !options.progress(current, total)) cancel = true;
  return cancel ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

}  // namespace pfhost
