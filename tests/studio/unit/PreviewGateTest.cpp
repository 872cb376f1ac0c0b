// Previews one at a time, newest first: a newer ticket stops the render in flight and skips the
// ones waiting.
#include "PreviewGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using studio::PreviewGate;

TEST(PreviewGate, NewerTicketCancelsTheRenderInFlightAndSkipsOlderOnes) {
  PreviewGate gate;
  std::atomic<bool> started{false};
  std::atomic<bool> sawCancel{false};
  const std::uint64_t first = gate.supersede();
  std::thread slow([&] {
    const auto ran = gate.runIfLatest(first, [&] {
      started.store(true);
      // A render polling the effect's progress callback, as the host does.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!gate.cancelFlag()->load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
      }
      sawCancel.store(gate.cancelFlag()->load());
      return 1;
    });
    EXPECT_TRUE(ran.has_value());
  });
  while (!started.load()) std::this_thread::yield();
  const std::uint64_t second = gate.supersede();
  const std::uint64_t third = gate.supersede();
  slow.join();
  EXPECT_TRUE(sawCancel.load());
  EXPECT_TRUE(gate.superseded(first));

  EXPECT_FALSE(gate.runIfLatest(second, [] { return 2; }).has_value());
  const auto newest = gate.runIfLatest(third, [&] { return gate.cancelFlag()->load() ? -1 : 3; });
  ASSERT_TRUE(newest.has_value());
  EXPECT_EQ(*newest, 3);  // the newest render starts with the flag lowered
  EXPECT_FALSE(gate.superseded(third));
}

}  // namespace
