// Saved instances: capturing one, checking a saved one against the effect, restoring it.
#include "Project.h"

#include <cmath>
#include <cstring>

#include "HostError.h"

namespace pfhost {

namespace {

struct KindName {
  PF_ParamType type;
  const char* word;
};
constexpr KindName kKinds[] = {
    {PF_Param_SLIDER, "slider"},      {PF_Param_POPUP, "popup"}, {PF_Param_CHECKBOX, "checkbox"},
    {PF_Param_FLOAT_SLIDER, "float"}, {PF_Param_ANGLE, "angle"}, {PF_Param_POINT, "point"},
    {PF_Param_COLOR, "color"},
};

std::string typeName(const PF_ParamDef& def) {
  if (const char* word = valueKindName(def.param_type)) return word;
  return def.param_type == PF_Param_LAYER ? "layer" : "parameter without a value";
}

}  // namespace

const char* valueKindName(PF_ParamType type) {
  for (const KindName& k : kKinds)
    if (k.type == type) return k.word;
  return nullptr;
}

Project captureProject(const Host& host, EffectInstance& instance,
                       std::map<A_long, LayerAssignment> layers) {
  Project project;
  project.matchName = host.module().info().matchName;
  project.width = instance.width();
  project.height = instance.height();
  project.sequenceData = instance.flatten();
  for (std::size_t i = 1; i < instance.paramCount(); ++i) {
    const ParamTrack track = instance.trackAt(static_cast<A_long>(i));
    const PF_ParamDef& def = track.definition();
    if (valueKindName(def.param_type) == nullptr) continue;
    ProjectParam param;
    param.index = static_cast<A_long>(i);
    param.id = def.uu.id;
    param.name.assign(def.name, strnlen(def.name, sizeof def.name));
    param.value = ParamValue::of(def);
    for (const auto& [frame, u] : track.keyframes()) {
      param.keyframes.emplace(frame, ParamValue::of(def.param_type, u));
      if (track.interpolationAt(frame) == Interpolation::Hold) param.holds.insert(frame);
    }
    project.params.push_back(std::move(param));
  }
  project.layers = std::move(layers);
  return project;
}

void checkProject(const Host& host, const Project& project, const std::string& where) {
  const std::string& ours = host.module().info().matchName;
  if (project.matchName != ours)
    throw HostError("project " + where + " is for the effect '" + project.matchName +
                    "', not for '" + ours + "'");
  const auto& defs = host.params();
  const auto mismatch = [&](A_long index, const std::string& what) {
    return HostError("project " + where + " does not fit this effect: parameter " +
                     std::to_string(index) + " " + what +
                     " (the project was saved with another version of the effect)");
  };
  for (const ProjectParam& p : project.params) {
    if (p.index < 1 || static_cast<std::size_t>(p.index) >= defs.size())
      throw mismatch(
          p.index, "does not exist (the effect has 1 to " + std::to_string(defs.size() - 1) + ")");
    const PF_ParamDef& def = defs[p.index];
    if (def.uu.id != p.id || def.param_type != p.value.type)
      throw mismatch(p.index, "is \"" + std::string(def.name) + "\" (id " +
                                  std::to_string(def.uu.id) + ", " + typeName(def) +
                                  "), the project has id " + std::to_string(p.id) + ", " +
                                  valueKindName(p.value.type));
    for (const auto& [frame, key] : p.keyframes)
      if (key.type != p.value.type)
        throw mismatch(p.index, "has keyframes of another kind than its value");
  }
  for (const auto& [index, layer] : project.layers)
    if (index < 1 || static_cast<std::size_t>(index) >= defs.size() ||
        defs[index].param_type != PF_Param_LAYER)
      throw mismatch(index, "is not a layer parameter");
}

std::unique_ptr<EffectInstance> restoreProject(Host& host, const Project& project, A_long width,
                                               A_long height, const LayerLoader& loadLayer) {
  checkProject(host, project, "'" + project.matchName + "'");
  auto instance = host.restoreInstance(width, height, project.sequenceData);
  // Points keep their place relative to the layer when the layer has another size.
  const auto placed = [&](ParamValue v) {
    if (v.type == PF_Param_POINT && project.width > 0 && project.height > 0 &&
        (project.width != width || project.height != height)) {
      v.x = static_cast<PF_Fixed>(std::llround(static_cast<double>(v.x) * width / project.width));
      v.y = static_cast<PF_Fixed>(std::llround(static_cast<double>(v.y) * height / project.height));
    }
    return v;
  };
  for (const ProjectParam& p : project.params) {
    instance->setValue(p.index, placed(p.value));
    for (const auto& [frame, key] : p.keyframes)
      instance->setKeyframe(
          p.index, frame, placed(key),
          p.holds.count(frame) != 0 ? Interpolation::Hold : Interpolation::Linear);
  }
  for (const auto& [index, layer] : project.layers) {
    switch (layer.kind) {
      case LayerAssignment::Kind::Input: instance->useInputLayer(index); break;
      case LayerAssignment::Kind::None: instance->setLayer(index, nullptr); break;
      case LayerAssignment::Kind::File: instance->setLayer(index, loadLayer(layer.path)); break;
    }
  }
  return instance;
}

}  // namespace pfhost
