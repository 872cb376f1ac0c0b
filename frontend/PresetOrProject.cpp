// Telling presets from projects by their content, not by their file names.
#include "PresetOrProject.h"

#include "JsonDocument.h"
#include "Preset.h"
#include "ProjectSettings.h"

namespace frontend {

SettingsFileExtras loadPresetOrProject(const std::filesystem::path& path, const pfhost::Host& host,
                                       ParamSettings& settings, int width, int height) {
  const JsonDocument doc = JsonDocument::readFile(path, "preset or project");
  if (doc.root().is_object() && JsonDocument::find(doc.root(), "format") != nullptr)
    return {loadProject(path, host, settings, width, height), std::nullopt};
  return {std::nullopt, loadPreset(path, settings).background};
}

}  // namespace frontend
