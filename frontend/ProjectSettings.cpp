// Between project files and the command line's parameter settings.
#include "ProjectSettings.h"

#include <cmath>

#include "DerivedLayer.h"
#include "HostError.h"
#include "ParamValueParser.h"
#include "ProjectFile.h"
#include "UserError.h"

namespace frontend {

namespace {

// Points keep their place relative to the layer when its size differs from the project's.
pfhost::ParamValue placed(pfhost::ParamValue v, double sx, double sy) {
  if (v.type == PF_Param_POINT) {
    v.x = static_cast<PF_Fixed>(std::lround(v.x / 65536.0 * sx * 65536.0));
    v.y = static_cast<PF_Fixed>(std::lround(v.y / 65536.0 * sy * 65536.0));
  }
  return v;
}

}  // namespace

std::vector<std::uint8_t> loadProject(const std::filesystem::path& path, const pfhost::Host& host,
                                      ParamSettings& settings, int width, int height) {
  const auto& params = settings.table().all();
  // The checks of --set and presets; a value of another parameter (id) or kind than the
  // effect's is left to checkProject, which says what it is.
  const pfhost::Project project =
      readProjectFile(path, [&](const pfhost::ProjectParam& p, const pfhost::ParamValue& v) {
        const auto index = static_cast<std::size_t>(p.index);
        if (index < params.size() && params[index].def.uu.id == p.id &&
            params[index].def.param_type == v.type)
          checkParamValue(params[index], v);
      });
  try {
    pfhost::checkProject(host, project, "'" + path.string() + "'");
  } catch (const pfhost::HostError& e) {
    throw usageError(e.what());
  }
  const double sx = project.width > 0 ? static_cast<double>(width) / project.width : 1.0;
  const double sy = project.height > 0 ? static_cast<double>(height) / project.height : 1.0;
  for (const pfhost::ProjectParam& p : project.params) {
    const ParamInfo& param = params.at(static_cast<std::size_t>(p.index));
    settings.set(param, placed(p.value, sx, sy));
    for (const auto& [frame, key] : p.keyframes)
      settings.key(
          param, frame, placed(key, sx, sy),
          p.holds.count(frame) != 0 ? pfhost::Interpolation::Hold : pfhost::Interpolation::Linear);
  }
  for (const auto& [index, layer] : project.layers)
    settings.setLayer(params.at(static_cast<std::size_t>(index)), layer);
  return project.sequenceData;
}

void saveProject(const std::filesystem::path& path, EffectSession& session,
                 const ParamSettings& settings) {
  pfhost::EffectInstance& instance = session.instance();
  std::map<A_long, pfhost::LayerAssignment> layers;
  for (const ParamInfo& param : settings.table().all()) {
    if (param.index == 0 || param.def.param_type != PF_Param_LAYER) continue;
    pfhost::LayerAssignment layer = settings.layerOf(param);
    // Files are found again from anywhere; derived and generated layers are names, not files.
    if (layer.kind == pfhost::LayerAssignment::Kind::File && !DerivedLayer::parse(layer.path) &&
        layer.path.rfind("solid:", 0) != 0)
      layer.path = std::filesystem::absolute(layer.path).lexically_normal().string();
    layers.emplace(param.index, std::move(layer));
  }
  try {
    writeProjectFile(path, pfhost::captureProject(session.host(), instance, std::move(layers)));
  } catch (const pfhost::CommandError& e) {
    throw failure(pfhost::describeCommandError("the effect could not save its sequence data", e));
  }
}

}  // namespace frontend
