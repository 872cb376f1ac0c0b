// Registering each kind of parameter with the host, and storing the defaults of those that
// have one.
#include "params/ParamDescriptors.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "params/ParamGetter.h"
#include "params/ParamReadState.h"
#include "params/StoredDefaults.h"

namespace dotscreen::params {

namespace {

// Angles: 16.16 fixed-point degrees.
constexpr double kFixedOne = 65536.0;
constexpr double kFixedToDegrees = 1.0 / 65536.0;

// Colours: the key of each channel is formed in a buffer of this size from the name.
constexpr std::size_t kKeyLength = 1024;

struct ChannelKey {
  char text[kKeyLength];
  ChannelKey(const char* name, const char* format) {
    std::snprintf(text, sizeof text, format, name);
  }
};

A_u_char readChannel(const char* file, const char* name, const char* format, A_u_char fallback) {
  return static_cast<A_u_char>(
      StoredDefaults::readInt(file, ChannelKey(name, format).text, fallback) & 0xFF);
}

// Points: only the integer part of a percent default is used.
PF_Fixed wholePart(PF_Fixed v) {
  return static_cast<PF_Fixed>(static_cast<std::uint32_t>(v) & 0xFFFF0000u);
}

}  // namespace

// Registering, and storing the default of, an integer slider.
ParamAddSlider::ParamAddSlider(std::uint32_t offset, std::uint32_t size, const char* paramName,
                               const PF_ParamDef* templ, std::int32_t validMinimum,
                               std::int32_t validMaximum, std::int32_t sliderMinimum,
                               std::int32_t sliderMaximum, std::int32_t dflt)
    : BaseParam(offset, size, paramName, templ),
      validMin(validMinimum),
      validMax(validMaximum),
      sliderMin(sliderMinimum),
      sliderMax(sliderMaximum),
      defaultValue(dflt) {}

PF_Err ParamAddSlider::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int32_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    initial = StoredDefaults::readInt(file, name, defaultValue);
    // The settings file is outside input: a value the slider cannot hold is not handed on.
    if (initial < validMin || initial > validMax) initial = defaultValue;
  }
  beginDef(in, PF_Param_SLIDER);
  PF_SliderDef& sd = def.u.sd;
  sd.value_str[0] = '\0';
  sd.value_desc[0] = '\0';
  sd.valid_min = validMin;
  sd.valid_max = validMax;
  sd.slider_min = sliderMin;
  sd.slider_max = sliderMax;
  sd.value = initial;
  sd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddSlider::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.sd.value);
}

// Registering, and storing the default of, a floating-point slider.
ParamAddFloatSlider::ParamAddFloatSlider(std::uint32_t offset, std::uint32_t size,
                                         const char* paramName, const PF_ParamDef* templ,
                                         float validMinimum, float validMaximum,
                                         float sliderMinimum, float sliderMaximum, float dflt,
                                         std::int16_t decimals, std::int16_t valueDisplayFlags,
                                         bool phase)
    : BaseParam(offset, size, paramName, templ),
      validMin(validMinimum),
      validMax(validMaximum),
      sliderMin(sliderMinimum),
      sliderMax(sliderMaximum),
      defaultValue(dflt),
      precision(decimals),
      displayFlags(valueDisplayFlags),
      wantPhase(phase) {}

PF_Err ParamAddFloatSlider::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  float initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    double stored = StoredDefaults::readNumber(file, name, defaultValue);
    // Compared before narrowing: a double beyond the float range must not be converted.
    // Outside the valid range (or not a number) the settings file is not trusted.
    if (std::isfinite(stored) && stored >= validMin && stored <= validMax) {
      initial = static_cast<float>(stored);
    }
  }
  beginDef(in, PF_Param_FLOAT_SLIDER);
  PF_FloatSliderDef& fs = def.u.fs_d;
  fs.valid_min = validMin;
  fs.valid_max = validMax;
  fs.slider_min = sliderMin;
  fs.slider_max = sliderMax;
  fs.precision = precision;
  fs.display_flags = displayFlags;
  fs.dephault = initial;
  fs.value = initial;
  fs.curve_tolerance = 0.05f;
  if (wantPhase) fs.fs_flags |= PF_FSliderFlag_WANT_PHASE;
  return submitDef(in, paramId);
}

