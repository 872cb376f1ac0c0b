// A host for one loaded effect: global and parameter setup, and the instances it makes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EffectInstance.h"
#include "HostOptions.h"
#include "PluginModule.h"
#include "SuiteTable.h"

namespace pfhost {

struct HostState;

// Construction runs PF_Cmd_GLOBAL_SETUP and PF_Cmd_PARAMS_SETUP and records every parameter
// the effect adds; index 0 is the input layer, added by the host. PF_Cmd_GLOBAL_SETDOWN runs
// when the Host and every instance it made are gone. Several instances may exist at once.
//
//   auto module = pfhost::PluginModule::load("libdotscreen.so");
//   pfhost::Host host(module);
//   auto instance = host.createInstance(1920, 1080);
//   instance->setValue(3, pfhost::ParamValue::slider(40));
//   pfhost::World frame = instance->render({.frame = 12, .input = &source});
class Host {
 public:
  // Throws CommandError when a setup command fails, HostError when the effect's parameter
  // count disagrees with the parameters it added.
  explicit Host(std::shared_ptr<PluginModule> module, HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const PluginModule& module() const noexcept;
  const std::vector<PF_ParamDef>& params() const noexcept;  // as the effect added them
  A_u_long effectVersion() const noexcept;                  // global setup's my_version
  PF_OutFlags outFlags() const noexcept;
  PF_OutFlags2 outFlags2() const noexcept;
  const SuiteTable& suites() const noexcept;

  // A new instance on a layer of width x height pixels (PF_Cmd_SEQUENCE_SETUP).
  std::unique_ptr<EffectInstance> createInstance(A_long width, A_long height);
  // An instance restored from the bytes EffectInstance::flatten gave (PF_Cmd_SEQUENCE_RESETUP).
  std::unique_ptr<EffectInstance> restoreInstance(A_long width, A_long height,
                                                  const std::vector<std::uint8_t>& flat);

  // The effect's About text (PF_Cmd_ABOUT), converted to UTF-8 from the effect's code page.
  std::string about();

 private:
  std::shared_ptr<HostState> state;
};

}  // namespace pfhost
