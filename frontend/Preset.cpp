// Reading and writing preset files.
#include "Preset.h"

#include <cstdio>

#include "AtomicFile.h"
#include "JsonDocument.h"
#include "ParamValueParser.h"
#include "UserError.h"

namespace frontend {

namespace {

// A JSON value as the text --set would take.
std::string valueText(const JsonDocument& doc, const Json& v, const std::string& what) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return jsonNumber(v.get<double>()).dump();
  if (v.is_boolean()) return v.get<bool>() ? "on" : "off";
  if (v.is_array() && !v.empty()) {
    std::string text;
    for (const Json& item : v) {
      if (!item.is_number()) doc.fail(item, what + ": an array value holds numbers only");
      text += (text.empty() ? "" : ",") + jsonNumber(item.get<double>()).dump();
    }
    return text;
  }
  doc.fail(v, what + ": give a string, a number, true/false or an array of numbers");
}

// The value in preset form: numbers stay numbers, checkboxes true/false, popups their item's
// text (a separator, which has none, its item number), colours "#RRGGBB", points [x, y].
Json presetValue(const ParamInfo& param, const pfhost::ParamValue& v, const LayerSize& layer) {
  switch (v.type) {
    case PF_Param_SLIDER: return v.integer;
    case PF_Param_POPUP:
      if (param.isSeparator(v.integer)) return v.integer;
      return formatParamValue(param, v);
    case PF_Param_CHECKBOX: return v.integer != 0;
    case PF_Param_FLOAT_SLIDER: return jsonNumber(v.real);
    case PF_Param_ANGLE: return jsonNumber(shortestFixed(v.x));
    case PF_Param_POINT: return formatPercentPoint(v, layer);
    default: return formatParamValue(param, v);
  }
}

// Runs `read` (a name lookup or a value check), placing its refusal at `at` in the file.
template <class Read>
decltype(auto) placed(const JsonDocument& doc, const Json& at, bool atName, Read read) {
  try {
    return read();
  } catch (const UserError& e) {
    if (atName) doc.failAtName(at, e.what());
    doc.fail(at, e.what());
  }
}

}  // namespace

PresetInfo loadPreset(const std::filesystem::path& path, ParamSettings& settings) {
  const JsonDocument doc = JsonDocument::readFile(path, "preset");
  const Json& root = doc.object(doc.root(), "a preset");
  doc.onlyMembers(root, {"description", "values", "keyframes", "background"});
  PresetInfo info;
  if (const Json* description = JsonDocument::find(root, "description"))
    info.description = doc.string(*description, "\"description\"");
  if (const Json* background = JsonDocument::find(root, "background")) {
    info.background = parseColorText(doc.string(*background, "\"background\""));
    if (!info.background) doc.fail(*background, "\"background\": give #RRGGBB or R,G,B");
  }
  applyPreset(doc, root, settings);
  return info;
}

void applyPreset(const JsonDocument& doc, const Json& root, ParamSettings& settings) {
  if (const Json* values = JsonDocument::find(root, "values")) {
    doc.object(*values, "\"values\"");
    for (auto it = values->begin(); it != values->end(); ++it) {
      const ParamInfo& param = placed(
          doc, it.value(), true, [&]() -> auto& { return settings.table().find(it.key()); });
      const std::string text = valueText(doc, it.value(), "\"" + it.key() + "\"");
      placed(doc, it.value(), false, [&] { settings.setText(param, text); });
    }
  }
  if (const Json* keys = JsonDocument::find(root, "keyframes")) {
    doc.object(*keys, "\"keyframes\"");
    for (auto it = keys->begin(); it != keys->end(); ++it) {
      const ParamInfo& param = placed(
          doc, it.value(), true, [&]() -> auto& { return settings.table().find(it.key()); });
      const std::string at = "keyframes of \"" + it.key() + "\"";
      if (!it.value().is_array())
        doc.fail(it.value(), at + ": give an array of [frame, value] pairs");
      for (const Json& pair : it.value()) {
        if (!pair.is_array() || pair.size() < 2 || pair.size() > 3)
          doc.fail(pair, at + ": each keyframe is [frame, value] or [frame, value, \"hold\"]");
        const double frame = doc.number(pair[0], at + ": the frame");
        const std::string text = valueText(doc, pair[1], at);
        auto interpolation = pfhost::Interpolation::Linear;
        if (pair.size() == 3) {
          const std::string& name = doc.string(pair[2], at + ": the interpolation");
          if (name != "linear" && name != "hold")
            doc.fail(pair[2],
                     at + ": unknown interpolation \"" + name + "\" (accepted: linear, hold)");
          if (name == "hold") interpolation = pfhost::Interpolation::Hold;
        }
        placed(doc, pair[1], false, [&] { settings.keyText(param, frame, text, interpolation); });
      }
    }
  }
}

void savePreset(const std::filesystem::path& path, const ParamSettings& settings, int layerWidth,
                int layerHeight, const PresetInfo& info) {
  const LayerSize layer{layerWidth, layerHeight};
  Json values = Json::object();
  Json keyframes = Json::object();
  for (const ParamInfo& param : settings.table().all()) {
    if (!param.settable()) continue;
    values[param.name] =
        param.def.param_type == PF_Param_LAYER
            ? Json(formatLayer(settings.layerOf(param)))
            : presetValue(param, settings.valueOf(param, layerWidth, layerHeight), layer);
    const auto keys = settings.keyframes().find(param.index);
    if (keys == settings.keyframes().end()) continue;
    Json& list = keyframes[param.name] = Json::array();
    for (const Keyframe& k : keys->second) {
      Json key = Json::array({jsonNumber(k.frame), presetValue(param, k.value, layer)});
      if (k.interpolation == pfhost::Interpolation::Hold) key.push_back("hold");
      list.push_back(std::move(key));
    }
  }
  Json doc = Json::object();
  if (!info.description.empty()) doc["description"] = info.description;
  doc["values"] = std::move(values);
  if (!keyframes.empty()) doc["keyframes"] = std::move(keyframes);
  if (info.background) {
    char color[8];
    std::snprintf(color, sizeof color, "#%02X%02X%02X", info.background->red,
                  info.background->green, info.background->blue);
    doc["background"] = color;
  }
  AtomicFile::write(path, doc.dump(2) + "\n");
}

}  // namespace frontend
