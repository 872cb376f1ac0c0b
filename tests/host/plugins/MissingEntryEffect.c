/* A property list naming an entry point the library does not export. */
#include "PiplBytes.h"

PIPL_SECTION static const unsigned char kPipl[] = {PIPL_HEADER(3),
                                                   PIPL_RECORD('k', 'i', 'n', 'd', 4),
                                                   PIPL_CODE('e', 'F', 'K', 'T'),
                                                   PIPL_RECORD('n', 'a', 'm', 'e', 8),
                                                   7,
                                                   'M',
                                                   'i',
                                                   's',
                                                   's',
                                                   'i',
                                                   'n',
                                                   'g',
                                                   PIPL_RECORD('w', 'x', '8', '6', 8),
                                                   'A',
                                                   'b',
                                                   's',
                                                   'e',
                                                   'n',
                                                   't',
                                                   0,
                                                   0};

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  (void)cmd, (void)in, (void)out, (void)params, (void)output, (void)extra;
  return PF_Err_NONE;
}
