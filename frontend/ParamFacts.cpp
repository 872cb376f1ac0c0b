// Kinds, defaults, ranges and items read from the registered definitions, with the descriptions
// beside them.
#include "ParamFacts.h"

#include "ParamDescriptions.h"

namespace frontend {

namespace {

Json fixedNumber(PF_Fixed v) { return jsonNumber(v / 65536.0); }

Json colorJson(const PF_Pixel& c) { return Json::array({c.red, c.green, c.blue}); }

// A layer's default in the words values take: the effect's own layer or none.
Json layerText(bool self) { return self ? "self" : "none"; }

Json rangeOf(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER:
      return {{"valid", Json::array({u.sd.valid_min, u.sd.valid_max})},
              {"slider", Json::array({u.sd.slider_min, u.sd.slider_max})}};
    case PF_Param_FLOAT_SLIDER:
      return {
          {"valid", Json::array({jsonNumber(u.fs_d.valid_min), jsonNumber(u.fs_d.valid_max)})},
          {"slider", Json::array({jsonNumber(u.fs_d.slider_min), jsonNumber(u.fs_d.slider_max)})},
          {"decimals", u.fs_d.precision}};
    case PF_Param_ANGLE:
      // An angle without limits of its own takes any number of turns.
      if (u.ad.valid_min == u.ad.valid_max) return nullptr;
      return {{"valid", Json::array({fixedNumber(u.ad.valid_min), fixedNumber(u.ad.valid_max)})}};
    default: return nullptr;
  }
}

Json itemsOf(const ParamInfo& param) {
  if (param.def.param_type != PF_Param_POPUP) return nullptr;
  Json items = Json::array();
  for (int n = 1; n <= static_cast<int>(param.items.size()); ++n) {
    if (!param.isSeparator(n))
      items.push_back({{"number", n}, {"text", param.items[static_cast<std::size_t>(n - 1)]}});
  }
  return items;
}

}  // namespace

const char* paramKind(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "integer slider";
    case PF_Param_FLOAT_SLIDER: return "slider";
    case PF_Param_ANGLE: return "angle";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "color";
    case PF_Param_POINT: return "point";
    case PF_Param_POPUP: return "popup";
    case PF_Param_GROUP_START: return "group";
    case PF_Param_GROUP_END: return "group end";
    default: return "unknown";
  }
}

const char* paramClass(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER: return "ParamAddLayer";
    case PF_Param_SLIDER: return "ParamAddSlider";
    case PF_Param_FLOAT_SLIDER: return "ParamAddFloatSlider";
    case PF_Param_ANGLE: return "ParamAddAngle";
    case PF_Param_CHECKBOX: return "ParamAddCheckbox";
    case PF_Param_COLOR: return "ParamAddColor";
    case PF_Param_POINT: return "ParamAddPoint";
    case PF_Param_POPUP: return "ParamAddPopup";
    case PF_Param_GROUP_START: return "ParamAddTopic";
    case PF_Param_GROUP_END: return "ParamEndTopic";
    default: return "unknown";
  }
}

Json paramDefault(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return u.sd.dephault;
    case PF_Param_FLOAT_SLIDER: return jsonNumber(u.fs_d.dephault);
    case PF_Param_ANGLE: return fixedNumber(u.ad.dephault);
    case PF_Param_POPUP: return u.pd.dephault;
    case PF_Param_CHECKBOX: return static_cast<int>(u.bd.dephault);
    case PF_Param_POINT:
      return Json::array({fixedNumber(u.td.x_dephault), fixedNumber(u.td.y_dephault)});
    case PF_Param_COLOR: return colorJson(u.cd.dephault);
    case PF_Param_LAYER: return layerText(u.ld.dephault == PF_LayerDefault_MYSELF);
    default: return nullptr;
  }
}

Json paramValue(const PF_ParamDef& def) {
  const PF_ParamDefUnion& u = def.u;
  switch (def.param_type) {
    case PF_Param_SLIDER: return u.sd.value;
    case PF_Param_FLOAT_SLIDER: return jsonNumber(u.fs_d.value);
    case PF_Param_ANGLE: return fixedNumber(u.ad.value);
    case PF_Param_POPUP: return u.pd.value;
    case PF_Param_CHECKBOX: return static_cast<int>(u.bd.value);
    case PF_Param_POINT: return Json::array({fixedNumber(u.td.x_value), fixedNumber(u.td.y_value)});
    case PF_Param_COLOR: return colorJson(u.cd.value);
    default: return nullptr;
  }
}

Json layerValue(const pfhost::LayerAssignment& layer) {
  if (layer.kind == pfhost::LayerAssignment::Kind::Input) return layerText(true);
  if (layer.kind == pfhost::LayerAssignment::Kind::None) return layerText(false);
  return layer.path;
}

Json paramFacts(const ParamInfo& param) {
  const std::optional<ParamDescription> about = describeParam(param.name);
  const auto text = [](const std::string& s) { return s.empty() ? Json() : Json(s); };
  return {{"index", param.index},
          {"id", param.def.uu.id},
          {"name", param.name},
          {"class", paramClass(param.def.param_type)},
          {"kind", paramKind(param.def.param_type)},
          {"default", paramDefault(param.def)},
          {"range", rangeOf(param.def)},
          {"units", about ? text(about->units) : Json()},
          {"items", itemsOf(param)},
          {"description", about ? text(about->text) : Json()}};
}

std::string paramItemsText(const Json& items) {
  std::string text;
  if (!items.is_array()) return text;
  for (const Json& item : items)
    text += (text.empty() ? "" : ", ") + item.at("number").dump() + " " +
            item.at("text").get<std::string>();
  return text;
}

}  // namespace frontend
