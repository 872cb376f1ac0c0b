// PF_Cmd_DO_DIALOG: the options dialog and the action the user chose in it.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::options {

namespace OptionsDialogCommand {

// Shows the options dialog over the host's main window, in the interface language, with its
// actions enabled when the host uses stored defaults. Storing reads every value from
// `params` and writes it as the parameter's stored default; restoring deletes the settings
// file and its emptied folders. Returns 0 whatever happened, and does nothing without
// in_data; a missing basic suite throws the bare PF_Err 516.
PF_Err run(PF_InData* in, PF_ParamDef* params[]);

}  // namespace OptionsDialogCommand

}  // namespace dotscreen::options
