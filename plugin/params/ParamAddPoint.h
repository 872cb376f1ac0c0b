// A point; its default is in percent of the layer, its value in layer pixels (16.16).
#pragma once

#include "params/BaseParam.h"

// No stored default: the base storeDefault writes nothing.
class ParamAddPoint final : public BaseParam {
public:
  ParamAddPoint(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, PF_Fixed dfltX, PF_Fixed dfltY,
                std::uint8_t restrictToLayer);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamAddPoint"; }

  PF_Fixed defaultX;
  PF_Fixed defaultY;
  std::uint8_t restrictBounds;
};
