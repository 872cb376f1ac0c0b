// The settings file as the effect reads it at parameter setup: its stored defaults become the
// parameters' defaults, a new instance renders a small frame with them, and a preset of them
// reads back.
#include <cstddef>
#include <cstdint>

#include "CliError.h"
#include "FuzzHost.h"
#include "HostError.h"
#include "ParamSettings.h"
#include "ParamTable.h"
#include "Preset.h"
#include "World.h"

namespace {

// The defaults in force, saved as a preset, are what --preset takes back.
void checkPresetOfDefaults(const pfhost::Host& host) {
  const cli::ParamTable table(host.params());
  const auto path = fuzz::scratchFolder() / "defaults.json";
  cli::savePreset(path, cli::ParamSettings(table), 16, 16);
  cli::ParamSettings reread(table);
  try {
    cli::loadPreset(path, reread);
  } catch (const cli::CliError& e) {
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
