// The read and release walks over the registry.
#include "params/ParamReading.h"

#include "params/ParamRegistry.h"

namespace dotscreen::params {

PF_Err readAllValues(ParamBlock* block, ParamGetter& getter, ParamReadState& state) {
  return ParamRegistry::instance().forEachInHostOrder(
      [&](const BaseParam& p) { return p.readValue(block, getter, state); });
}

PF_Err releaseAllValues(ParamGetter& getter, ParamReadState& state) {
  return ParamRegistry::instance().forEachInHostOrder(
      [&](const BaseParam& p) { return p.releaseValue(getter, state); });
}

}  // namespace dotscreen::params
