#include "engine/ui/Toast.h"

#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace hs {
namespace {
// Float clocks sum frame times with rounding; a message due "now" must not slip a frame.
constexpr double kEpsilon = 1e-6;
const std::string kNone;
}  // namespace

void ToastQueue::Show(std::string text, double now) {
  Advance(now);
  if (showing_) {
    waiting_.push_back(std::move(text));
    return;
  }
  current_ = std::move(text);
  showing_ = true;
  endsAt_ = now + kDurationSeconds;
}

void ToastQueue::Advance(double now) {
  while (showing_ && now + kEpsilon >= endsAt_) {
    if (waiting_.empty()) {
      showing_ = false;
      current_.clear();
      return;
    }
    // The next message takes over when the last one ended, not when this call came.
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    endsAt_ += kDurationSeconds;
  }
}

const std::string& ToastQueue::currentText() const {
  return showing_ ? current_ : kNone;
}

void ToastQueue::Clear() {
  waiting_.clear();
  current_.clear();
  showing_ = false;
}

namespace Toast {
void Show(std::string text) {
  UiSystem& ui = UiSystem::Get();
  ui.toasts().Show(std::move(text), Time::unscaledTime());
}
bool IsShowing() {
  UiSystem& ui = UiSystem::Get();
  ui.toasts().Advance(Time::unscaledTime());
  return ui.toasts().isShowing();
}
std::string CurrentText() {
  UiSystem& ui = UiSystem::Get();
  ui.toasts().Advance(Time::unscaledTime());
  return ui.toasts().currentText();
}
int QueueLength() {
  UiSystem& ui = UiSystem::Get();
  ui.toasts().Advance(Time::unscaledTime());
  return ui.toasts().queueLength();
}
}  // namespace Toast

}  // namespace hs
