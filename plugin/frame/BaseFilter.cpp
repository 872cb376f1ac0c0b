// BaseFilter: the command table and the default handlers.
#include "frame/BaseFilter.h"

#include <clocale>

#include "frame/About.h"
#include "frame/RenderEntry.h"
#include "frame/SequenceCommands.h"
#include "options/OptionsDialogCommand.h"
#include "options/StoredDefaultsFile.h"
#include "params/ParamsUI.h"
#include "resources/PluginIdentity.h"

namespace dotscreen::frame {

// Numbers in the settings file are printed and parsed in the user's own locale.
BaseFilter::BaseFilter() { std::setlocale(LC_ALL, ""); }

BaseFilter::~BaseFilter() = default;

PF_Err BaseFilter::dispatch(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                            PF_LayerDef* output, void* extra) {
  switch (cmd) {
    case PF_Cmd_ABOUT: return about(in, out, params, output);
    case PF_Cmd_GLOBAL_SETUP: return globalSetup(in, out, params, output);
    case PF_Cmd_GLOBAL_SETDOWN: return globalSetdown(in, out, params, output);
    case PF_Cmd_PARAMS_SETUP: return paramsSetup(in, out, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return sequenceSetup(in, out);
    case PF_Cmd_SEQUENCE_RESETUP: return sequenceResetup(in, out);
    case PF_Cmd_SEQUENCE_FLATTEN: return sequenceFlatten(in, out);
    case PF_Cmd_SEQUENCE_SETDOWN: return sequenceSetdown(in, out);
    // The options dialog's outcome is never the command's result.
    case PF_Cmd_DO_DIALOG: options::OptionsDialogCommand::run(in, params); return PF_Err_NONE;
    case PF_Cmd_RENDER: return render(in, out, params, output);
    case PF_Cmd_USER_CHANGED_PARAM: return userChangedParam(in, out, params, output, extra);
    case PF_Cmd_UPDATE_PARAMS_UI: return updateParamsUI(in, out, params, output);
    case PF_Cmd_EVENT: return event(in, out, params, output, extra);
    case PF_Cmd_QUERY_DYNAMIC_FLAGS: return queryDynamicFlags(in, out, params, output);
    case PF_Cmd_ARBITRARY_CALLBACK: return arbitraryCallback(in, out, params, output, extra);
    case PF_Cmd_SMART_PRE_RENDER: return smartPreRender(in, out, extra);
    case PF_Cmd_SMART_RENDER: return smartRender(in, out, extra);
    default: return PF_Err_NONE;
  }
}

PF_Err BaseFilter::about(PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*) {
  return About::show(in, out);
}

PF_Err BaseFilter::globalSetup(PF_InData*, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*) {
  out->my_version = resources::kPluginVersion;
  out->out_flags = resources::kGlobalOutFlags;
  out->out_flags2 = resources::kGlobalOutFlags2;
  return PF_Err_NONE;
}

PF_Err BaseFilter::globalSetdown(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::paramsSetup(PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*) {
  return options::setupParamsWithStoredDefaults(in, out);
}

PF_Err BaseFilter::userChangedParam(PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*,
                                    void* extra) {
  return params::ParamsUI::userChangedParam(in, params,
                                            static_cast<PF_UserChangedParamExtra*>(extra));
}

PF_Err BaseFilter::updateParamsUI(PF_InData* in, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*) {
  return params::ParamsUI::updateParamsUI(in, params);
}

PF_Err BaseFilter::render(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                          PF_LayerDef* output) {
  return RenderEntry::render(*this, in, out, params, output);
}

PF_Err BaseFilter::smartPreRender(PF_InData* in, PF_OutData* out, void* extra) {
  return RenderEntry::smartPreRender(*this, in, out, static_cast<PF_PreRenderExtra*>(extra));
}

PF_Err BaseFilter::smartRender(PF_InData* in, PF_OutData* out, void* extra) {
  return RenderEntry::smartRender(*this, in, out, static_cast<PF_SmartRenderExtra*>(extra));
}

PF_Err BaseFilter::sequenceSetup(PF_InData* in, PF_OutData* out) {
  return SequenceCommands::setup(in, out);
}

PF_Err BaseFilter::sequenceSetdown(PF_InData* in, PF_OutData* out) {
  return SequenceCommands::setdown(in, out);
}

PF_Err BaseFilter::sequenceFlatten(PF_InData* in, PF_OutData* out) {
  return SequenceCommands::flatten(in, out);
}

PF_Err BaseFilter::sequenceResetup(PF_InData* in, PF_OutData* out) {
  return SequenceCommands::resetup(*this, in, out);
}

PF_Err BaseFilter::queryDynamicFlags(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::event(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, void*) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::arbitraryCallback(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, void*) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::prepareResultRect(PF_InData* in, PF_OutData* out, PF_PreRenderExtra* extra,
                                     RenderContext& ctx) {
  return RenderEntry::prepareResultRectBase(in, out, extra, ctx);
}

PF_Err BaseFilter::smartRenderSetup(PF_InData*, PF_OutData*, PF_SmartRenderExtra*, RenderContext&) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::sequenceResetupFresh(PF_InData* in, PF_OutData* out) {
  return sequenceSetup(in, out);
}

PF_Err BaseFilter::firstCall(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) {
  return PF_Err_NONE;
}

PF_Err BaseFilter::renderFrame(RenderContext&) { return PF_Err_INTERNAL_STRUCT_DAMAGED; }

}  // namespace dotscreen::frame
