/*
 * Run puts tasks in one shared queue and starts threads as work arrives; Loop takes the tasks out
 * again. A finished task hands its completion to Post, and EarlyFrame runs what has gathered on
 * its caller's thread. One mutex guards both queues and the running count, and it is released
 * while a task or completion runs, so either may call back in.
 */
#include "engine/platform/Workers.h"

#include <chrono>
#include <exception>

#include "engine/core/Log.h"

namespace hs {

Workers::~Workers() {
  // All threads are asked to stop before the first is joined, so they wind down side by side.
  for (auto& t : threads_) t.request_stop();
  wake_.notify_all();
  threads_.clear();  // joins
}

void Workers::Run(std::function<void(std::stop_token)> task, std::function<void()> onDone) {
  std::lock_guard lock(mutex_);
  tasks_.push_back([this, task = std::move(task), onDone = std::move(onDone)](std::stop_token st) {
    try {
      task(st);
    } catch (const std::exception& e) {
      Log::Error("A worker task failed: {}", e.what());
      return;
    } catch (...) {
      Log::Error("A worker task failed with an unknown error");
      return;
    }
    if (onDone) Post(onDone);
  });
  // A thread is added only while the work outnumbers the threads: with one idle thread a new task
  // gives 0 + 1 > 1, which is false, and that thread takes it.
  if (threads_.size() < static_cast<size_t>(kThreads) &&
      static_cast<size_t>(running_) + tasks_.size() > threads_.size()) {
    threads_.emplace_back([this](std::stop_token st) { Loop(st); });
  }
  wake_.notify_one();
}

void Workers::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  completions_.push_back(std::move(fn));
}

int Workers::busy() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(tasks_.size()) + running_;
}

int Workers::undelivered() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(completions_.size());
}

void Workers::EarlyFrame() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapped out and run unlocked: a completion may call Run or Post, which lock the same mutex,
    // and what it posts waits for the next call.
    ready.swap(completions_);
  }
  for (auto& fn : ready) fn();
}

void Workers::Loop(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // Once the World is closing, tasks not yet started are left undone.
  while (wake_.wait(lock, stop, [this] { return !tasks_.empty(); }) && !stop.stop_requested()) {
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    lock.unlock();
    task(stop);
    lock.lock();
    --running_;
  }
}

bool SleepUnlessStopped(const std::stop_token& stop, float seconds) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  // Nothing ever notifies `wake`: the wait ends at the deadline or at the stop request.
  return !wake.wait_for(lock, stop, std::chrono::duration<float>(seconds),
                        [&stop] { return stop.stop_requested(); });
}

void RunOnWorker(std::function<void()> task, std::function<void()> onDone) {
  World::Current().GetSystem<Workers>().Run([task = std::move(task)](std::stop_token) { task(); },
                                            std::move(onDone));
}

}  // namespace hs
