// The values, keyframes and layers a user gives the effect's parameters, by host index, before
// they are handed to an effect instance: in the host's own value and layer types.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ParamTable.h"
#include "ParamTrack.h"
#include "ParamValueParser.h"
#include "Project.h"

namespace frontend {

struct Keyframe {
  double frame = 0.0;
  pfhost::ParamValue value;
  pfhost::Interpolation interpolation = pfhost::Interpolation::Linear;
};

class ParamSettings {
 public:
  // `layer`, when known, lets points be given in percent of it.
  explicit ParamSettings(const ParamTable& table, LayerSize layer = {})
      : table_(&table), layer_(layer) {}

  // "NAME=VALUE" as --set gives it; the name is everything before the first '='.
  void setFromText(const std::string& assignment);
  // "NAME@FRAME=VALUE" as --key gives it; FRAME may be fractional.
  void keyFromText(const std::string& assignment);
  // A value's text as --set and --key take it, for a parameter of any kind.
  void setText(const ParamInfo& param, const std::string& text);
  void keyText(const ParamInfo& param, double frame, const std::string& text,
               std::optional<pfhost::Interpolation> interpolation = std::nullopt);

  void set(const ParamInfo& param, const pfhost::ParamValue& value) {
    values_[param.index] = value;
  }
  void setLayer(const ParamInfo& param, pfhost::LayerAssignment layer) {
    layers_[param.index] = std::move(layer);
  }
  // A keyframe at a frame replaces one already there, keeping its interpolation unless one is
  // given (a new keyframe is Linear). Throws UserError (exit 2) for a layer.
  void key(const ParamInfo& param, double frame, const pfhost::ParamValue& value,
           std::optional<pfhost::Interpolation> interpolation = std::nullopt);
  // The parameter's keyframes dropped: its value holds at every frame.
  void clearKeyframes(const ParamInfo& param) { keyframes_.erase(param.index); }

  const ParamTable& table() const { return *table_; }
  const LayerSize& layer() const { return layer_; }
  const std::map<int, pfhost::ParamValue>& values() const { return values_; }
  const std::map<int, pfhost::LayerAssignment>& layers() const { return layers_; }
  const std::map<int, std::vector<Keyframe>>& keyframes() const { return keyframes_; }

  // What is in force at a parameter when no keyframe decides: the one set, else its default.
  pfhost::ParamValue valueOf(const ParamInfo& param, int layerWidth, int layerHeight) const;
  pfhost::LayerAssignment layerOf(const ParamInfo& param) const;

 private:
  const ParamTable* table_;
  LayerSize layer_;
  std::map<int, pfhost::ParamValue> values_;
  std::map<int, pfhost::LayerAssignment> layers_;
  std::map<int, std::vector<Keyframe>> keyframes_;  // sorted by frame
};

}  // namespace frontend
