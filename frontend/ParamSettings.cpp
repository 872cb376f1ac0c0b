// Assignments from the command line and their bookkeeping.
#include "ParamSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ParamValueParser.h"
#include "UserError.h"

namespace frontend {

namespace {

// Layers are still images: the same at every time.
void checkKeyable(const ParamInfo& param) {
  if (param.def.param_type == PF_Param_LAYER)
    throw usageError("'" + param.name + "' is a layer: it takes no keyframes");
}

}  // namespace

void ParamSettings::setFromText(const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw usageError("bad --set '" + assignment + "' (give \"NAME=VALUE\", e.g. \"Dot Size=12\")");
  }
  setText(table_->find(assignment.substr(0, eq)), assignment.substr(eq + 1));
}

void ParamSettings::keyFromText(const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  const std::size_t at = eq == std::string::npos ? std::string::npos : assignment.rfind('@', eq);
  const auto bad = [&] {
    return usageError("bad --key '" + assignment +
                      "' (give \"NAME@FRAME=VALUE\", e.g. \"Global Rotation@48=90\")");
  };
  if (at == std::string::npos || at == 0) throw bad();
  const ParamInfo& param = table_->find(assignment.substr(0, at));
  const std::string frameText = assignment.substr(at + 1, eq - at - 1);
  double frame = 0.0;
  const auto [end, err] =
      std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
  if (frameText.empty() || err != std::errc() || end != frameText.data() + frameText.size() ||
      !std::isfinite(frame)) {
    throw bad();
  }
  keyText(param, frame, assignment.substr(eq + 1));
}

void ParamSettings::setText(const ParamInfo& param, const std::string& text) {
  if (param.def.param_type == PF_Param_LAYER) {
    setLayer(param, parseLayer(param, text));
  } else {
    set(param, parseParamValue(param, text, layer_));
  }
}

void ParamSettings::keyText(const ParamInfo& param, double frame, const std::string& text,
                            std::optional<pfhost::Interpolation> interpolation) {
  checkKeyable(param);
  key(param, frame, parseParamValue(param, text, layer_), interpolation);
}

void ParamSettings::key(const ParamInfo& param, double frame, const pfhost::ParamValue& value,
                        std::optional<pfhost::Interpolation> interpolation) {
  checkKeyable(param);
  auto& keys = keyframes_[param.index];
  const auto pos = std::lower_bound(keys.begin(), keys.end(), frame,
                                    [](const Keyframe& k, double f) { return k.frame < f; });
  if (pos != keys.end() && pos->frame == frame) {
    pos->value = value;
    if (interpolation) pos->interpolation = *interpolation;
  } else {
    keys.insert(pos, Keyframe{frame, value, interpolation.value_or(pfhost::Interpolation::Linear)});
  }
}

pfhost::ParamValue ParamSettings::valueOf(const ParamInfo& param, int layerWidth,
                                          int layerHeight) const {
  const auto it = values_.find(param.index);
  return it != values_.end() ? it->second : defaultParamValue(param, layerWidth, layerHeight);
}

pfhost::LayerAssignment ParamSettings::layerOf(const ParamInfo& param) const {
  const auto it = layers_.find(param.index);
  return it != layers_.end() ? it->second : defaultLayer(param);
}

}  // namespace frontend
