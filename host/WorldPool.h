// The worlds an effect makes through the world suite during one call.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "World.h"

namespace pfhost {

// Each world's record carries its owner in platform_ref, so dispose finds it again; worlds
// the effect never disposes are freed with the pool, at the end of the call.
class WorldPool {
 public:
  // New cleared world of the given size and depth written into `record`; cleared in bands on
  // up to `threads` threads, as a render that has them shares its large passes.
  PF_Err make(A_long width, A_long height, Depth depth, PF_EffectWorld& record, A_long threads = 1);
  // Frees the world behind `record` and clears the record's data pointer.
  PF_Err dispose(PF_EffectWorld& record);
  std::size_t liveCount() const;

 private:
  mutable std::mutex mutex;
  std::map<const void*, std::unique_ptr<World>> worlds;
};

}  // namespace pfhost
