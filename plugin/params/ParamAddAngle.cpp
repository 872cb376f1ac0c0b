// Registering, and storing the default of, an angle.
#include "params/ParamAddAngle.h"

#include <cmath>

#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

namespace {

constexpr double kFixedOne = 65536.0;
constexpr double kFixedToDegrees = 1.0 / 65536.0;

}  // namespace

ParamAddAngle::ParamAddAngle(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, PF_Fixed dflt)
    : BaseParam(offset, size, paramName, templ), defaultValue(dflt) {}

PF_Err ParamAddAngle::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  PF_Fixed initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    double degrees = StoredDefaults::readNumber(file, name, defaultValue * kFixedToDegrees);
    // Truncation toward zero; a value that is no number or does not fit 16.16 (its
    // conversion would be undefined) keeps the built-in default.
    double fixed = std::trunc(degrees * kFixedOne);
    if (std::isfinite(fixed) && fixed >= INT32_MIN && fixed <= INT32_MAX) {
      initial = static_cast<PF_Fixed>(fixed);
    }
  }
  beginDef(in, PF_Param_ANGLE);
  def.u.ad.value = initial;
  def.u.ad.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddAngle::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeNumber(iniPath, name, state.at(hostIndex).def.u.ad.value * kFixedToDegrees);
}
