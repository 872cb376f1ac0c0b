// Previews one at a time, the newest first: a newer request cancels the render in flight and
// every older one waiting, since only the last state of the controls is worth drawing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace studio {

// The cancel flag is the one the effect's progress callback polls (EffectSession's stop).
// Ordering: supersede() raises the ticket before the flag, and a render lowers the flag before
// it checks its ticket, so a render that starts after a newer ticket was drawn either sees the
// newer ticket and does not run, or sees the flag raised and stops.
class PreviewGate {
 public:
  const std::atomic<bool>* cancelFlag() const { return &cancel_; }

  // A ticket for a new request; renders holding older tickets stop or never start.
  std::uint64_t supersede() {
    const std::uint64_t ticket = ++latest_;
    cancel_.store(true);
    return ticket;
  }

  // Runs `render` if `ticket` is still the newest once the render before it is done;
  // nothing otherwise.
  template <class Render>
  auto runIfLatest(std::uint64_t ticket, Render&& render) -> std::optional<decltype(render())> {
    std::lock_guard hold(running_);
    cancel_.store(false);
    if (ticket != latest_.load()) return std::nullopt;
    return render();
  }

  // Runs `work` with no preview in flight: the one running is cancelled and waited for. A
  // render of `work`'s own is cancelled only by a newer request.
  template <class Work>
  auto runAlone(Work&& work) {
    supersede();
    std::lock_guard hold(running_);
    cancel_.store(false);
    return work();
  }

  // True when a newer ticket was drawn (a render that failed was cancelled, not broken).
  bool superseded(std::uint64_t ticket) const { return ticket != latest_.load(); }

 private:
  std::mutex running_;
  std::atomic<std::uint64_t> latest_{0};
  std::atomic<bool> cancel_{false};
};

}  // namespace studio
