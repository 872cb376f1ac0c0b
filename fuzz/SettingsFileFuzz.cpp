// The settings file as the effect reads it at parameter setup: its stored defaults become the
// parameters' defaults, and a new instance renders a small frame with them.
#include <cstddef>
#include <cstdint>

#include "FuzzHost.h"
#include "HostError.h"
#include "World.h"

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
  } catch (const pfhost::HostError&) {
  }
  return 0;
}
