// InterruptGuard: SIGINT and SIGTERM noted instead of ending the process while a command
// works, so that it can finish or undo what it started and leave only whole files.
#pragma once

#include <atomic>
#include <csignal>

namespace cli {

// While a guard lives, SIGINT and SIGTERM set one flag that the work polls. The handlers are
// installed without SA_RESTART: a blocking read (a dialog waiting for its answer) fails with
// EINTR instead of waiting on. One guard at a time: the flag is process-wide, as signals are.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // The flag, for work that polls it (frame pipelines, the effect's progress callback).
  const std::atomic<bool>& flag() const;
  bool interrupted() const { return flag().load(); }

 private:
  struct sigaction oldInt {};
  struct sigaction oldTerm {};
};

}  // namespace cli
