// The framework class that receives every host command: one virtual slot per handler.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::frame {

struct RenderContext;

// The plug-in's one filter object lives in static storage (see FilterStorage). Its slots
// keep the order of the handler table; the defaults answer what every effect answers and
// delegate the rest to the concept that owns the command.
class BaseFilter {
 public:
  BaseFilter();
  virtual ~BaseFilter();

  virtual PF_Err dispatch(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra);
  virtual PF_Err about(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output);
  virtual PF_Err globalSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                             PF_LayerDef* output);
  virtual PF_Err globalSetdown(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                               PF_LayerDef* output);
  virtual PF_Err paramsSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                             PF_LayerDef* output);
  virtual PF_Err userChangedParam(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra);
  virtual PF_Err updateParamsUI(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                PF_LayerDef* output);
  virtual PF_Err render(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output);
  virtual PF_Err smartPreRender(PF_InData* in, PF_OutData* out, void* extra);
  virtual PF_Err smartRender(PF_InData* in, PF_OutData* out, void* extra);
  virtual PF_Err sequenceSetup(PF_InData* in, PF_OutData* out);
  virtual PF_Err sequenceSetdown(PF_InData* in, PF_OutData* out);
  virtual PF_Err sequenceFlatten(PF_InData* in, PF_OutData* out);
  virtual PF_Err sequenceResetup(PF_InData* in, PF_OutData* out);
  virtual PF_Err queryDynamicFlags(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                   PF_LayerDef* output);
  virtual PF_Err event(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                       void* extra);
  virtual PF_Err arbitraryCallback(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                   PF_LayerDef* output, void* extra);
  virtual PF_Err prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                                   RenderContext& ctx);
  virtual PF_Err smartRenderSetup(PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra,
                                  RenderContext& ctx);
  virtual PF_Err sequenceResetupFresh(PF_InData* in, PF_OutData* out);
  virtual PF_Err firstCall(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                           PF_LayerDef* output);
  virtual PF_Err renderFrame(RenderContext& ctx);
};

}  // namespace dotscreen::frame
