// Preset files: parameter values and keyframes by parameter name, in JSON:
//   {"description": "star dots that turn",
//    "values": {"Dot Shape": "Star", "Dot Size": 12, "Center Position": "50%,50%"},
//    "keyframes": {"Global Rotation": [[0, 0], [24, 45, "hold"], [48, 90]]},
//    "background": "#F4F1EA"}
// A keyframe marked "hold" keeps its value until the next; the others ramp linearly.
// Points are given in percent of the layer ("50%,50%"), so a preset sits the same way on
// every size, or in layer pixels ([960, 540] or "960,540"). "background", when given, is the
// colour the render is laid over in every output, as paper under ink.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "JsonDocument.h"
#include "ParamSettings.h"

namespace frontend {

// What a preset says beside its values.
struct PresetInfo {
  std::string description;
  std::optional<PF_Pixel> background;
};

// Adds the preset's values and keyframes to `settings`. A value is what --set takes, as a
// JSON string, number, boolean (checkboxes) or array of numbers (colours R,G,B and points
// X,Y; points also "X%,Y%", when the settings know their layer). Throws UserError: exit 1 for
// an unreadable file, 2 for bad content (naming the file and the entry).
PresetInfo loadPreset(const std::filesystem::path& path, ParamSettings& settings);

// The "values" and "keyframes" members of `object`, a value of `doc` (a preset's root, or an
// entry of a file that holds presets), added as loadPreset() adds a file's.
void applyPreset(const JsonDocument& doc, const Json& object, ParamSettings& settings);

// Writes the value in force of every parameter (set, else the default; points in percent of a
// layer of that size) and every keyframe, with the description and background of `info` when
// it has them. The file appears whole or not at all.
void savePreset(const std::filesystem::path& path, const ParamSettings& settings, int layerWidth,
                int layerHeight, const PresetInfo& info = {});

}  // namespace frontend
