// The project file format:
//
//   {
//     "format": "dotscreen-project", "version": 1,
//     "effect": "VELLUM DOTSCREEN",                 the effect's match name
//     "layerSize": [1920, 1080],                    the layer that point values are pixels of
//     "params": [                                   in host order, each index once
//       {"index": 3, "id": 3, "name": "Dot Size", "kind": "float", "value": 10,
//        "keyframes": [[48, 20], [60, 30, "hold"]]}, [frame, value], frames ascending, optional;
//                                                   "hold" keeps the value until the next
//       ...],
//     "layers": [{"index": 16, "kind": "file", "path": "/photos/mask.png"}, ...],
//     "sequence": "71657370..."                     the flat sequence data in hexadecimal
//   }
//
// Values by kind: slider and popup (1-based item) an integer; checkbox true or false; float a
// number; angle and point the raw 16.16 fixed-point integers (degrees; [x, y] in layer
// pixels), so that they read back to the same bits; color [alpha, red, green, blue], 0 to 255.
// Layers: "none", "input", or "file" with a "path". The name is for the reader of the file;
// parameters are matched by index, id and kind.
#include "ProjectFile.h"

#include <cmath>
#include <limits>

#include "AtomicFile.h"
#include "JsonDocument.h"
#include "UserError.h"

