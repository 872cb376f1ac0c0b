// Threads kept between calls for work split into parts, shared by the effect and the host as
// the pixel traits are. Starting and joining a thread costs about as much as drawing a
// thousand dots, and a frame splits several passes; kept threads make that cost once.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace AEUtil {

class WorkerPool {
 public:
  // The pool of this library; its threads start as parts first need them and stop with it.
  static WorkerPool& shared() {
    static WorkerPool pool;
    return pool;
  }

  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

  // Runs part(k) for every k in [0, count) and returns when all are done: part(0) on the
  // calling thread, the others on the pool's threads, or on the calling thread too once it has
  // nothing else to do, so that calls from several threads at once all go on. Parts must not
  // throw; callers keep their own failures.
  void run(std::size_t count, const std::function<void(std::size_t)>& part) {
    if (count == 0) return;
    Job job;
    job.part = &part;
    job.left = count - 1;
    if (count > 1) {
      {
        const std::lock_guard lock(mutex);
        while (threads.size() < std::min(count - 1, kMaxThreads))
          threads.emplace_back([this] { serve(); });
        for (std::size_t k = 1; k < count; ++k) queue.push_back(Task{&job, k});
      }
      // A thread for each part, not every idle one: waking costs the kernel's time.
      for (std::size_t k = 1; k < count; ++k) wake.notify_one();
    }
    part(0);
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex);
        if (queue.empty()) break;
        task = queue.front();
        queue.pop_front();
      }
      task.runPart();
    }
    std::unique_lock lock(job.mutex);
    job.done.wait(lock, [&] { return job.left == 0; });
  }

 private:
  static constexpr std::size_t kMaxThreads = 256;

  struct Job {
    const std::function<void(std::size_t)>* part = nullptr;
    std::size_t left = 0;  // parts not yet finished, under `mutex`
    std::mutex mutex;
    std::condition_variable done;
  };

  struct Task {
    Job* job = nullptr;
    std::size_t index = 0;
    void runPart() const {
      (*job->part)(index);
      // The caller may return and end the job as soon as it sees `left` at zero, which it
      // can only read once this lock is released: nothing touches the job after that.
      const std::lock_guard lock(job->mutex);
      if (--job->left == 0) job->done.notify_all();
    }
  };

  void serve() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        task = queue.front();
        queue.pop_front();
      }
      task.runPart();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> queue;
  std::vector<std::thread> threads;
  bool stopping = false;
};

}  // namespace AEUtil
