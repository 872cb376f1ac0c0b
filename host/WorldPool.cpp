// World allocation and disposal for the world suites.
#include "WorldPool.h"

#include <new>

#include "BandedTransfer.h"

namespace pfhost {

PF_Err WorldPool::make(A_long width, A_long height, Depth depth, PF_EffectWorld& record,
                       A_long threads) {
  if (width < 0 || height < 0) return PF_Err_BAD_CALLBACK_PARAM;
  std::unique_ptr<World> world;
  try {
    world = std::make_unique<World>(transfer::clearedInBands(threads, width, height, depth));
  } catch (const std::bad_alloc&) {
    return PF_Err_OUT_OF_MEMORY;
  }
  record = world->effectWorld();
  record.platform_ref = world.get();
  std::lock_guard guard(mutex);
  worlds.emplace(world.get(), std::move(world));
  return PF_Err_NONE;
}

PF_Err WorldPool::dispose(PF_EffectWorld& record) {
  std::lock_guard guard(mutex);
  if (worlds.erase(record.platform_ref) == 0) return PF_Err_BAD_CALLBACK_PARAM;
  record.data = nullptr;
  record.platform_ref = nullptr;
  return PF_Err_NONE;
}

std::size_t WorldPool::liveCount() const {
  std::lock_guard guard(mutex);
  return worlds.size();
}

}  // namespace pfhost
