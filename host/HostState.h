// What a host and all its instances share: the module, options, suites and parameter list.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "CallContext.h"
#include "HostOptions.h"
#include "PF_EffectAPI.h"
#include "PluginModule.h"
#include "SuiteTable.h"

namespace pfhost {

// Kept alive by the Host and by every instance, so an instance may outlive its Host object;
// the effect's global setdown runs when the last of them goes.
struct HostState {
  HostState(std::shared_ptr<PluginModule> plugin, HostOptions hostOptions);
  ~HostState();
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;

  // in_data as every command gets it; instances and renders fill in their own fields.
  PF_InData inData(CallContext& context);

  // Calls the entry point (one call at a time for an effect that is not thread-safe) and
  // throws CommandError for a non-zero result, with the effect's return_msg.
  void run(PF_Cmd command, PF_InData& in, PF_OutData& out, PF_ParamDef** params,
           PF_LayerDef* output, void* extra);

  std::shared_ptr<PluginModule> module;
  HostOptions options;
  SuiteTable suites;
  PF_UtilCallbacks utils;
  PF_Handle globalData = nullptr;
  std::vector<PF_ParamDef> params;
  A_u_long effectVersion = 0;
  PF_OutFlags outFlags = 0;
  PF_OutFlags2 outFlags2 = 0;
  bool globallySetUp = false;  // global setdown only follows a global setup that succeeded

 private:
  std::mutex serial;
};

}  // namespace pfhost
