// Between project files and the command line's parameter settings.
#include "ProjectSettings.h"

#include "CliError.h"
#include "HostError.h"
#include "ProjectFile.h"

namespace cli {

namespace {

// The command line's form of a host value; points scaled by (sx, sy).
ParamValue settingValue(const pfhost::ParamValue& v, double sx, double sy) {
  switch (v.type) {
    case PF_Param_FLOAT_SLIDER: return v.real;
    case PF_Param_ANGLE: return v.x / 65536.0;
    case PF_Param_POINT: return PointValue{v.x / 65536.0 * sx, v.y / 65536.0 * sy};
    case PF_Param_COLOR: return v.pixel;
    default: return std::int32_t{v.integer};
  }
}

}  // namespace

std::vector<std::uint8_t> loadProject(const std::filesystem::path& path, const pfhost::Host& host,
                                      ParamSettings& settings, int width, int height) {
  const pfhost::Project project = readProjectFile(path);
  try {
    pfhost::checkProject(host, project, "'" + path.string() + "'");
  } catch (const pfhost::HostError& e) {
    throw usageError(e.what());
  }
  const double sx = project.width > 0 ? static_cast<double>(width) / project.width : 1.0;
  const double sy = project.height > 0 ? static_cast<double>(height) / project.height : 1.0;
  const auto& params = settings.table().all();
  for (const pfhost::ProjectParam& p : project.params) {
    const ParamInfo& param = params.at(static_cast<std::size_t>(p.index));
    settings.set(param, settingValue(p.value, sx, sy));
    for (const auto& [frame, key] : p.keyframes)
      settings.key(param, frame, settingValue(key, sx, sy));
  }
  for (const auto& [index, layer] : project.layers) {
    LayerChoice choice;
    if (layer.kind == pfhost::LayerAssignment::Kind::Input) choice.kind = LayerChoice::Kind::Self;
    if (layer.kind == pfhost::LayerAssignment::Kind::File) {
      choice.kind = LayerChoice::Kind::File;
      choice.path = layer.path;
    }
    settings.set(params.at(static_cast<std::size_t>(index)), choice);
  }
  return project.sequenceData;
}

void saveProject(const std::filesystem::path& path, EffectSession& session,
                 const ParamSettings& settings) {
  pfhost::EffectInstance& instance = session.instance();
  std::map<A_long, pfhost::LayerAssignment> layers;
  for (const ParamInfo& param : settings.table().all()) {
    if (param.index == 0 || param.def.param_type != PF_Param_LAYER) continue;
    const auto value = settings.valueOf(param, instance.width(), instance.height());
    const auto& choice = std::get<LayerChoice>(value);
    pfhost::LayerAssignment layer;
    if (choice.kind == LayerChoice::Kind::Self) layer.kind = pfhost::LayerAssignment::Kind::Input;
    if (choice.kind == LayerChoice::Kind::File) {
      layer.kind = pfhost::LayerAssignment::Kind::File;
      layer.path = std::filesystem::absolute(choice.path).lexically_normal().string();
    }
    layers.emplace(param.index, layer);
  }
  try {
    writeProjectFile(path, pfhost::captureProject(session.host(), instance, std::move(layers)));
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect could not save its sequence data", e));
  }
}

}  // namespace cli
