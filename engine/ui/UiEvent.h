#pragma once
// A list of listeners a widget calls back (a button's onClick, a slider's onValueChanged).
//
//   int id = button.onClick.AddListener([&] { Play(); });
//   button.onClick.RemoveListener(id);
//
// Ids start at 1, so 0 never names a listener. Listeners added while the event is being
// invoked wait for the next invocation; listeners removed meanwhile are not called.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace hs {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  // False when no listener has that id (already removed, or never added here).
  bool RemoveListener(int id) {
    return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id)) continue;
      e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  bool Contains(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [id](const Entry& e) { return e.id == id; });
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace hs
