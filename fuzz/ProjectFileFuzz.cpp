// Project files: what the reader accepts is written again to a text that reads back to the
// same project, and restoring it into the effect either works or is refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CliError.h"
#include "FuzzHost.h"
#include "HostError.h"
#include "ProjectFile.h"
#include "World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pfhost::Project project;
  try {
    project = cli::parseProject(text, "fuzz project");
  } catch (const cli::CliError&) {
    return 0;
  }
  const std::string written = cli::formatProject(project);
  try {
    if (cli::formatProject(cli::parseProject(written, "written project")) != written)
      fuzz::fail("the project written again reads back as another project:\n" + written);
  } catch (const cli::CliError& e) {
    fuzz::fail(std::string("the project written again is refused: ") + e.what());
  }
  // Layer files are not read: the paths are the input's, so every layer gets a small world.
  const auto layer = std::make_shared<const pfhost::World>(4, 4, pfhost::Depth::Bits8);
  try {
    pfhost::checkProject(fuzz::host(), project, "fuzz project");
    pfhost::restoreProject(fuzz::host(), project, 16, 16, [&](const std::string&) { return layer; });
  } catch (const pfhost::HostError&) {
  }
  return 0;
}
