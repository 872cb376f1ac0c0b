// The four sequence commands that make, flatten, restore and dispose the per-instance record
// in the host's sequence-data handle.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::frame {

class BaseFilter;

namespace SequenceCommands {

// PF_Cmd_SEQUENCE_SETUP: a fresh record in a new 32-byte handle, stored in out_data.
PF_Err setup(PF_InData* in, PF_OutData* out);
// PF_Cmd_SEQUENCE_SETDOWN: disposes in_data's handle when there is one.
PF_Err setdown(PF_InData* in, PF_OutData* out);
// PF_Cmd_SEQUENCE_FLATTEN: replaces out_data's live handle with a new flat one and disposes
// the live one, so the host holds only the handle it was given.
PF_Err flatten(PF_InData* in, PF_OutData* out);
// PF_Cmd_SEQUENCE_RESETUP: a live record rebuilt from in_data's flat handle, or a fresh one
// (the filter's sequenceResetupFresh) when that handle is unusable. The flat handle is
// disposed once a new live handle has replaced it.
PF_Err resetup(BaseFilter& filter, PF_InData* in, PF_OutData* out);

}  // namespace SequenceCommands

}  // namespace dotscreen::frame
