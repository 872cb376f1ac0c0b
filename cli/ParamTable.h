// The effect's parameters as the host recorded them at parameter setup, found by their exact
// names, with the typed values the command line gives them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "NearestNames.h"
#include "PF_Params.h"

namespace cli {

// A point in layer pixels of the full-resolution layer.
struct PointValue {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PointValue&) const = default;
};

// What a layer parameter shows: nothing, the effect's own input, or an image file.
struct LayerChoice {
  enum class Kind { None, Self, File } kind = Kind::None;
  std::string path;
  bool operator==(const LayerChoice&) const = default;
};

// One parameter's value by kind: integer sliders, checkboxes (0, 1) and popups (1-based item)
// hold int32; float sliders and angles (degrees) hold double.
using ParamValue = std::variant<std::int32_t, double, PF_Pixel, PointValue, LayerChoice>;

struct ParamInfo {
  int index = 0;  // host index: 0 is the input layer
  std::string name;
  PF_ParamDef def{};               // as registered: type, flags, ranges, defaults
  std::vector<std::string> items;  // popup items in order, separators "(-" included

  bool settable() const;             // every kind but the input layer and group ends/starts
  bool isSeparator(int item) const;  // 1-based
};

class ParamTable {
 public:
  ParamTable() = default;
  // defs[i] is the parameter at host index i; popup item texts are copied out.
  explicit ParamTable(const std::vector<PF_ParamDef>& defs);

  const std::vector<ParamInfo>& all() const { return params; }

  // Throws CliError (exit 2) for an unknown name, suggesting the nearest names.
  const ParamInfo& find(const std::string& name) const;

  // Up to three settable names nearest `name` by case-insensitive edit distance.
  std::vector<std::string> nearestNames(const std::string& name) const;

 private:
  std::vector<ParamInfo> params;
};

}  // namespace cli
