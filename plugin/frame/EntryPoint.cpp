// The plug-in's only exported symbol, and the module's filter object.
#include "PF_EffectAPI.h"
#include "frame/CustomFilter.h"
#include "frame/FilterStorage.h"
#include "params/ParamRegistry.h"
#include "params/ParameterList.h"

// The library's one export; everything else stays hidden.
#define DOTSCREEN_EXPORT __attribute__((visibility("default")))

namespace dotscreen::frame {

namespace {

// The registry is filled once per module, also when code linked beside the entry point has
// already filled it.
void buildRegistryOnce() {
  if (params::ParamRegistry::instance().count() == 0) params::buildParameterList();
}

// Constant-initialised, so it exists before any code of the module runs.
constinit FilterStorage<CustomFilter> theFilter(&buildRegistryOnce);

// When the module is unloaded the descriptors go. The registry is made first, so it is
// destroyed only after this has run.
struct ModuleUnload {
  ModuleUnload() { params::ParamRegistry::instance(); }
  ~ModuleUnload() { params::ParamRegistry::instance().destroyAll(); }
} moduleUnload;

}  // namespace

}  // namespace dotscreen::frame

extern "C" DOTSCREEN_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                                  PF_ParamDef* params[], PF_LayerDef* output,
                                                  void* extra) noexcept {
  return dotscreen::frame::runCommand(dotscreen::frame::theFilter, cmd, in, out, params, output,
                                      extra);
}
