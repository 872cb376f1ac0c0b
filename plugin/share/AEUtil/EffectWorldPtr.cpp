// EffectWorldPtr: sharing and disposal.
#include "share/AEUtil/EffectWorldPtr.h"

#include <new>
#include <utility>

#include "share/AEUtil/WorldSuite.h"

namespace AEUtil {

EffectWorldPtr::EffectWorldPtr(const SPBasicSuite* basic, PF_ProgPtr effectRef)
    : block(new (std::nothrow) Block{basic, effectRef, PF_EffectWorld{}, 1}) {}

EffectWorldPtr::EffectWorldPtr(const EffectWorldPtr& other) noexcept
    : block(other.block), world(other.world) {
  if (block) ++block->count;
}

EffectWorldPtr::EffectWorldPtr(EffectWorldPtr&& other) noexcept
    : block(std::exchange(other.block, nullptr)), world(std::exchange(other.world, nullptr)) {}

EffectWorldPtr& EffectWorldPtr::operator=(EffectWorldPtr other) noexcept {
  std::swap(block, other.block);
  std::swap(world, other.world);
  return *this;
}

EffectWorldPtr::~EffectWorldPtr() { release(); }

long EffectWorldPtr::useCount() const noexcept { return block ? block->count : 0; }

void EffectWorldPtr::release() noexcept {
  if (!block || --block->count > 0) return;
  if (world) WorldSuite::disposeWorld(block->basic, block->effectRef, world);
  delete block;
  block = nullptr;
  world = nullptr;
}

}  // namespace AEUtil
