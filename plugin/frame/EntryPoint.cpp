// The plug-in's only exported symbol.
#include "PF_EffectAPI.h"

// Until the command dispatch exists, every command succeeds and does nothing.
extern "C" __attribute__((visibility("default"))) PF_Err EntryPointFunc(
    PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, void*) noexcept {
  return PF_Err_NONE;
}
