/* An effect whose every render fails with a message of its own: the front ends' tests check
   that the code and the text reach the user. */
#include <stdio.h>

#include "PiplBytes.h"

#define FAILING_VERSION PF_VERSION(1, 0, 0, PF_Stage_RELEASE, 1)
#define FAILING_FLAGS (PF_OutFlag_DEEP_COLOR_AWARE)
#define FAILING_FLAGS2 \
  (PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE | PF_OutFlag2_I_AM_THREADSAFE)

PIPL_SECTION static const unsigned char kPipl[] = {PIPL_HEADER(6),
                                                   PIPL_RECORD('k', 'i', 'n', 'd', 4),
                                                   PIPL_CODE('e', 'F', 'K', 'T'),
                                                   PIPL_RECORD('n', 'a', 'm', 'e', 8),
                                                   7,
                                                   'F',
                                                   'a',
                                                   'i',
                                                   'l',
                                                   'i',
                                                   'n',
                                                   'g',
                                                   PIPL_RECORD('w', 'x', '8', '6', 16),
                                                   'E',
                                                   'n',
                                                   't',
                                                   'r',
                                                   'y',
                                                   'P',
                                                   'o',
                                                   'i',
                                                   'n',
                                                   't',
                                                   'F',
                                                   'u',
                                                   'n',
                                                   'c',
                                                   0,
                                                   0,
                                                   PIPL_RECORD('e', 'V', 'E', 'R', 4),
                                                   PIPL_U32(FAILING_VERSION),
                                                   PIPL_RECORD('e', 'G', 'L', 'O', 4),
                                                   PIPL_U32(FAILING_FLAGS),
                                                   PIPL_RECORD('e', 'G', 'L', '2', 4),
                                                   PIPL_U32(FAILING_FLAGS2)};

static PF_Err fail(PF_OutData* out) {
  snprintf(out->return_msg, sizeof out->return_msg, "the test effect refuses to render");
  return PF_Err_INTERNAL_STRUCT_DAMAGED;
}

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  (void)in, (void)params, (void)output, (void)extra;
  switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP:
      out->my_version = FAILING_VERSION;
      out->out_flags = FAILING_FLAGS;
      out->out_flags2 = FAILING_FLAGS2;
      return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP: out->num_params = 1; return PF_Err_NONE;
    case PF_Cmd_RENDER:
    case PF_Cmd_SMART_PRE_RENDER: return fail(out);
    default: return PF_Err_NONE;
  }
}
