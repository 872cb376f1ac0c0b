// The settings file as the effect reads it at parameter setup: its stored defaults become the
// parameters' defaults, a new instance renders a small frame with them, and a preset of them
// reads back.
#include <cstddef>
#include <cstdint>

#include "FuzzHost.h"
#include "HostError.h"
#include "ParamSettings.h"
#include "ParamTable.h"
#include "Preset.h"
#include "UserError.h"
#include "World.h"

namespace {

// The defaults in force, saved as a preset, are what --preset takes back.
void checkPresetOfDefaults(const pfhost::Host& host) {
  const frontend::ParamTable table(host.params());
  const auto path = fuzz::scratchFolder() / "defaults.json";
  frontend::savePreset(path, frontend::ParamSettings(table), 16, 16);
  // Points are saved in percent of the layer, which reading them back needs.
  frontend::ParamSettings reread(table, frontend::LayerSize{16, 16});
  try {
    frontend::loadPreset(path, reread);
  } catch (const frontend::UserError& e) {
    fuzz::fail(std::string("the preset of the stored defaults is refused: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::settingsFile();
  fuzz::plugin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratchFile(fuzz::settingsFile(), data, size);
  try {
    pfhost::Host host(fuzz::plugin());
    const pfhost::World input(16, 16, pfhost::Depth::Bits8);
    const auto instance = host.createInstance(input.width(), input.height());
    instance->render({.input = &input});
    checkPresetOfDefaults(host);
  } catch (const pfhost::HostError&) {
  }
  return 0;
}
