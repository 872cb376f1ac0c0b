// The reader through which descriptors fetch their current values from the host.
#pragma once

#include "PF_Params.h"

namespace dotscreen::params {

// Built on the stack by the command that reads, used for one readAllValues/releaseAllValues
// pair, never stored.
class ParamGetter {
 public:
  virtual ~ParamGetter() = default;
  // Fills `out` with the definition at host index `index`; on failure `out` is all zero.
  virtual PF_Err getParam(PF_ParamIndex index, PF_ParamDef& out) = 0;
  // Hands back a definition that getParam filled.
  virtual PF_Err releaseParam(PF_ParamDef& def) = 0;
  // Layer parameters are not to be fetched at all.
  virtual bool skipsLayers() const = 0;
  // Whether the parameter is enabled in the host's interface.
  virtual bool isEnabled(PF_ParamIndex index) const = 0;
};

}  // namespace dotscreen::params
