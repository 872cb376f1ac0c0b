/* A property list that announces 12 records and ends inside the third. */
#include "PiplBytes.h"

PIPL_SECTION static const unsigned char kPipl[] = {PIPL_HEADER(12),
                                                   PIPL_RECORD('k', 'i', 'n', 'd', 4),
                                                   PIPL_CODE('e', 'F', 'K', 'T'),
                                                   PIPL_RECORD('n', 'a', 'm', 'e', 8),
                                                   5,
                                                   'S',
                                                   'h',
                                                   'o',
                                                   'r',
                                                   't',
                                                   0,
                                                   0,
                                                   PIPL_RECORD('c', 'a', 't', 'g', 8),
                                                   5,
                                                   'T',
                                                   'e'};

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  (void)cmd, (void)in, (void)out, (void)params, (void)output, (void)extra;
  return PF_Err_NONE;
}
