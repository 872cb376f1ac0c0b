// Flat sequence data as a saved project brings it back: the effect restores its sequence data
// from the bytes, then renders a small frame. The first byte chooses the depth and the render
// path; the rest is the flat data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzHost.h"
#include "HostError.h"
#include "World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  constexpr pfhost::Depth kDepths[] = {pfhost::Depth::Bits8, pfhost::Depth::Bits16,
                                       pfhost::Depth::Bits32};
  const pfhost::Depth depth = kDepths[(data[0] & 3) % 3];
  const pfhost::RenderPath path =
      (data[0] & 4) != 0 ? pfhost::RenderPath::Smart : pfhost::RenderPath::Classic;
  const std::vector<std::uint8_t> flat(data + 1, data + size);
  try {
    const pfhost::World input(16, 16, depth);
    const auto instance = fuzz::host().restoreInstance(input.width(), input.height(), flat);
    instance->render({.depth = depth, .path = path, .input = &input});
    instance->flatten();
  } catch (const pfhost::HostError&) {
  }
  return 0;
}
