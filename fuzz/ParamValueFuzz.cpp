// Values as --set and presets give them, for every kind of parameter: the first byte chooses
// the parameter, the rest is the text. A value the parser accepts is formatted to a text that
// parses back to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CliError.h"
#include "FuzzHost.h"
#include "ParamValueParser.h"

namespace {

const std::vector<const cli::ParamInfo*>& settableParams() {
  static const std::vector<const cli::ParamInfo*> params = [] {
    std::vector<const cli::ParamInfo*> found;
    for (const cli::ParamInfo& p : fuzz::table().all())
      if (p.settable()) found.push_back(&p);
    return found;
  }();
  return params;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (settableParams().empty()) fuzz::fail("the effect has no settable parameter");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  const cli::ParamInfo& param = *settableParams()[data[0] % settableParams().size()];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (param.def.param_type == PF_Param_LAYER) {
    try {
      const pfhost::LayerAssignment layer = cli::parseLayer(param, text);
      if (!(cli::parseLayer(param, cli::formatLayer(layer)) == layer))
        fuzz::fail("the layer of '" + param.name + "' reads back as another");
    } catch (const cli::CliError&) {
    }
    return 0;
  }
  pfhost::ParamValue value;
  try {
    value = cli::parseParamValue(param, text);
  } catch (const cli::CliError&) {
    return 0;
  }
  const std::string written = cli::formatParamValue(param, value);
  try {
    if (!(cli::parseParamValue(param, written) == value))
      fuzz::fail("'" + written + "' of '" + param.name + "' reads back as another value");
  } catch (const cli::CliError& e) {
    fuzz::fail("'" + written + "' of '" + param.name + "' is refused: " + e.what());
  }
  return 0;
}