void ParamAddFloatSlider::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeNumber(iniPath, name, state.at(hostIndex).def.u.fs_d.value);
}

// Registering, and storing the default of, an angle.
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

// Registering, and storing the default of, a colour: one key per channel ("name.r" ...).
ParamAddColor::ParamAddColor(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, PF_Pixel dflt)
    : BaseParam(offset, size, paramName, templ), defaultColor(dflt) {}

PF_Err ParamAddColor::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  PF_Pixel initial = defaultColor;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    initial.red = readChannel(file, name, "%s.r", defaultColor.red);
    initial.green = readChannel(file, name, "%s.g", defaultColor.green);
    initial.blue = readChannel(file, name, "%s.b", defaultColor.blue);
  }
  // The "%s.a" key is written but never read: a colour always starts opaque.
  initial.alpha = 255;
  beginDef(in, PF_Param_COLOR);
  def.u.cd.value = initial;
  def.u.cd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddColor::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  const PF_Pixel& c = state.at(hostIndex).def.u.cd.value;
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.r").text, c.red);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.g").text, c.green);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.b").text, c.blue);
  StoredDefaults::writeInt(iniPath, ChannelKey(name, "%s.a").text, c.alpha);
}

// Registering, and storing the default of, a checkbox.
ParamAddCheckbox::ParamAddCheckbox(std::uint32_t offset, std::uint32_t size, const char* paramName,
                                   const PF_ParamDef* templ, const char* boxLabel, std::int8_t dflt,
                                   PF_ParamFlags flags)
    : BaseParam(offset, size, paramName, templ),
      label(boxLabel),
      defaultValue(dflt),
      extraFlags(flags) {}

PF_Err ParamAddCheckbox::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int8_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    // Only the low byte counts, so 257 reads as 1; anything but 0 or 1 then is no checkbox
    // state and keeps the built-in default.
    auto stored = static_cast<std::int8_t>(StoredDefaults::readInt(file, name, defaultValue));
    if (stored == 0 || stored == 1) initial = stored;
  }
  beginDef(in, PF_Param_CHECKBOX);
  def.u.bd.u.nameptr = label;
  def.u.bd.value = initial;
  def.u.bd.dephault = static_cast<A_char>(initial);
  def.flags |= extraFlags;
  return submitDef(in, paramId);
}

void ParamAddCheckbox::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.bd.value);
}

// Registering, and storing the default of, a popup.
ParamAddPopup::ParamAddPopup(std::uint32_t offset, std::uint32_t size, const char* paramName,
                             const PF_ParamDef* templ, std::int16_t choices, std::int16_t dflt,
                             const char* itemTexts)
    : BaseParam(offset, size, paramName, templ),
      numChoices(choices),
      defaultValue(dflt),
      items(itemTexts) {}

PF_Err ParamAddPopup::addToHost(PF_InData* in, std::int32_t paramId, const char* iniPath) {
  std::int16_t initial = defaultValue;
  if (const char* file = storedDefaultsFile(in, iniPath)) {
    // The low 16 bits as a signed number (65537 reads as 1); an item the menu does not have
    // keeps the built-in default.
    auto stored = static_cast<std::int16_t>(StoredDefaults::readInt(file, name, defaultValue));
    if (stored >= 1 && stored <= numChoices) initial = stored;
  }
  beginDef(in, PF_Param_POPUP);
  def.u.pd.num_choices = numChoices;
  def.u.pd.u.namesptr = items;
  def.u.pd.value = initial;
  def.u.pd.dephault = initial;
  return submitDef(in, paramId);
}

void ParamAddPopup::storeDefault(const char* iniPath, const ParamReadState& state) const {
  if (iniPath == nullptr) return;
  StoredDefaults::writeInt(iniPath, name, state.at(hostIndex).def.u.pd.value);
}

// Registering a point.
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

// Registering a layer parameter, and fetching it only when it is enabled and wanted.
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

// Registering a group start.
PF_Err ParamAddTopic::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_GROUP_START);
  return submitDef(in, paramId);
}

// Registering a group end: the host gets no name for it.
PF_Err ParamEndTopic::addToHost(PF_InData* in, std::int32_t paramId, const char*) {
  beginDef(in, PF_Param_GROUP_END, false);
  return submitDef(in, paramId);
}

}  // namespace dotscreen::params
