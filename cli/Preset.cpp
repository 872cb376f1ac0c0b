// Reading and writing preset files.
#include "Preset.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "AtomicFile.h"
#include "CliError.h"
#include "Json.h"
#include "ParamValueParser.h"

namespace cli {

namespace {

std::string numberText(double v) { return Json(v).dump(); }

// A JSON value as the text --set would take.
std::string valueText(const Json& v, const std::string& where) {
  if (v.isString()) return v.asString();
  if (v.isNumber()) return numberText(v.asNumber());
  if (v.isBool()) return v.asBool() ? "on" : "off";
  if (v.isArray() && !v.asArray().empty()) {
    std::string text;
    for (const Json& item : v.asArray()) {
      if (!item.isNumber()) throw usageError(where + ": an array value holds numbers only");
      text += (text.empty() ? "" : ",") + numberText(item.asNumber());
    }
    return text;
  }
  throw usageError(where + ": give a string, a number, true/false or an array of numbers");
}

// The value in preset form: numbers stay numbers, colours "#RRGGBB", points [x, y].
Json presetValue(const ParamInfo& param, const ParamValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (param.def.param_type == PF_Param_CHECKBOX) return Json(*i != 0);
    if (param.def.param_type == PF_Param_POPUP) return Json(formatParamValue(param, value));
    return Json(static_cast<double>(*i));
  }
  if (const auto* d = std::get_if<double>(&value)) return Json(*d);
  if (const auto* p = std::get_if<PointValue>(&value)) return Json(Json::Array{p->x, p->y});
  return Json(formatParamValue(param, value));
}

}  // namespace

void loadPreset(const std::filesystem::path& path, ParamSettings& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw failure("cannot read preset '" + path.string() +
                  "': " + (std::filesystem::exists(path) ? "unreadable" : "no such file"));
  }
  std::stringstream text;
  text << in.rdbuf();
  Json doc;
  try {
    doc = Json::parse(text.str());
  } catch (const std::invalid_argument& e) {
    throw usageError("bad preset '" + path.string() + "': " + e.what() + " (not valid JSON)");
  }
  const std::string where = "preset '" + path.string() + "'";
  if (!doc.isObject())
    throw usageError(where + ": expected an object with \"values\", \"keyframes\"");
  for (const auto& [key, section] : doc.asObject()) {
    if (key != "values" && key != "keyframes") {
      throw usageError(where + ": unknown entry \"" + key + "\" (accepted: values, keyframes)");
    }
    if (!section.isObject()) throw usageError(where + ": \"" + key + "\" must be an object");
  }
  if (const Json* values = doc.member("values")) {
    for (const auto& [name, value] : values->asObject()) {
      const ParamInfo& param = settings.table().find(name);
      settings.set(param, parseParamValue(param, valueText(value, where + ", \"" + name + "\"")));
    }
  }
  if (const Json* keys = doc.member("keyframes")) {
    for (const auto& [name, list] : keys->asObject()) {
      const ParamInfo& param = settings.table().find(name);
      const std::string at = where + ", keyframes of \"" + name + "\"";
      if (!list.isArray()) throw usageError(at + ": give an array of [frame, value] pairs");
      for (const Json& pair : list.asArray()) {
        if (!pair.isArray() || pair.asArray().size() != 2 || !pair.asArray()[0].isNumber()) {
          throw usageError(at + ": each keyframe is [frame, value]");
        }
        settings.key(param, pair.asArray()[0].asNumber(),
                     parseParamValue(param, valueText(pair.asArray()[1], at)));
      }
    }
  }
}

void savePreset(const std::filesystem::path& path, const ParamSettings& settings, int layerWidth,
                int layerHeight) {
  Json::Object values;
  Json::Object keyframes;
  for (const ParamInfo& param : settings.table().all()) {
    if (!param.settable()) continue;
    values.emplace_back(param.name,
                        presetValue(param, settings.valueOf(param, layerWidth, layerHeight)));
    const auto keys = settings.keyframes().find(param.index);
    if (keys == settings.keyframes().end()) continue;
    Json::Array list;
    for (const Keyframe& k : keys->second)
      list.push_back(Json(Json::Array{k.frame, presetValue(param, k.value)}));
    keyframes.emplace_back(param.name, Json(std::move(list)));
  }
  Json::Object doc{{"values", Json(std::move(values))}};
  if (!keyframes.empty()) doc.emplace_back("keyframes", Json(std::move(keyframes)));
  AtomicFile::write(path, Json(std::move(doc)).dump() + "\n");
}

}  // namespace cli
