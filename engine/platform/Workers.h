#pragma once
// Work off the main thread with its answer back on it. A small pool of threads runs tasks;
// their completions queue up and run on the main thread in the next EarlyFrame, before any
// component sees the frame. When the World goes, running tasks are asked to stop (through
// their stop_token), the threads are joined, and undelivered completions are dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"

namespace hs {

class Workers final : public WorldSystem {
 public:
  static constexpr int kThreads = 4;

  ~Workers() override;

  // `task` runs on a worker; then `onDone` (if any) runs on the main thread. A task that
  // throws is logged and its completion dropped.
  void Run(std::function<void(std::stop_token)> task, std::function<void()> onDone = {});
  // Queues `fn` for the main thread's next EarlyFrame. Any thread.
  void Post(std::function<void()> fn);
  // Tasks queued or running.
  int busy() const;
  // Completions waiting for the next EarlyFrame.
  int undelivered() const;

  void EarlyFrame() override;

 private:
  void Loop(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void(std::stop_token)>> tasks_;
  std::vector<std::function<void()>> completions_;
  int running_ = 0;
  std::vector<std::jthread> threads_;
};

// Waits `seconds` on a worker, or less if the World closes meanwhile, so that a waiting task
// never holds up the game's exit. False when cut short.
bool SleepUnlessStopped(const std::stop_token& stop, float seconds);

// Runs `task` on a worker of the current World and `onDone` back on the main thread.
void RunOnWorker(std::function<void()> task, std::function<void()> onDone = {});

// The same for a task with a result, which `onDone` receives on the main thread.
template <class Task, class Done>
requires(!std::is_void_v<std::invoke_result_t<Task&>>) void RunOnWorker(Task task, Done onDone) {
  using Result = std::invoke_result_t<Task&>;
  auto slot = std::make_shared<std::optional<Result>>();
  World::Current().GetSystem<Workers>().Run(
      [slot, task = std::move(task)](std::stop_token) mutable { slot->emplace(task()); },
      [slot, onDone = std::move(onDone)]() mutable { onDone(std::move(**slot)); });
}

}  // namespace hs
