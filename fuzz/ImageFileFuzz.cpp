// Image files as the command reads inputs and layers. The first byte chooses the file name's
// extension (the reader goes by the content, but the name is what a user gives) and the depth
// to read at; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzHost.h"
#include "ImageFile.h"
#include "UserError.h"

namespace {

constexpr std::uint64_t kFrameBudget = std::uint64_t{256} << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  constexpr const char* kNames[] = {"input.png", "input.tif", "input.exr", "input.jpg",
                                    "input.tga"};
  constexpr std::optional<pfhost::Depth> kDepths[] = {std::nullopt, pfhost::Depth::Bits8,
                                                      pfhost::Depth::Bits16, pfhost::Depth::Bits32};
  const char* name = kNames[(data[0] & 7) % 5];
  const std::optional<pfhost::Depth> depth = kDepths[(data[0] >> 3) & 3];
  const auto path = fuzz::writeScratchFile(name, data + 1, size - 1);
  try {
    frontend::ImageFileReader reader(path);
    const pfhost::Depth readDepth = depth.value_or(reader.depth());
    // The reader makes the frame the header describes, as large as the host and the machine
    // take; past this budget only the header is read, so the fuzzer's memory limit flags what a
    // file makes the reader allocate beyond its frame, not a large frame.
    const std::uint64_t bytes = std::uint64_t{static_cast<std::uint32_t>(reader.width())} *
                                static_cast<std::uint32_t>(reader.height()) *
                                (readDepth == pfhost::Depth::Bits8    ? 4
                                 : readDepth == pfhost::Depth::Bits16 ? 8
                                                                      : 16);
    if (bytes > kFrameBudget) return 0;
    reader.read(readDepth);
  } catch (const frontend::UserError&) {
  }
  return 0;
}
