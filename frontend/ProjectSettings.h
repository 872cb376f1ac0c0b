// Project files on the command line: an instance saved by 'dotscreen render --save-project'
// and loaded by '--project', as values and keyframes the other options can override.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "EffectSession.h"
#include "ParamSettings.h"

namespace frontend {

// Adds the project's values, keyframes and layers to `settings`, for a layer of width x height
// (points keep their place relative to the layer when its size differs from the project's),
// and returns the project's flat sequence data. Throws UserError: exit 1 for a file that cannot
// be read, 2 for bad content or a project of another effect or parameter list.
std::vector<std::uint8_t> loadProject(const std::filesystem::path& path, const pfhost::Host& host,
                                      ParamSettings& settings, int width, int height);

// Saves the session's configured instance (its values, keyframes and flat sequence data) with
// the layers of `settings`, files by their absolute paths. The file appears whole or not at all.
void saveProject(const std::filesystem::path& path, EffectSession& session,
                 const ParamSettings& settings);

}  // namespace frontend
