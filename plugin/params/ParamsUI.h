// How the parameters behave in the host's effect controls: which are enabled, the dot
// distances kept in place when "Distance Between" switches, and the time dependence that
// "Random Interval" gives the output.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::params {

namespace ParamsUI {

// PF_Cmd_UPDATE_PARAMS_UI: enables exactly the parameters that take effect under the values
// in `params` (the mask rules, then the rule set of each effector group in turn), and records
// the "Distance Between" choice in the live sequence record the first time. Throws the bare
// PF_Err 516 when the param utils suite is missing.
PF_Err updateParamsUI(PF_InData* in, PF_ParamDef* params[]);

// PF_Cmd_USER_CHANGED_PARAM: when "Distance Between" switches after a choice was recorded,
// converts "Dot Distance X" and "Dot Distance Y" so that the centre spacing stays (a gap
// cannot go below 0) and flags both as changed. Throws 516 without the handle suite.
PF_Err userChangedParam(PF_InData* in, PF_ParamDef* params[],
                        const PF_UserChangedParamExtra* extra);

// PF_Cmd_QUERY_DYNAMIC_FLAGS: PF_OutFlag_WIDE_TIME_INPUT set while "Random Interval" is not
// 0, cleared while it is; other bits untouched. A failed checkout leaves the flags as they
// are and hands nothing back.
PF_Err queryDynamicFlags(PF_InData* in, PF_OutData* out);

}  // namespace ParamsUI

}  // namespace dotscreen::params
