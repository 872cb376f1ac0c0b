// Several instances of the effect applied to one layer, as a host applies an effect stack:
// each instance renders the layer, and its result combines with what lies below it (the base,
// then the instances before it) by its own rule. Stack files, in JSON:
//
//   {"description": "four inks multiplied over paper",    optional, for lists of looks
//    "base": "#FFFFFF",                                    below the first instance: #RRGGBB,
//                                                          #AARRGGBB or "none" (the default)
//    "instances": [
//      {"name": "cyan",                                    optional, for messages
//       "look": "newsprint",                               optional, a built-in look
//       "preset": "ink.json",                              optional, beside the stack file
//       "values": {"Custom Map Layer 1": "sep:c"},         as a preset's, on top of those
//       "keyframes": {"Global Rotation": [[0, 15]]},
//       "combine": "multiply"},                            "normal" (the default) or "multiply"
//      ...]}
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "ParamSettings.h"
#include "StackCombine.h"

namespace frontend {

struct StackEntry {
  std::string label;  // "instance 2 (cyan)", for messages
  ParamSettings settings;
  CombineMode combine = CombineMode::Normal;
};

struct EffectStack {
  PF_Pixel base{0, 0, 0, 0};  // 8-bit, alpha first
  std::vector<StackEntry> entries;
};

// The stack file at `path`, its values checked against `table`. Throws UserError: exit 1 for a
// file that cannot be read, 2 for bad content (naming the place in the file).
// Points in percent are of a layer of size `layer`.
EffectStack loadStack(const std::filesystem::path& path, const ParamTable& table,
                      const LayerSize& layer = {});

// True when the JSON file at `path` is a stack rather than a preset (it has "instances").
bool isStackFile(const std::filesystem::path& path);

// A stack made into instances of one session's effect, and its frames.
class StackRenderer {
 public:
  // One instance per entry on a layer of that size, as EffectSession::configure makes its own.
  StackRenderer(EffectSession& session, const EffectStack& stack, std::int32_t width,
                std::int32_t height, pfhost::Depth depth);

  // The base, then each instance's render of `input` combined onto it, bottom first.
  // Thread-safe across frames.
  pfhost::World render(const pfhost::World& input, int frame, const RenderSettings& settings) const;
  // The out flags of every instance's PF_Cmd_QUERY_DYNAMIC_FLAGS at `frame`, together.
  PF_OutFlags queryDynamicFlags(int frame) const;

 private:
  struct Layer {
    std::unique_ptr<pfhost::EffectInstance> instance;
    CombineMode combine;
  };
  EffectSession* session_;
  PF_Pixel base_;
  std::vector<Layer> layers_;
};

}  // namespace frontend
