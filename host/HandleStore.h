// Host memory handles: blocks the effect allocates, locks to reach their bytes, and disposes.
#pragma once

#include <cstddef>

#include "PF_Suites.h"

namespace pfhost {

// Process-wide and thread-safe, because the handle calls carry no effect reference. Every
// call checks that the handle is live, so a disposed or foreign handle gives a null pointer
// or size 0 instead of touching freed memory. New handles are zero-filled.
class HandleStore {
 public:
  static PF_Handle newHandle(A_u_longlong size);
  static void* lock(PF_Handle handle);
  static void unlock(PF_Handle handle);
  static void dispose(PF_Handle handle);
  static A_u_longlong size(PF_Handle handle);

  // Handles alive now, for leak checks.
  static std::size_t liveCount();

  static constexpr A_u_longlong kMaxSize = A_u_longlong{1} << 40;  // larger asks get no handle

  // The same calls as "PF Handle Suite" version 1.
  static const PF_HandleSuite1 kSuite;
};

}  // namespace pfhost
