// Reading from the command's parameter array.
#include "params/GetParamFromArray.h"

namespace dotscreen::params {

PF_Err GetParamFromArray::getParam(PF_ParamIndex index, PF_ParamDef& out) {
  out = *params[index];
  return PF_Err_NONE;
}

PF_Err GetParamFromArray::releaseParam(PF_ParamDef&) { return PF_Err_NONE; }

bool GetParamFromArray::skipsLayers() const { return false; }

bool GetParamFromArray::isEnabled(PF_ParamIndex index) const {
  return (params[index]->ui_flags & PF_PUI_DISABLED) == 0;
}

}  // namespace dotscreen::params
