// A fixed pool of workers and an in-order window of frame tasks.
#include "FramePipeline.h"

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace frontend {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class WorkerPool {
 public:
  explicit WorkerPool(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { work(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
  }

  template <class F>
  auto submit(F task) {
    auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
    auto result = packaged->get_future();
    {
      std::lock_guard lock(mutex);
      queue.emplace_back([packaged] { (*packaged)(); });
    }
    wake.notify_one();
    return result;
  }

 private:
  void work() {
    while (true) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return closing || !queue.empty(); });
        if (queue.empty()) return;
        task = std::move(queue.front());
        queue.pop_front();
      }
      task();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  bool closing = false;
  std::vector<std::thread> threads;
};

struct FrameResult {
  FrameTimes times;
  Frame output;  // kept only for a sequential sink
};

}  // namespace

void runFramePipeline(FrameSource& source, FrameSink& sink, pfhost::Depth depth, int jobs,
                      const RenderFunction& render, ProgressBar& progress,
                      const std::atomic<bool>& stop, std::vector<FrameTimes>& written,
                      std::size_t memoryFrames) {
  const std::size_t window =
      std::clamp<std::size_t>(memoryFrames, 1, static_cast<std::size_t>(std::max(1, jobs)) * 2);
  std::deque<std::future<FrameResult>> inFlight;
  std::exception_ptr firstError;
  std::exception_ptr readError;
  WorkerPool pool(std::max(1, jobs));

  // Takes the oldest frame's result; a sequential sink writes it here, in order.
  const auto settle = [&] {
    try {
      FrameResult result = inFlight.front().get();
      inFlight.pop_front();
      if (!firstError && result.output) {
        const auto start = std::chrono::steady_clock::now();
        sink.write(result.times.frame, *result.output);
        result.times.writeSeconds = secondsSince(start);
      }
      if (!firstError) {
        written.push_back(result.times);
        progress.update(static_cast<int>(written.size()));
      }
    } catch (...) {
      inFlight.pop_front();
      if (!firstError) firstError = std::current_exception();
    }
  };

  for (const int frame : source.frames) {
    if (firstError || stop.load()) break;
    Frame input;
    double readSeconds = 0.0;
    if (source.sequential()) {
      const auto start = std::chrono::steady_clock::now();
      try {
        input = source.read(frame, depth);
      } catch (...) {
        // The frames already in flight are finished and written first: they come before it.
        readError = std::current_exception();
        break;
      }
      readSeconds = secondsSince(start);
    }
    inFlight.push_back(pool.submit([&, frame, readSeconds, input = std::move(input)]() mutable {
      FrameResult result;
      result.times.frame = frame;
      result.times.readSeconds = readSeconds;
      auto start = std::chrono::steady_clock::now();
      if (!input) {
        input = source.read(frame, depth);
        result.times.readSeconds = secondsSince(start);
      }
      start = std::chrono::steady_clock::now();
      Frame output = render(input, frame);
      result.times.renderSeconds = secondsSince(start);
      input.reset();
      if (sink.sequential()) {
        result.output = std::move(output);
      } else {
        start = std::chrono::steady_clock::now();
        sink.write(frame, *output);
        result.times.writeSeconds = secondsSince(start);
      }
      return result;
    }));
    while (inFlight.size() >= window) settle();
  }
  while (!inFlight.empty()) settle();
  if (firstError) std::rethrow_exception(firstError);
  if (readError) std::rethrow_exception(readError);
}

}  // namespace frontend
