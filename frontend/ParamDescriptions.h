// What each of the effect's parameters does in the picture, in the front ends' own words. The
// effect's registration stays the source of kinds, ranges and defaults; this table adds only
// what the effect does not say: the units a value is in and a one-line description.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct ParamDescription {
  std::string units;  // empty where a value has none (popups, checkboxes, groups)
  std::string text;   // one line, lower case, no full stop
};

// The description of a parameter by its exact name (effector parameters end in their group's
// number: "Size 2", "Effector3"); nothing for a name the table does not know.
std::optional<ParamDescription> describeParam(const std::string& name);

// Every name the table describes, the effector groups' names spelt out for groups 1 to 3.
std::vector<std::string> describedParamNames();

}  // namespace frontend
