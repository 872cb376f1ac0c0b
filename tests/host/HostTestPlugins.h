// The test plug-ins built beside the host's tests, and a hook that answers HookEffect's
// commands from inside a test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HostError.h"
#include "PluginModule.h"

namespace pfhost::testing {

inline std::string pluginPath(const std::string& name) {
  return std::string(PFHOST_TEST_PLUGIN_DIR) + "/lib" + name + ".so";
}

// Returned by a hook for the commands HookEffect should answer itself.
inline constexpr PF_Err kHookDefault = -1;

using Hook =
    std::function<PF_Err(PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*)>;

// Loads HookEffect and routes its commands to `hook` while this object lives.
class HookedEffect {
 public:
  explicit HookedEffect(Hook function) : hook(std::move(function)) {
    module = PluginModule::load(pluginPath("HookEffect"));
    install = reinterpret_cast<Install>(module->symbol("hookInstall"));
    install(&HookedEffect::trampoline, this);
  }
  ~HookedEffect() { install(nullptr, nullptr); }
  HookedEffect(const HookedEffect&) = delete;
  HookedEffect& operator=(const HookedEffect&) = delete;

  std::shared_ptr<PluginModule> module;

 private:
  using Trampoline = PF_Err (*)(void*, PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef**, PF_LayerDef*,
                                void*);
  using Install = void (*)(Trampoline, void*);

  static PF_Err trampoline(void* self, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                           PF_ParamDef** params, PF_LayerDef* output, void* extra) {
    return static_cast<HookedEffect*>(self)->hook(cmd, in, out, params, output, extra);
  }

  Hook hook;
  Install install;
};

// Acquires a suite through in_data's basic suite (released at scope end).
template <class Suite>
class SuiteRef {
 public:
  SuiteRef(const PF_InData* in, const char* suiteName, A_long suiteVersion)
      : basic(in->pica_basicP), name(suiteName), version(suiteVersion) {
    const void* found = nullptr;
    if (basic->AcquireSuite(basic, name, version, &found) == kSPNoError)
      suite = static_cast<const Suite*>(found);
  }
  ~SuiteRef() {
    if (suite != nullptr) basic->ReleaseSuite(basic, name, version);
  }
  SuiteRef(const SuiteRef&) = delete;
  SuiteRef& operator=(const SuiteRef&) = delete;
  const Suite* operator->() const { return suite; }
  explicit operator bool() const { return suite != nullptr; }

 private:
  const SPBasicSuite* basic;
  const char* name;
  A_long version;
  const Suite* suite = nullptr;
};

// A parameter definition of the given kind and name, for hooks that add parameters.
inline PF_ParamDef paramDef(PF_ParamType type, const char* name, PF_ParamFlags flags = 0) {
  PF_ParamDef def{};
  def.param_type = type;
  def.flags = flags;
  std::snprintf(def.name, sizeof def.name, "%s", name);
  return def;
}

}  // namespace pfhost::testing

// Expects `statement` to throw pfhost::HostError (or a subclass) whose text holds `part`.
#define EXPECT_HOST_ERROR(statement, part)                                        \
  do {                                                                            \
    try {                                                                         \
      statement;                                                                  \
      ADD_FAILURE() << "no HostError from " #statement;                           \
    } catch (const pfhost::HostError& e) {                                        \
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what(); \
    }                                                                             \
  } while (false)
