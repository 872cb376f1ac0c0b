// Turning a row of the parameter list into its descriptor.
#include "params/ParamRow.h"

#include <memory>

#include "params/ParamDescriptors.h"
#include "params/ParamRegistry.h"

namespace dotscreen::params {

namespace {

PF_ParamDef makeTemplate(PF_ParamFlags flags) {
  PF_ParamDef def{};
  def.flags = flags;
  return def;
}

const PF_ParamDef* templateOf(ParamTemplate t) {
  static const PF_ParamDef kCommon = makeTemplate(PF_ParamFlag_START_COLLAPSED);
  static const PF_ParamDef kSupervise =
      makeTemplate(PF_ParamFlag_START_COLLAPSED | PF_ParamFlag_SUPERVISE);
  static const PF_ParamDef kCannotInterp =
      makeTemplate(PF_ParamFlag_START_COLLAPSED | PF_ParamFlag_CANNOT_INTERP);
  switch (t) {
    case ParamTemplate::Supervise: return &kSupervise;
    case ParamTemplate::CannotInterp: return &kCannotInterp;
    case ParamTemplate::Common: break;
  }
  return &kCommon;
}

// Angle and point defaults are built as (value * 65536 + 0.5) truncated.
PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(v * 65536.0 + 0.5); }

std::unique_ptr<BaseParam> makeParam(const ParamRow& r, const char* name, std::uint32_t offset) {
  const PF_ParamDef* t = templateOf(r.templ);
  const std::uint32_t size = r.field.size;
  switch (r.kind) {
    case ParamKind::Slider:
      return std::make_unique<ParamAddSlider>(
          offset, size, name, t, static_cast<std::int32_t>(r.validMin),
          static_cast<std::int32_t>(r.validMax), static_cast<std::int32_t>(r.sliderMin),
          static_cast<std::int32_t>(r.sliderMax), static_cast<std::int32_t>(r.dflt));
    case ParamKind::FloatSlider:
      return std::make_unique<ParamAddFloatSlider>(
          offset, size, name, t, static_cast<float>(r.validMin), static_cast<float>(r.validMax),
          static_cast<float>(r.sliderMin), static_cast<float>(r.sliderMax),
          static_cast<float>(r.dflt), r.precision, r.displayFlags, false);
    case ParamKind::Angle:
      return std::make_unique<ParamAddAngle>(offset, size, name, t, toFixed(r.dflt));
    case ParamKind::Color: return std::make_unique<ParamAddColor>(offset, size, name, t, r.color);
    case ParamKind::Checkbox:
      return std::make_unique<ParamAddCheckbox>(offset, size, name, t, "",
                                                static_cast<std::int8_t>(r.dflt), 0);
    case ParamKind::Popup:
      return std::make_unique<ParamAddPopup>(offset, size, name, t, r.numChoices,
                                             static_cast<std::int16_t>(r.dflt), r.items);
    case ParamKind::Point:
      return std::make_unique<ParamAddPoint>(offset, size, name, t, toFixed(r.dflt),
                                             toFixed(r.dflt), 0);
    case ParamKind::Layer:
      return std::make_unique<ParamAddLayer>(offset, size, name, t,
                                             static_cast<std::int32_t>(r.dflt));
    case ParamKind::Topic: return std::make_unique<ParamAddTopic>(name, t);
    case ParamKind::EndTopic: break;
  }
  return std::make_unique<ParamEndTopic>();
}

}  // namespace

void addParamRow(const ParamRow& row, std::int32_t id, const char* name, std::uint32_t baseOffset) {
  const bool hasValue = row.kind != ParamKind::Topic && row.kind != ParamKind::EndTopic;
  const std::uint32_t offset = hasValue ? baseOffset + row.field.offset : 0;
  ParamRegistry::instance().add(makeParam(row, name, offset), id);
}

}  // namespace dotscreen::params
