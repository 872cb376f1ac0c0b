// A parameter as the effect registered it, in the terms every front end shows: its kind,
// default, ranges, units, popup items and what it does in the picture.
#pragma once

#include "JsonDocument.h"
#include "PF_Params.h"
#include "ParamTable.h"
#include "Project.h"

namespace frontend {

// "popup", "slider", "integer slider", "angle", "checkbox", "color", "point", "layer", "group",
// "group end".
const char* paramKind(PF_ParamType type);

// The effect's descriptor class of a kind of host parameter ("ParamAddFloatSlider").
const char* paramClass(PF_ParamType type);

// A value of `def` as the front ends write it: sliders and popups numbers, angles degrees,
// checkboxes 0 or 1, colours [r, g, b], points [x, y], layers "self" or "none"; null for a
// parameter without a value. The default is in percent of the layer for points, the value in
// layer pixels.
Json paramDefault(const PF_ParamDef& def);
Json paramValue(const PF_ParamDef& def);
// A layer parameter's assignment: "self", "none" or the file's name.
Json layerValue(const pfhost::LayerAssignment& layer);

// {index, id, name, class, kind, default, range, units, items, description}: range is
// {valid: [min, max], slider: [min, max]} (with decimals for a slider) or null; items the
// popup's choices without separators as [{number, text}], numbered as values accept them, or
// null.
Json paramFacts(const ParamInfo& param);

// A popup's items of paramFacts as one line: "1 Use Custom Map, 3 Radial, ..."; "" for null.
std::string paramItemsText(const Json& items);

}  // namespace frontend
