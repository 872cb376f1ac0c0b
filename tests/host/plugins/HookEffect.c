/* A test effect whose commands are answered by a hook the test installs; commands the hook
   leaves alone (it returns HOOK_DEFAULT) get minimal answers. */
#include "PiplBytes.h"

#define HOOK_DEFAULT (-1)
#define HOOK_VERSION PF_VERSION(1, 2, 3, PF_Stage_RELEASE, 4)
#define HOOK_FLAGS (PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_WIDE_TIME_INPUT)
#define HOOK_FLAGS2 \
  (PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE | PF_OutFlag2_I_AM_THREADSAFE)

PIPL_SECTION static const unsigned char kPipl[] = {PIPL_HEADER(12),
                                                   PIPL_RECORD('k', 'i', 'n', 'd', 4),
                                                   PIPL_CODE('e', 'F', 'K', 'T'),
                                                   PIPL_RECORD('n', 'a', 'm', 'e', 12),
                                                   11,
                                                   'H',
                                                   'o',
                                                   'o',
                                                   'k',
                                                   ' ',
                                                   'E',
                                                   'f',
                                                   'f',
                                                   'e',
                                                   'c',
                                                   't',
                                                   PIPL_RECORD('c', 'a', 't', 'g', 8),
                                                   5,
                                                   'T',
                                                   'e',
                                                   's',
                                                   't',
                                                   's',
                                                   0,
                                                   0,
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
                                                   PIPL_RECORD('e', 'P', 'V', 'R', 4),
                                                   PIPL_U16(2),
                                                   PIPL_U16(0),
                                                   PIPL_RECORD('e', 'S', 'V', 'R', 4),
                                                   PIPL_U16(12),
                                                   PIPL_U16(11),
                                                   PIPL_RECORD('e', 'V', 'E', 'R', 4),
                                                   PIPL_U32(HOOK_VERSION),
                                                   PIPL_RECORD('e', 'I', 'N', 'F', 2),
                                                   PIPL_U16(0),
                                                   0,
                                                   0,
                                                   PIPL_RECORD('e', 'G', 'L', 'O', 4),
                                                   PIPL_U32(HOOK_FLAGS),
                                                   PIPL_RECORD('e', 'G', 'L', '2', 4),
                                                   PIPL_U32(HOOK_FLAGS2),
                                                   PIPL_RECORD('e', 'M', 'N', 'A', 12),
                                                   11,
                                                   'P',
                                                   'F',
                                                   'H',
                                                   'O',
                                                   'S',
                                                   'T',
                                                   ' ',
                                                   'H',
                                                   'O',
                                                   'O',
                                                   'K',
                                                   PIPL_RECORD('a', 'e', 'F', 'L', 4),
                                                   PIPL_U32(0)};

typedef PF_Err (*HookFunc)(void* user, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                           PF_ParamDef* params[], PF_LayerDef* output, void* extra);

static HookFunc theHook;
static void* theUser;

PIPL_EXPORT void hookInstall(HookFunc hook, void* user) {
  theHook = hook;
  theUser = user;
}

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  if (theHook != 0) {
    PF_Err err = theHook(theUser, cmd, in, out, params, output, extra);
    if (err != HOOK_DEFAULT) return err;
  }
  switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP:
      out->my_version = HOOK_VERSION;
      out->out_flags = HOOK_FLAGS;
      out->out_flags2 = HOOK_FLAGS2;
      break;
    case PF_Cmd_PARAMS_SETUP: out->num_params = 1; break;
    default: break;
  }
  return PF_Err_NONE;
}
