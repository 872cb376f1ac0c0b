// Project files: what the reader accepts is written again to a text that reads back to the
// same project; the command takes from it only values that --set would take too; and
// restoring it into the effect either works or is refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHost.h"
#include "HostError.h"
#include "ParamSettings.h"
#include "ParamValueParser.h"
#include "ProjectFile.h"
#include "ProjectSettings.h"
#include "UserError.h"
#include "World.h"

namespace {

// Every value the command took from the project passes the checks of the command line.
void checkAsOnTheCommandLine(const frontend::ParamSettings& settings) {
  const auto check = [&](int index, const pfhost::ParamValue& value) {
    const frontend::ParamInfo& param = settings.table().all().at(static_cast<std::size_t>(index));
    const std::string text = frontend::formatParamValue(param, value);
    try {
      frontend::parseParamValue(param, text);
    } catch (const frontend::UserError& e) {
      fuzz::fail("the project gives '" + param.name + "' a value --set refuses: " + e.what());
    }
  };
  for (const auto& [index, value] : settings.values()) check(index, value);
  for (const auto& [index, keys] : settings.keyframes())
    for (const frontend::Keyframe& key : keys) check(index, key.value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::table();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pfhost::Project project;
  try {
    project = frontend::parseProject(text, "fuzz project");
  } catch (const frontend::UserError&) {
    return 0;
  }
  const std::string written = frontend::formatProject(project);
  try {
    if (frontend::formatProject(frontend::parseProject(written, "written project")) != written)
      fuzz::fail("the project written again reads back as another project:\n" + written);
  } catch (const frontend::UserError& e) {
    fuzz::fail(std::string("the project written again is refused: ") + e.what());
  }
  frontend::ParamSettings settings(fuzz::table());
  try {
    frontend::loadProject(fuzz::writeScratchFile("project.json", data, size), fuzz::host(),
                          settings, 16, 16);
    checkAsOnTheCommandLine(settings);
  } catch (const frontend::UserError&) {
  }
  // Layer files are not read: the paths are the input's, so every layer gets a small world.
  const auto layer = std::make_shared<const pfhost::World>(4, 4, pfhost::Depth::Bits8);
  try {
    pfhost::checkProject(fuzz::host(), project, "fuzz project");
    pfhost::restoreProject(fuzz::host(), project, 16, 16,
                           [&](const std::string&) { return layer; });
  } catch (const pfhost::HostError&) {
  }
  return 0;
}
