#pragma once
// Short messages over everything ("Not Enough Cash"), each shown for about two seconds.
// A message shown while another is up waits its turn. Toasts run on unscaled time, so they
// still come and go while the game is paused at time scale 0.
#include <deque>
#include <string>

namespace hs {

// The queue itself; UiSystem owns one per world and draws its current message.
class ToastQueue {
 public:
  static constexpr double kDurationSeconds = 2.0;

  void Show(std::string text, double now);
  // Ends the current message once its time is up and starts the next.
  void Advance(double now);
  bool isShowing() const { return showing_; }
  const std::string& currentText() const;
  // Messages waiting behind the current one.
  int queueLength() const { return static_cast<int>(waiting_.size()); }
  void Clear();

 private:
  std::string current_;
  bool showing_ = false;
  double endsAt_ = 0;
  std::deque<std::string> waiting_;
};

// The current world's toasts.
namespace Toast {
void Show(std::string text);
bool IsShowing();
// The message on screen now, or empty.
std::string CurrentText();
int QueueLength();
}  // namespace Toast

}  // namespace hs
