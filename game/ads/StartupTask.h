#pragma once
// The ad components' start-up task: a worker sleeps a moment and completes with 10, and every
// SDK call waits for that completion and then runs on the main thread. It keeps network set-up
// off the first frames. Work asked for after the completion runs at the next main-thread
// dispatch; work of a component that is gone by then is dropped by its own weak handle.
#include <functional>
#include <memory>

namespace hs {

class StartupTask {
 public:
  static constexpr float kDefaultSeconds = 0.1f;
  static constexpr int kResult = 10;

  // Starts the worker on the current World.
  void Begin(float seconds = kDefaultSeconds);
  // `fn` runs on the main thread once the task has completed, in the order asked.
  void Then(std::function<void()> fn);
  bool isDone() const;
  int result() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace hs
