// Values as --set and presets give them, for every kind of parameter: the first byte chooses
// the parameter, the rest is the text. A value the parser accepts is formatted to a text that
// parses back to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "ParamValueParser.h"
#include "UserError.h"

namespace {

const std::vector<const frontend::ParamInfo*>& settableParams() {
  static const std::vector<const frontend::ParamInfo*> params = [] {
    std::vector<const frontend::ParamInfo*> found;
    for (const frontend::ParamInfo& p : fuzz::table().all())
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
  const frontend::ParamInfo& param = *settableParams()[data[0] % settableParams().size()];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (param.def.param_type == PF_Param_LAYER) {
    try {
      const pfhost::LayerAssignment layer = frontend::parseLayer(param, text);
      if (!(frontend::parseLayer(param, frontend::formatLayer(layer)) == layer))
        fuzz::fail("the layer of '" + param.name + "' reads back as another");
    } catch (const frontend::UserError&) {
    }
    return 0;
  }
  pfhost::ParamValue value;
  try {
    value = frontend::parseParamValue(param, text);
  } catch (const frontend::UserError&) {
    return 0;
  }
  const std::string written = frontend::formatParamValue(param, value);
  try {
    if (!(frontend::parseParamValue(param, written) == value))
      fuzz::fail("'" + written + "' of '" + param.name + "' reads back as another value");
  } catch (const frontend::UserError& e) {
    fuzz::fail("'" + written + "' of '" + param.name + "' is refused: " + e.what());
  }
  return 0;
}
