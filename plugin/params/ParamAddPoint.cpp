// Registering a point.
#include "params/ParamAddPoint.h"

namespace {

// Only the integer part of a percent default is used.
PF_Fixed wholePart(PF_Fixed v) {
  return static_cast<PF_Fixed>(static_cast<std::uint32_t>(v) & 0xFFFF0000u);
}

}  // namespace

ParamAddPoint::ParamAddPoint(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, PF_Fixed dfltX, PF_Fixed dfltY,
                             std::uint8_t restrictToLayer)
    : BaseParam(offset, size, paramName, templ),
      defaultX(dfltX),
      defaultY(dfltY),
      restrictBounds(restrictToLayer) {}

PF_Err ParamAddPoint::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_POINT);
  PF_PointDef& td = def.u.td;
  td.x_value = td.x_dephault = wholePart(defaultX);
  td.y_value = td.y_dephault = wholePart(defaultY);
  td.restrict_bounds = restrictBounds;
  return submitDef(in, paramId);
}
