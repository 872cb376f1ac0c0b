// Preset files: what the reader accepts, the writer writes so that it reads back to the same
// values, layers and keyframes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "ParamSettings.h"
#include "Preset.h"
#include "UserError.h"

namespace {

constexpr int kLayerWidth = 64;
constexpr int kLayerHeight = 48;

bool sameKeyframes(const std::vector<frontend::Keyframe>* a,
                   const std::vector<frontend::Keyframe>* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->size() != b->size()) return false;
  for (std::size_t i = 0; i < a->size(); ++i)
    if ((*a)[i].frame != (*b)[i].frame || !((*a)[i].value == (*b)[i].value)) return false;
  return true;
}

const std::vector<frontend::Keyframe>* keyframesOf(const frontend::ParamSettings& s, int index) {
  const auto found = s.keyframes().find(index);
  return found == s.keyframes().end() ? nullptr : &found->second;
}

void checkSame(const frontend::ParamSettings& loaded, const frontend::ParamSettings& reread) {
  for (const frontend::ParamInfo& p : loaded.table().all()) {
    if (!p.settable()) continue;
    const bool same = p.def.param_type == PF_Param_LAYER
                          ? loaded.layerOf(p) == reread.layerOf(p)
                          : loaded.valueOf(p, kLayerWidth, kLayerHeight) ==
                                reread.valueOf(p, kLayerWidth, kLayerHeight);
    if (!same) fuzz::fail("the saved preset reads back another value of '" + p.name + "'");
    if (!sameKeyframes(keyframesOf(loaded, p.index), keyframesOf(reread, p.index)))
      fuzz::fail("the saved preset reads back other keyframes of '" + p.name + "'");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::table();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = fuzz::writeScratchFile("preset.json", data, size);
  frontend::ParamSettings loaded(fuzz::table(), frontend::LayerSize{kLayerWidth, kLayerHeight});
  try {
    frontend::loadPreset(path, loaded);
  } catch (const frontend::UserError&) {
    return 0;
  }
  const auto saved = fuzz::scratchFolder() / "saved.json";
  frontend::savePreset(saved, loaded, kLayerWidth, kLayerHeight);
  frontend::ParamSettings reread(fuzz::table(), frontend::LayerSize{kLayerWidth, kLayerHeight});
  try {
    frontend::loadPreset(saved, reread);
  } catch (const frontend::UserError& e) {
    fuzz::fail(std::string("the saved preset is refused: ") + e.what());
  }
  checkSame(loaded, reread);
  return 0;
}
