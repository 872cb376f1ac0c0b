// The host definitions fetched by one reading operation (one render, one dialog action).
#pragma once

#include <cstdint>

#include "PF_Params.h"

namespace dotscreen::params {

// The registry's tables, and so the host indices, stop at this many descriptors.
inline constexpr std::int32_t kMaxParams = 512;

// Indexed by host index (1..kMaxParams; entry 0, the input layer, is never used). About
// 80 KB, so callers may keep it on the heap. Starts with every `fetched` flag clear.
struct ParamReadState {
  struct Entry {
    PF_ParamDef def;
    bool fetched;
  };

  Entry& at(std::int32_t hostIndex) { return entries[hostIndex]; }
  const Entry& at(std::int32_t hostIndex) const { return entries[hostIndex]; }

  Entry entries[kMaxParams + 1] = {};
};

}  // namespace dotscreen::params
