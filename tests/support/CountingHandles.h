// Host handles for tests: made, locked, unlocked and disposed through the utility callbacks
// and the handle suite, with counts per handle and failures on request.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "PF_Blocks.h"

// One fake at a time is current (the callbacks carry no context); it must outlive its use.
class CountingHandles {
 public:
  CountingHandles() {
    current = this;
    utils.host_new_handle = &newHandle;
    utils.host_lock_handle = &lockHandle;
    utils.host_unlock_handle = &unlockHandle;
    utils.host_dispose_handle = &disposeHandle;
    utils.host_get_handle_size = &handleSize;
    suite = PF_HandleSuite1{&newHandle, &lockHandle, &unlockHandle, &disposeHandle, &handleSize};
  }
  ~CountingHandles() {
    if (current == this) current = nullptr;
  }
  CountingHandles(const CountingHandles&) = delete;
  CountingHandles& operator=(const CountingHandles&) = delete;

  // A handle holding a copy of `bytes`, as the host hands back saved data.
  PF_Handle make(const std::vector<std::uint8_t>& bytes) {
    PF_Handle h = newHandle(bytes.size());
    if (!bytes.empty()) std::memcpy(blocks[h].bytes.data(), bytes.data(), bytes.size());
    return h;
  }
  std::vector<std::uint8_t> bytes(PF_Handle h) const { return blocks.at(h).bytes; }
  int disposals(PF_Handle h) const { return blocks.count(h) ? blocks.at(h).disposed : 0; }
  int lockDepth(PF_Handle h) const { return blocks.at(h).locks; }
  // Handles made and not yet disposed.
  int live() const {
    int n = 0;
    for (const auto& [h, block] : blocks) n += block.disposed == 0;
    return n;
  }
  int totalDisposals() const {
    int n = 0;
    for (const auto& [h, block] : blocks) n += block.disposed;
    return n;
  }
  // Every handle was unlocked as often as it was locked.
  bool allUnlocked() const {
    for (const auto& [h, block] : blocks)
      if (block.locks != 0) return false;
    return true;
  }

  PF_UtilCallbacks utils{};
  PF_HandleSuite1 suite{};
  int failNewNumber = 0;           // the n-th new handle (1-based) is refused (0: never)
  PF_Handle failLockOf = nullptr;  // locking this handle gives nothing
  int failLockNumber = 0;          // the n-th lock (1-based) gives nothing (0: never)
  int newCount = 0;
  int lockCount = 0;

 private:
  struct Block {
    std::vector<std::uint8_t> bytes;
    int locks = 0;
    int disposed = 0;
  };

  static PF_Handle newHandle(A_u_longlong size) {
    if (++current->newCount == current->failNewNumber) return nullptr;
    auto token = std::make_unique<char>();
    PF_Handle h = reinterpret_cast<PF_Handle>(token.get());
    current->tokens.push_back(std::move(token));
    current->blocks[h].bytes.assign(size, 0xCD);
    return h;
  }
  static void* lockHandle(PF_Handle h) {
    ++current->lockCount;
    if (h == current->failLockOf || current->lockCount == current->failLockNumber) return nullptr;
    Block& block = current->blocks.at(h);
    ++block.locks;
    return block.bytes.data();
  }
  static void unlockHandle(PF_Handle h) { --current->blocks.at(h).locks; }
  static void disposeHandle(PF_Handle h) { ++current->blocks.at(h).disposed; }
  static A_u_longlong handleSize(PF_Handle h) { return current->blocks.at(h).bytes.size(); }

  static inline CountingHandles* current = nullptr;
  std::map<PF_Handle, Block> blocks;
  std::vector<std::unique_ptr<char>> tokens;
};
