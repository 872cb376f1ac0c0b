/* A shared library with an entry point but no property list. */
#include "PiplBytes.h"

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  (void)cmd, (void)in, (void)out, (void)params, (void)output, (void)extra;
  return PF_Err_NONE;
}
