// Global setup, parameter setup and the About command.
#include "Host.h"

#include <cstring>

#include "CodePageConverter.h"
#include "HostError.h"
#include "HostState.h"

namespace pfhost {

namespace {

PF_ParamDef inputLayer() {
  PF_ParamDef def{};
  def.param_type = PF_Param_LAYER;
  def.u.ld.dephault = PF_LayerDefault_MYSELF;
  return def;
}

}  // namespace

Host::Host(std::shared_ptr<PluginModule> module, HostOptions options)
    : state(std::make_shared<HostState>(std::move(module), std::move(options))) {
  {
    CallContext context(*state, nullptr, nullptr);
    PF_InData in = state->inData(context);
    PF_OutData out{};
    state->run(PF_Cmd_GLOBAL_SETUP, in, out, nullptr, nullptr, nullptr);
    state->globallySetUp = true;
    state->globalData = out.global_data;
    state->effectVersion = out.my_version;
    state->outFlags = out.out_flags;
    state->outFlags2 = out.out_flags2;
  }
  // Index 0 is the input layer; the effect's own parameters follow in the order added.
  std::vector<PF_ParamDef> recorded{inputLayer()};
  CallContext context(*state, nullptr, nullptr);
  context.recording = &recorded;
  PF_InData in = state->inData(context);
  in.num_params = 1;
  PF_OutData out{};
  out.global_data = state->globalData;
  state->run(PF_Cmd_PARAMS_SETUP, in, out, nullptr, nullptr, nullptr);
  if (out.num_params != static_cast<A_long>(recorded.size()))
    throw HostError("effect '" + state->module->info().name + "': parameter setup reported " +
                    std::to_string(out.num_params) + " parameters but added " +
                    std::to_string(recorded.size()) +
                    " (counting the input layer; num_params must include it)");
  state->params = std::move(recorded);
}

Host::~Host() = default;

const PluginModule& Host::module() const noexcept { return *state->module; }
const std::vector<PF_ParamDef>& Host::params() const noexcept { return state->params; }
A_u_long Host::effectVersion() const noexcept { return state->effectVersion; }
PF_OutFlags Host::outFlags() const noexcept { return state->outFlags; }
PF_OutFlags2 Host::outFlags2() const noexcept { return state->outFlags2; }
const SuiteTable& Host::suites() const noexcept { return state->suites; }

std::unique_ptr<EffectInstance> Host::createInstance(A_long width, A_long height) {
  return std::unique_ptr<EffectInstance>(new EffectInstance(state, width, height, nullptr));
}

std::unique_ptr<EffectInstance> Host::restoreInstance(A_long width, A_long height,
                                                      const std::vector<std::uint8_t>& flat) {
  return std::unique_ptr<EffectInstance>(new EffectInstance(state, width, height, &flat));
}

std::string Host::about() {
  CallContext context(*state, nullptr, nullptr);
  PF_InData in = state->inData(context);
  PF_OutData out{};
  out.global_data = state->globalData;
  state->run(PF_Cmd_ABOUT, in, out, nullptr, nullptr, nullptr);
  return effectTextToUtf8(out.return_msg, sizeof out.return_msg);
}

}  // namespace pfhost
