// The About text that the host shows for PF_Cmd_ABOUT.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::frame {

namespace About {

// The label after the version on the first line.
inline constexpr char kLabel[] = "Halftone dot screen";

// Formats "<name> 1.5.4 Release <label>\r\r<credits>" into out_data's return_msg with the
// host's sprintf; with the Shift key held, " build:3" follows "Release". Returns 0.
PF_Err show(PF_InData* in, PF_OutData* out);

}  // namespace About

}  // namespace dotscreen::frame
