// The values and keyframes a user gives the effect's parameters, by host index, before they
// are handed to an effect instance.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ParamTable.h"

namespace cli {

struct Keyframe {
  double frame = 0.0;
  ParamValue value;
};

class ParamSettings {
 public:
  explicit ParamSettings(const ParamTable& table) : table_(&table) {}

  // "NAME=VALUE" as --set gives it; the name is everything before the first '='.
  void setFromText(const std::string& assignment);
  // "NAME@FRAME=VALUE" as --key gives it; FRAME may be fractional.
  void keyFromText(const std::string& assignment);

  void set(const ParamInfo& param, ParamValue value) { values_[param.index] = std::move(value); }
  // A keyframe at a frame replaces one already there.
  void key(const ParamInfo& param, double frame, ParamValue value);

  const ParamTable& table() const { return *table_; }
  const std::map<int, ParamValue>& values() const { return values_; }
  const std::map<int, std::vector<Keyframe>>& keyframes() const { return keyframes_; }

  // The value in force at a parameter when no keyframe decides: the one set, else its default.
  ParamValue valueOf(const ParamInfo& param, int layerWidth, int layerHeight) const;

 private:
  const ParamTable* table_;
  std::map<int, ParamValue> values_;
  std::map<int, std::vector<Keyframe>> keyframes_;  // sorted by frame
};

}  // namespace cli
