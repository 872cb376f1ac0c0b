// A settings file saved by the command, whichever of the two kinds it is: a preset (values and
// keyframes by name) or a project (a whole instance, with its layers and sequence data).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "Host.h"
#include "ParamSettings.h"

namespace frontend {

// What a settings file gives beside its values: a project's flat sequence data, a preset's
// paper (the colour every output is laid over).
struct SettingsFileExtras {
  std::optional<std::vector<std::uint8_t>> sequenceData;
  std::optional<PF_Pixel> background;
};

// Adds the file's values, keyframes and layers to `settings` for a layer of width x height. A
// file is a project when its "format" says so. Throws UserError as loadPreset and loadProject
// do.
SettingsFileExtras loadPresetOrProject(const std::filesystem::path& path, const pfhost::Host& host,
                                       ParamSettings& settings, int width, int height);

}  // namespace frontend
