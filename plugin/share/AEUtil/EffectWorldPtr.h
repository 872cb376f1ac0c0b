// A reference-counted owning handle of one host world.
#pragma once

#include "PF_EffectAPI.h"

namespace AEUtil {

// Copies share one block (basic suite, effect reference, world record, count of holders).
// When the last holder goes, the world is disposed through the world suite, if one was
// made into the block, and the block is freed. The count is a plain integer: a handle
// stays within the call that made it.
class EffectWorldPtr {
 public:
  EffectWorldPtr() = default;
  EffectWorldPtr(const SPBasicSuite* basic, PF_ProgPtr effectRef);
  EffectWorldPtr(const EffectWorldPtr& other) noexcept;
  EffectWorldPtr(EffectWorldPtr&& other) noexcept;
  EffectWorldPtr& operator=(EffectWorldPtr other) noexcept;
  ~EffectWorldPtr();

  // The world record, null until a world has been made into the block.
  PF_EffectWorld* get() const noexcept { return world; }
  PF_EffectWorld* operator->() const noexcept { return world; }
  explicit operator bool() const noexcept { return world != nullptr; }

  long useCount() const noexcept;

 private:
  friend class WorldSuite;

  struct Block {
    const SPBasicSuite* basic;
    PF_ProgPtr effectRef;
    PF_EffectWorld world;
    long count;
  };

  void release() noexcept;

  Block* block = nullptr;
  PF_EffectWorld* world = nullptr;
};

}  // namespace AEUtil
