// The strict JSON reader of presets and projects. What it accepts, written out again, must read
// back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "JsonDocument.h"
#include "UserError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const frontend::JsonDocument doc(text, "fuzz input");
    const std::string written = doc.root().dump();
    try {
      const frontend::JsonDocument again(written, "written again");
      if (again.root() != doc.root()) fuzz::fail("the document read back differs: " + written);
    } catch (const frontend::UserError& e) {
      fuzz::fail(std::string("the document written again is refused: ") + e.what());
    }
  } catch (const frontend::UserError&) {
  }
  return 0;
}