namespace frontend {

namespace {

using pfhost::LayerAssignment;
using pfhost::ParamValue;
using pfhost::Project;
using pfhost::ProjectParam;

constexpr const char* kFormat = "dotscreen-project";
constexpr int kFormatVersion = 1;
constexpr std::int64_t kMaxIndex = 1 << 20;
constexpr std::int64_t kLongMin = std::numeric_limits<A_long>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<A_long>::max();

Json valueJson(const ParamValue& v) {
  switch (v.type) {
    case PF_Param_CHECKBOX: return v.integer != 0;
    case PF_Param_FLOAT_SLIDER:
      // JSON has no form for them: refused here rather than written as null.
      if (!std::isfinite(v.real))
        throw failure("cannot save a project: a float value is not a finite number");
      return v.real;
    case PF_Param_ANGLE: return v.x;
    case PF_Param_POINT: return Json::array({v.x, v.y});
    case PF_Param_COLOR:
      return Json::array({v.pixel.alpha, v.pixel.red, v.pixel.green, v.pixel.blue});
    default: return v.integer;
  }
}

PF_ParamType kindOf(const JsonDocument& doc, const Json& kind) {
  const std::string& name = doc.string(kind, "\"kind\"");
  for (const PF_ParamType type :
       {PF_Param_SLIDER, PF_Param_POPUP, PF_Param_CHECKBOX, PF_Param_FLOAT_SLIDER, PF_Param_ANGLE,
        PF_Param_POINT, PF_Param_COLOR}) {
    if (name == pfhost::valueKindName(type)) return type;
  }
  doc.fail(kind, "unknown value kind \"" + name +
                     "\" (accepted: slider, popup, checkbox, float, angle, point, color)");
}

ParamValue readValue(const JsonDocument& doc, PF_ParamType type, const Json& v) {
  const auto fixed = [&](const Json& n, const char* what) {
    return static_cast<A_long>(doc.integer(n, what, kLongMin, kLongMax));
  };
  const auto items = [&](std::size_t count, const char* what) -> const Json& {
    if (!v.is_array() || v.size() != count) doc.fail(v, std::string("give ") + what);
    return v;
  };
  switch (type) {
    case PF_Param_SLIDER: return ParamValue::slider(fixed(v, "a slider value"));
    case PF_Param_POPUP: return ParamValue::popup(fixed(v, "a popup item"));
    case PF_Param_CHECKBOX: return ParamValue::checkbox(doc.boolean(v, "a checkbox value"));
    case PF_Param_FLOAT_SLIDER: return ParamValue::floatSlider(doc.number(v, "a float value"));
    case PF_Param_ANGLE: return ParamValue::angle(fixed(v, "an angle (16.16 degrees)"));
    case PF_Param_POINT: {
      const Json& xy = items(2, "a point as [x, y] in 16.16 pixels");
      return ParamValue::point(fixed(xy[0], "a point's x"), fixed(xy[1], "a point's y"));
    }
    default: {
      const Json& argb = items(4, "a colour as [alpha, red, green, blue]");
      const char* names[] = {"a colour's alpha", "a colour's red", "a colour's green",
                             "a colour's blue"};
      A_u_char c[4];
      for (int i = 0; i < 4; ++i)
        c[i] = static_cast<A_u_char>(doc.integer(argb[i], names[i], 0, 255));
      return ParamValue::color(PF_Pixel{c[0], c[1], c[2], c[3]});
    }
  }
}

// The value as readValue gives it, after `check`, whose refusal is placed at the value.
ParamValue checkedValue(const JsonDocument& doc, PF_ParamType type, const Json& v,
                        const ProjectParam& param, const ProjectValueCheck& check) {
  ParamValue value = readValue(doc, type, v);
  if (check) {
    try {
      check(param, value);
    } catch (const UserError& e) {
      doc.fail(v, e.what());
    }
  }
  return value;
}

pfhost::Interpolation readInterpolation(const JsonDocument& doc, const Json& v) {
  const std::string& name = doc.string(v, "a keyframe's interpolation");
  if (name == "hold") return pfhost::Interpolation::Hold;
  if (name != "linear")
    doc.fail(v, "unknown interpolation \"" + name + "\" (accepted: linear, hold)");
  return pfhost::Interpolation::Linear;
}

ProjectParam readParam(const JsonDocument& doc, const Json& p, const ProjectValueCheck& check) {
  doc.object(p, "a parameter");
  doc.onlyMembers(p, {"index", "id", "name", "kind", "value", "keyframes"});
  ProjectParam param;
  param.index = static_cast<A_long>(doc.integer(doc.member(p, "index"), "\"index\"", 1, kMaxIndex));
  param.id = static_cast<A_long>(doc.integer(doc.member(p, "id"), "\"id\"", kLongMin, kLongMax));
  param.name = doc.string(doc.member(p, "name"), "\"name\"");
  const PF_ParamType type = kindOf(doc, doc.member(p, "kind"));
  param.value = checkedValue(doc, type, doc.member(p, "value"), param, check);
  if (const Json* keys = JsonDocument::find(p, "keyframes")) {
    for (const Json& key : doc.array(*keys, "\"keyframes\"")) {
      if (!key.is_array() || key.size() < 2 || key.size() > 3)
        doc.fail(key, "each keyframe is [frame, value] or [frame, value, \"hold\"]");
      const double frame = doc.number(key[0], "a keyframe's frame");
      if (!param.keyframes.empty() && frame <= param.keyframes.rbegin()->first)
        doc.fail(key[0], "keyframes go by ascending frame, each frame once");
      param.keyframes.emplace(frame, checkedValue(doc, type, key[1], param, check));
      if (key.size() == 3 && readInterpolation(doc, key[2]) == pfhost::Interpolation::Hold)
        param.holds.insert(frame);
    }
  }
  return param;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The project in a parsed document.
Project readProject(const JsonDocument& doc, const ProjectValueCheck& check) {
  const Json& root = doc.object(doc.root(), "a project");
  const Json& format = doc.member(root, "format");
  if (!format.is_string() || format != kFormat)
    doc.fail(format, std::string("not a project file (\"format\" is not \"") + kFormat + "\")");
  const Json& version = doc.member(root, "version");
  if (doc.integer(version, "\"version\"", 0, kLongMax) != kFormatVersion)
    doc.fail(version, "format version " + version.dump() +
                          " is not supported (this command reads " +
                          std::to_string(kFormatVersion) + ")");
  doc.onlyMembers(root,
                  {"format", "version", "effect", "layerSize", "params", "layers", "sequence"});

  Project project;
  project.matchName = doc.string(doc.member(root, "effect"), "\"effect\"");
  const Json& size = doc.member(root, "layerSize");
  if (!size.is_array() || size.size() != 2) doc.fail(size, "give \"layerSize\" as [width, height]");
  project.width = static_cast<A_long>(doc.integer(size[0], "the layer width", 1, 32767));
  project.height = static_cast<A_long>(doc.integer(size[1], "the layer height", 1, 32767));

  for (const Json& p : doc.array(doc.member(root, "params"), "\"params\"")) {
    ProjectParam param = readParam(doc, p, check);
    if (!project.params.empty() && param.index <= project.params.back().index)
      doc.fail(p.at("index"), "parameter " + std::to_string(param.index) +
                                  " is out of order or repeated (give them in host order)");
    project.params.push_back(std::move(param));
  }

  for (const Json& l : doc.array(doc.member(root, "layers"), "\"layers\"")) {
    doc.object(l, "a layer");
    doc.onlyMembers(l, {"index", "kind", "path"});
    const Json& indexJson = doc.member(l, "index");
    const auto index = static_cast<A_long>(doc.integer(indexJson, "\"index\"", 1, kMaxIndex));
    const Json& kindJson = doc.member(l, "kind");
    const std::string& kind = doc.string(kindJson, "\"kind\"");
    LayerAssignment layer;
    if (kind == "input") {
      layer.kind = LayerAssignment::Kind::Input;
    } else if (kind == "file") {
      layer.kind = LayerAssignment::Kind::File;
      layer.path = doc.string(doc.member(l, "path"), "\"path\"");
    } else if (kind != "none") {
      doc.fail(kindJson, "unknown layer kind \"" + kind + "\" (accepted: none, input, file)");
    }
    if (layer.kind != LayerAssignment::Kind::File && l.contains("path"))
      doc.failAtName(l.at("path"), "only a \"file\" layer has a \"path\"");
    if (!project.layers.emplace(index, layer).second)
      doc.fail(indexJson, "layer parameter " + std::to_string(index) + " is given twice");
  }

  const Json& sequenceJson = doc.member(root, "sequence");
  const std::string& hex = doc.string(sequenceJson, "\"sequence\"");
  if (hex.size() % 2 != 0)
    doc.fail(sequenceJson, "the sequence data has an odd number of hex digits");
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      doc.fail(sequenceJson, "the sequence data holds a character that is not a hex digit");
    project.sequenceData.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return project;
}

}  // namespace

std::string formatProject(const Project& project) {
  Json params = Json::array();
  for (const ProjectParam& p : project.params) {
    Json param = {{"index", p.index},
                  {"id", p.id},
                  {"name", p.name},
                  {"kind", pfhost::valueKindName(p.value.type)},
                  {"value", valueJson(p.value)}};
    if (!p.keyframes.empty()) {
      Json& keys = param["keyframes"] = Json::array();
      // Linear keyframes are written as before holds existed, so such files read anywhere.
      for (const auto& [frame, value] : p.keyframes) {
        Json key = Json::array({jsonNumber(frame), valueJson(value)});
        if (p.holds.count(frame) != 0) key.push_back("hold");
        keys.push_back(std::move(key));
      }
    }
    params.push_back(std::move(param));
  }
  Json layers = Json::array();
  for (const auto& [index, layer] : project.layers) {
    Json entry = {{"index", index}};
    switch (layer.kind) {
      case LayerAssignment::Kind::None: entry["kind"] = "none"; break;
      case LayerAssignment::Kind::Input: entry["kind"] = "input"; break;
      case LayerAssignment::Kind::File:
        entry["kind"] = "file";
        entry["path"] = layer.path;
        break;
    }
    layers.push_back(std::move(entry));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string sequence;
  for (const std::uint8_t byte : project.sequenceData) {
    sequence += kHex[byte >> 4];
    sequence += kHex[byte & 15];
  }
  const Json doc = {{"format", kFormat},
                    {"version", kFormatVersion},
                    {"effect", project.matchName},
                    {"layerSize", Json::array({project.width, project.height})},
                    {"params", std::move(params)},
                    {"layers", std::move(layers)},
                    {"sequence", std::move(sequence)}};
  return doc.dump(2) + "\n";
}

Project parseProject(const std::string& text, const std::string& where,
                     const ProjectValueCheck& check) {
  return readProject(JsonDocument(text, where), check);
}

void writeProjectFile(const std::filesystem::path& path, const Project& project) {
  AtomicFile::write(path, formatProject(project));
}

Project readProjectFile(const std::filesystem::path& path, const ProjectValueCheck& check) {
  return readProject(JsonDocument::readFile(path, "project"), check);
}

}  // namespace frontend
