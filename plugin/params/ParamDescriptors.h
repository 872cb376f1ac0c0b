// The parameter descriptors, one small class per kind of parameter, kept together because they
// differ in a few lines each. Each fills its own part of the host definition in addToHost;
// those with a stored default read it there and write it in storeDefault. Fetching a value is
// BaseParam's, except for layers.
#pragma once

#include <cstdint>

#include "params/BaseParam.h"

namespace dotscreen::params {

// An integer slider.
class ParamAddSlider final : public BaseParam {
 public:
  ParamAddSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                 const PF_ParamDef* templ, std::int32_t validMinimum, std::int32_t validMaximum,
                 std::int32_t sliderMinimum, std::int32_t sliderMaximum, std::int32_t dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddSlider"; }

  std::int32_t validMin;
  std::int32_t validMax;
  std::int32_t sliderMin;
  std::int32_t sliderMax;
  std::int32_t defaultValue;
};

// A floating-point slider, optionally shown as percent.
class ParamAddFloatSlider final : public BaseParam {
 public:
  ParamAddFloatSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                      const PF_ParamDef* templ, float validMinimum, float validMaximum,
                      float sliderMinimum, float sliderMaximum, float dflt, std::int16_t decimals,
                      std::int16_t valueDisplayFlags, bool phase);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddFloatSlider"; }

  float validMin;
  float validMax;
  float sliderMin;
  float sliderMax;
  float defaultValue;
  std::int16_t precision;
  std::int16_t displayFlags;
  bool wantPhase;
};

// An angle in 16.16 fixed-point degrees.
class ParamAddAngle final : public BaseParam {
 public:
  ParamAddAngle(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, PF_Fixed dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddAngle"; }

  PF_Fixed defaultValue;
};

// A colour, alpha always 255.
class ParamAddColor final : public BaseParam {
 public:
  ParamAddColor(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, PF_Pixel dflt);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddColor"; }

  PF_Pixel defaultColor;
};

// A checkbox: 0 off, 1 on.
class ParamAddCheckbox final : public BaseParam {
 public:
  ParamAddCheckbox(std::uint32_t offset, std::uint32_t size, const char* paramName,
                   const PF_ParamDef* templ, const char* boxLabel, std::int8_t dflt,
                   PF_ParamFlags flags);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddCheckbox"; }

  const char* label;
  std::int8_t defaultValue;
  PF_ParamFlags extraFlags;
};

// A popup menu: 1-based item numbers, separators ("(-") counted as items.
class ParamAddPopup final : public BaseParam {
 public:
  ParamAddPopup(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, std::int16_t choices, std::int16_t dflt,
                const char* itemTexts);

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  void storeDefault(const char* iniPath, const ParamReadState& state) const override;
  const char* className() const override { return "ParamAddPopup"; }

  std::int16_t numChoices;
  std::int16_t defaultValue;
  const char* items;
};

// A point; its default is in percent of the layer, its value in layer pixels (16.16). It has
// no stored default.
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

// A layer parameter; its block field is a pointer into the reading state, or null. It has no
// stored default.
class ParamAddLayer final : public BaseParam {
 public:
  ParamAddLayer(std::uint32_t offset, std::uint32_t size, const char* paramName,
                const PF_ParamDef* templ, std::int32_t dfltLayer);

  PF_Err readValue(ParamBlock* block, ParamGetter& getter, ParamReadState& state) const override;
  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamAddLayer"; }

  std::int32_t defaultLayer;
};

// The start of a parameter group. It has no value: reading and releasing never call the
// reader.
class ParamAddTopic final : public BaseParam {
 public:
  ParamAddTopic(const char* paramName, const PF_ParamDef* templ)
      : BaseParam(0, 0, paramName, templ) {}

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamAddTopic"; }
};

// The end of a parameter group: empty name, all-zero definition, no value.
class ParamEndTopic final : public BaseParam {
 public:
  ParamEndTopic() : BaseParam(0, 0, "", nullptr) {}

  PF_Err addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) override;
  const char* className() const override { return "ParamEndTopic"; }
};

}  // namespace dotscreen::params
