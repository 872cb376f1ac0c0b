// The handle table: a set of live records under one mutex.
#include "HandleStore.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_set>

// The host's record behind an opaque PF_Handle.
struct PF_HandleRecord {
  std::unique_ptr<std::byte[]> bytes;
  A_u_longlong size = 0;
  int locks = 0;
};

namespace pfhost {

namespace {

struct Table {
  std::mutex mutex;
  std::unordered_set<PF_Handle> live;
};

Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

PF_Handle HandleStore::newHandle(A_u_longlong size) {
  // A size no machine can hold is refused before the allocator sees it.
  if (size > kMaxSize) return nullptr;
  auto record = std::make_unique<PF_HandleRecord>();
  if (size > 0) {
    record->bytes.reset(new (std::nothrow) std::byte[size]());
    if (!record->bytes) return nullptr;
  }
  record->size = size;
  std::lock_guard guard(table().mutex);
  return *table().live.insert(record.release()).first;
}

void* HandleStore::lock(PF_Handle handle) {
  std::lock_guard guard(table().mutex);
  if (handle == nullptr || !table().live.contains(handle)) return nullptr;
  ++handle->locks;
  // A handle of size 0 still locks: to a pointer that must not be read.
  return handle->bytes ? static_cast<void*>(handle->bytes.get()) : static_cast<void*>(handle);
}

void HandleStore::unlock(PF_Handle handle) {
  std::lock_guard guard(table().mutex);
  if (handle != nullptr && table().live.contains(handle) && handle->locks > 0) --handle->locks;
}

void HandleStore::dispose(PF_Handle handle) {
  {
    std::lock_guard guard(table().mutex);
    if (handle == nullptr || table().live.erase(handle) == 0) return;
  }
  delete handle;
}

A_u_longlong HandleStore::size(PF_Handle handle) {
  std::lock_guard guard(table().mutex);
  if (handle == nullptr || !table().live.contains(handle)) return 0;
  return handle->size;
}

std::size_t HandleStore::liveCount() {
  std::lock_guard guard(table().mutex);
  return table().live.size();
}

const PF_HandleSuite1 HandleStore::kSuite = {&HandleStore::newHandle, &HandleStore::lock,
                                             &HandleStore::unlock, &HandleStore::dispose,
                                             &HandleStore::size};

}  // namespace pfhost
