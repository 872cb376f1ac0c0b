// InterruptGuard: the handler and its flag.
#include "InterruptGuard.h"

namespace cli {

namespace {

// A lock-free atomic is safe to store from a signal handler.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void noteSignal(int) { signalled.store(true); }

}  // namespace

InterruptGuard::InterruptGuard() {
  signalled.store(false);
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);
}

InterruptGuard::~InterruptGuard() {
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
}

const std::atomic<bool>& InterruptGuard::flag() const { return signalled; }

}  // namespace cli
