// Kept threads for parts of work: every part once, the first on the caller, and calls from
// many threads at once all finishing.
#include "WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, RunsEveryPartOnceAndTheFirstOnTheCaller) {
  AEUtil::WorkerPool pool;
  for (const std::size_t count : {0u, 1u, 2u, 7u, 33u}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> runs(count);
    std::thread::id first;
    pool.run(count, [&](std::size_t k) {
      if (k == 0) first = std::this_thread::get_id();
      runs[k].fetch_add(1);
    });
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << "part " << k;
    if (count > 0) {
      EXPECT_EQ(first, std::this_thread::get_id());
    }
  }
}

// Callers share the pool's threads and run one another's parts while they wait; every call
// returns with all its parts done, and the pool stops cleanly after.
TEST(WorkerPool, CallsFromManyThreadsAtOnceAllFinish) {
  constexpr int kCallers = 8, kCalls = 200;
  constexpr std::size_t kParts = 5;
  std::atomic<int> wrong{0};
  {
    AEUtil::WorkerPool pool;
    std::vector<std::jthread> callers;
    for (int c = 0; c < kCallers; ++c)
      callers.emplace_back([&] {
        for (int call = 0; call < kCalls; ++call) {
          std::atomic<int> done[kParts] = {};
          pool.run(kParts, [&](std::size_t k) { done[k].fetch_add(1); });
          for (const std::atomic<int>& d : done)
            if (d.load() != 1) wrong.fetch_add(1);
        }
      });
  }
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
