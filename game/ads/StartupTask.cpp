#include "game/ads/StartupTask.h"

#include <utility>
#include <vector>

#include "engine/platform/Workers.h"

namespace hs {

struct StartupTask::State {
  bool done = false;
  int result = 0;
  std::vector<std::function<void()>> waiting;
};

void StartupTask::Begin(float seconds) {
  state_ = std::make_shared<State>();
  std::weak_ptr<State> weak = state_;
  // Cut short when the World closes, so quitting early does not wait out the sleep; the
  // completion is dropped then anyway.
  World::Current().GetSystem<Workers>().Run(
      [seconds](std::stop_token stop) { SleepUnlessStopped(stop, seconds); },
      [weak] {
        auto state = weak.lock();
        if (!state) return;
        state->done = true;
        state->result = kResult;
        auto waiting = std::move(state->waiting);
        state->waiting.clear();
        for (auto& fn : waiting) fn();
      });
}

void StartupTask::Then(std::function<void()> fn) {
  if (!state_) Begin();
  if (!state_->done) {
    state_->waiting.push_back(std::move(fn));
    return;
  }
  World::Current().GetSystem<Workers>().Post(std::move(fn));
}

bool StartupTask::isDone() const {
  return state_ && state_->done;
}

int StartupTask::result() const {
  return state_ ? state_->result : 0;
}

}  // namespace hs
