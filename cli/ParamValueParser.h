// Text values of the command line and presets, checked against a parameter's kind and range.
#pragma once

#include <string>

#include "ParamTable.h"

namespace cli {

// By kind: integer and float sliders a number in the valid range (a percent slider also takes
// "50%"); angles degrees; checkboxes on/off/true/false/1/0; popups an item's text (any case)
// or its 1-based number; colours "#RRGGBB" or "R,G,B"; points "X,Y" in layer pixels; layers
// "self", "none" or an image file. Throws CliError (exit 2) naming the parameter, the text
// and what is accepted.
ParamValue parseParamValue(const ParamInfo& param, const std::string& text);

// The text parseParamValue reads back to the same value.
std::string formatParamValue(const ParamInfo& param, const ParamValue& value);

// The registered default; points are turned from percent into pixels of a layer of that size.
ParamValue defaultParamValue(const ParamInfo& param, int layerWidth, int layerHeight);

// "0 to 1000", "one of Circle, Square, ...": what the parameter accepts.
std::string acceptedValues(const ParamInfo& param);

}  // namespace cli
