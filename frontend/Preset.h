// Preset files: parameter values and keyframes by parameter name, in JSON:
//   {"values": {"Dot Shape": "Star", "Dot Size": 12},
//    "keyframes": {"Global Rotation": [[0, 0], [24, 45, "hold"], [48, 90]]}}
// A keyframe marked "hold" keeps its value until the next; the others ramp linearly.
#pragma once

#include <filesystem>

#include "ParamSettings.h"

namespace frontend {

// Adds the preset's values and keyframes to `settings`. A value is what --set takes, as a
// JSON string, number, boolean (checkboxes) or array of numbers (colours R,G,B and points
// X,Y). Throws UserError: exit 1 for an unreadable file, 2 for bad content (naming the entry).
void loadPreset(const std::filesystem::path& path, ParamSettings& settings);

// Writes the value in force of every parameter (set, else the default; points in pixels of a
// layer of that size) and every keyframe. The file appears whole or not at all.
void savePreset(const std::filesystem::path& path, const ParamSettings& settings, int layerWidth,
                int layerHeight);

}  // namespace frontend
