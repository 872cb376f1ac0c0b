// Reading through the host's checkout and checkin callbacks.
#include "params/GetParamByCheckout.h"

#include <cstring>

namespace dotscreen::params {

PF_Err GetParamByCheckout::getParam(PF_ParamIndex index, PF_ParamDef& out) {
  PF_Err err = inData->inter.checkout_param(inData->effect_ref, index, inData->current_time,
                                            inData->time_step, inData->time_scale, &out);
  // Whatever the host left in a failed checkout must not pass for a value.
  if (err != PF_Err_NONE) std::memset(&out, 0, sizeof out);
  return err;
}

PF_Err GetParamByCheckout::releaseParam(PF_ParamDef& def) {
  return inData->inter.checkin_param(inData->effect_ref, &def);
}

bool GetParamByCheckout::skipsLayers() const { return skipLayers; }

bool GetParamByCheckout::isEnabled(PF_ParamIndex index) const {
  return params == nullptr || (params[index]->ui_flags & PF_PUI_DISABLED) == 0;
}

}  // namespace dotscreen::params
