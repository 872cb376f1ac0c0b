// Registering a layer parameter, and fetching it only when it is enabled and wanted.
#include "params/ParamAddLayer.h"

#include <cstring>

#include "params/ParamGetter.h"
#include "params/ParamReadState.h"

ParamAddLayer::ParamAddLayer(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, std::int32_t dfltLayer)
    : BaseParam(offset, size, paramName, templ), defaultLayer(dfltLayer) {}

PF_Err ParamAddLayer::readValue(ParamBlock* block, ParamGetter& getter,
                                ParamReadState& state) const {
  if (valueSize == 0) return PF_Err_NONE;
  unsigned char* field =
      block != nullptr ? reinterpret_cast<unsigned char*>(block) + valueOffset : nullptr;
  PF_LayerDef* layer = nullptr;
  if (field != nullptr) std::memcpy(field, &layer, sizeof layer);
  // A disabled layer, or one the reader leaves to the smart render, is not checked out.
  if (!getter.isEnabled(hostIndex) || getter.skipsLayers()) return PF_Err_NONE;
  ParamReadState::Entry& entry = state.at(hostIndex);
  PF_Err err = getter.getParam(hostIndex, entry.def);
  if (err == PF_Err_NONE) {
    entry.fetched = true;
    layer = &entry.def.u.ld;
    if (field != nullptr) std::memcpy(field, &layer, sizeof layer);
  }
  return err;
}

PF_Err ParamAddLayer::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_LAYER);
  def.u.ld.dephault = defaultLayer;
  return submitDef(in, paramId);
}
