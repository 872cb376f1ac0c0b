// Text values of the command line and presets, checked against a parameter's kind and range,
// as the host's values and layer assignments.
#pragma once

#include <optional>
#include <string>

#include "ParamTable.h"
#include "ParamTrack.h"
#include "Project.h"

namespace frontend {

// The layer the values are for, when known: points may then be given in percent of its sides.
struct LayerSize {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
};

// By kind: integer and float sliders a number in the valid range (a percent slider also takes
// "50%"); angles degrees; checkboxes on/off/true/false/1/0; popups an item's text (any case)
// or its 1-based number; colours "#RRGGBB" or "R,G,B"; points "X,Y" in layer pixels, or each
// coordinate in percent of the layer's side ("50%,25%") when `layer` is known. Angles and
// points become 16.16 fixed-point numbers, rounded to nearest. Throws UserError (exit 2) naming
// the parameter, the text and what is accepted; layer parameters go through parseLayer.
pfhost::ParamValue parseParamValue(const ParamInfo& param, const std::string& text,
                                   const LayerSize& layer = {});
// "#RRGGBB" or "R,G,B" as an opaque colour, or nothing for any other text.
std::optional<PF_Pixel> parseColorText(const std::string& text);
// The range checks of parseParamValue for a value of the parameter's kind from any other source
// (a project file): throws UserError (exit 2) with the message its text would get.
void checkParamValue(const ParamInfo& param, const pfhost::ParamValue& value);
// "self", "none" or an image file.
pfhost::LayerAssignment parseLayer(const ParamInfo& param, const std::string& text);

// The texts the parsers read back to the same value: angles and points in the shortest
// decimals that round to the same 16.16 numbers.
std::string formatParamValue(const ParamInfo& param, const pfhost::ParamValue& value);
std::string formatLayer(const pfhost::LayerAssignment& layer);
// A point in percent of a known layer, "50%,25%": the shortest decimals that parseParamValue
// reads back to the same pixels of that layer.
std::string formatPercentPoint(const pfhost::ParamValue& value, const LayerSize& layer);

// The registered defaults; points are turned from percent into pixels of a layer of that size.
pfhost::ParamValue defaultParamValue(const ParamInfo& param, int layerWidth, int layerHeight);
pfhost::LayerAssignment defaultLayer(const ParamInfo& param);

// A 16.16 number as the shortest decimal that rounds back to it.
double shortestFixed(PF_Fixed v);

// "0 to 1000", "one of Circle, Square, ...": what the parameter accepts.
std::string acceptedValues(const ParamInfo& param);

}  // namespace frontend
