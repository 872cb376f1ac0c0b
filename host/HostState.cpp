// Global setup and setdown, and the one place the entry point is called.
#include "HostState.h"

#include "CodePageConverter.h"
#include "HostCallbacks.h"
#include "HostError.h"
#include "WindowSystem.h"

namespace pfhost {

HostState::HostState(std::shared_ptr<PluginModule> plugin, HostOptions hostOptions)
    : module(std::move(plugin)),
      options(std::move(hostOptions)),
      suites(options),
      utils(HostCallbacks::kUtils) {}

HostState::~HostState() {
  if (!globallySetUp) return;
  CallContext context(*this, nullptr, nullptr);
  PF_InData in = inData(context);
  PF_OutData out{};
  out.global_data = globalData;
  try {
    run(PF_Cmd_GLOBAL_SETDOWN, in, out, nullptr, nullptr, nullptr);
  } catch (const HostError&) {
    // Nothing is left to tell: the host is going away either way.
  }
}

PF_InData HostState::inData(CallContext& context) {
  PF_InData in{};
  in.inter = HostCallbacks::kInteract;
  in.utils = &utils;
  in.effect_ref = context.effectRef();
  in.quality = PF_Quality_HI;
  in.version = options.version;
  in.appl_id = options.applId;
  in.num_params = static_cast<A_long>(params.size());
  in.time_step = in.local_time_step = context.timeStep;
  in.time_scale = context.timeScale;
  in.field = PF_Field_FRAME;
  in.downsample_x = in.downsample_y = in.pixel_aspect_ratio = {1, 1};
  in.global_data = globalData;
  in.pica_basicP = suites.basicSuite();
  return in;
}

void HostState::run(PF_Cmd command, PF_InData& in, PF_OutData& out, PF_ParamDef** list,
                    PF_LayerDef* output, void* extra) {
  std::unique_lock<std::mutex> guard(serial, std::defer_lock);
  if (!(outFlags2 & PF_OutFlag2_I_AM_THREADSAFE)) guard.lock();
  const PF_Err err = module->entryPoint()(command, &in, &out, list, output, extra);
  if (guard.owns_lock()) guard.unlock();
  // What a front end threw inside a dialog or key query comes first: the effect only saw -1.
  // Renders never reach the window system, so one on another thread cannot take it.
  const bool render = command == PF_Cmd_RENDER || command == PF_Cmd_SMART_PRE_RENDER ||
                      command == PF_Cmd_SMART_RENDER;
  if (options.windowSystem && !render) options.windowSystem->rethrowPending();
  if (err != PF_Err_NONE)
    throw CommandError(commandName(command), err,
                       effectTextToUtf8(out.return_msg, sizeof out.return_msg));
}

}  // namespace pfhost
