// Parameter lookup by name and the suggestions shown for a misspelt one.
#include "ParamTable.h"

#include <cstring>

#include "UserError.h"

namespace frontend {

bool ParamInfo::settable() const {
  return index > 0 && def.param_type != PF_Param_GROUP_START &&
         def.param_type != PF_Param_GROUP_END && !name.empty();
}

bool ParamInfo::isSeparator(int item) const {
  return item >= 1 && item <= static_cast<int>(items.size()) &&
         items[static_cast<std::size_t>(item - 1)].starts_with("(-");
}

ParamTable::ParamTable(const std::vector<PF_ParamDef>& defs) {
  params.reserve(defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ParamInfo info;
    info.index = static_cast<int>(i);
    info.def = defs[i];
    info.name.assign(defs[i].name, strnlen(defs[i].name, sizeof defs[i].name));
    if (defs[i].param_type == PF_Param_POPUP && defs[i].u.pd.u.namesptr != nullptr) {
      std::string text = defs[i].u.pd.u.namesptr;
      for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        info.items.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      info.def.u.pd.u.namesptr = nullptr;  // the copy above outlives the effect's text
    }
    params.push_back(std::move(info));
  }
}

std::vector<std::string> ParamTable::nearestNames(const std::string& name) const {
  std::vector<std::string> settable;
  for (const ParamInfo& p : params) {
    if (p.settable()) settable.push_back(p.name);
  }
  return frontend::nearestNames(name, settable);
}

const ParamInfo& ParamTable::find(const std::string& name) const {
  for (const ParamInfo& p : params) {
    if (p.settable() && p.name == name) return p;
  }
  const std::string hint = didYouMean(nearestNames(name));
  throw usageError("unknown parameter '" + name + "' (" + (hint.empty() ? "" : hint + " ") +
                   "'dotscreen params' lists every name)");
}

}  // namespace frontend
