// The effect's parameters as the host recorded them at parameter setup, found by their exact
// names.
#pragma once

#include <string>
#include <vector>

#include "NearestNames.h"
#include "PF_Params.h"

namespace frontend {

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

  // Throws UserError (exit 2) for an unknown name, suggesting the nearest names.
  const ParamInfo& find(const std::string& name) const;

  // Up to three settable names nearest `name` by case-insensitive edit distance.
  std::vector<std::string> nearestNames(const std::string& name) const;

 private:
  std::vector<ParamInfo> params;
};

}  // namespace frontend
