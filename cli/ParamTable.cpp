// Parameter lookup by name and the suggestions shown for a misspelt one.
#include "ParamTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include "CliError.h"

namespace cli {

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

std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> ParamTable::nearestNames(const std::string& name) const {
  std::vector<std::pair<std::size_t, const ParamInfo*>> ranked;
  for (const ParamInfo& p : params) {
    if (p.settable()) ranked.emplace_back(editDistance(name, p.name), &p);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> names;
  for (const auto& [distance, p] : ranked) {
    if (names.size() == 3 || distance > std::max<std::size_t>(3, name.size() / 2)) break;
    names.push_back(p->name);
  }
  return names;
}

const ParamInfo& ParamTable::find(const std::string& name) const {
  for (const ParamInfo& p : params) {
    if (p.settable() && p.name == name) return p;
  }
  std::string message = "unknown parameter '" + name + "'";
  const auto near = nearestNames(name);
  if (!near.empty()) {
    message += " (did you mean ";
    for (std::size_t i = 0; i < near.size(); ++i) {
      message += (i == 0 ? "'" : i + 1 == near.size() ? " or '" : ", '") + near[i] + "'";
    }
    message += "?";
  } else {
    message += " (";
  }
  message += " 'dotscreen params' lists every name)";
  throw usageError(message);
}

}  // namespace cli
