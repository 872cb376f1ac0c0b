/* The effect interface as a whole, and the entry point every effect exports. */
#ifndef DOTSCREEN_HOSTAPI_PF_EFFECTAPI_H
#define DOTSCREEN_HOSTAPI_PF_EFFECTAPI_H

#include "PF_Blocks.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra);

#define PF_ENTRY_POINT_NAME "EntryPointFunc"

/* The ELF section in which an effect library carries its property list, so that a host can
   read it without running the library's code. */
#define PF_PIPL_SECTION_NAME ".pipl"

#ifdef __cplusplus
}
#endif

#endif
