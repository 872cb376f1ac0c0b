// What the fuzz targets share: the effect loaded once into the host, a scratch folder of the
// process's own for the files an input reaches only by path, and the effect's settings kept
// there instead of the user's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "Host.h"
#include "ParamTable.h"
#include "PluginModule.h"

namespace fuzz {

// Made at the first call, removed at exit; XDG_CONFIG_HOME points into it, so the effect's
// settings file is <scratch>/config/VELLUM/Tonework/Dotscreen.ini.
const std::filesystem::path& scratchFolder();
const std::filesystem::path& settingsFile();

std::shared_ptr<pfhost::PluginModule> plugin();
// One host for the whole run, set up with no settings file; and its parameters.
pfhost::Host& host();
const frontend::ParamTable& table();

// Writes the bytes to `name` in the scratch folder, replacing what was there.
std::filesystem::path writeScratchFile(const std::filesystem::path& name, const std::uint8_t* data,
                                       std::size_t size);

// Ends the run as a crash when a property of the code under test does not hold, so libFuzzer
// keeps the input: a fault is never only printed.
[[noreturn]] void fail(std::string_view what);

}  // namespace fuzz
