#pragma once
// The daily-reward calendar's claim-prize event: raised with the day number (1..7) when the
// player claims a day's prize. The main menu pays the prize; the calendar's panel shows it.
//
// A handler is held by the Subscription that Subscribe returns and is removed when that
// subscription is reset or destroyed. A component keeps its subscription as a field, so a
// handler never outlives its owner, whether the owner is disabled or destroyed first.
#include <functional>

#include "engine/ui/UiEvent.h"

namespace hs {

class ClaimPrizeEvent {
 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        id_ = other.id_;
        other.id_ = 0;
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
      if (id_ != 0) Event().RemoveListener(id_);
      id_ = 0;
    }
    explicit operator bool() const { return id_ != 0; }

   private:
    friend class ClaimPrizeEvent;
    explicit Subscription(int id) : id_(id) {}
    int id_ = 0;
  };

  [[nodiscard]] static Subscription Subscribe(std::function<void(int day)> handler) {
    return Subscription(Event().AddListener(std::move(handler)));
  }
  static void Raise(int day) { Event().Invoke(day); }
  static int handlerCount() { return Event().listenerCount(); }

 private:
  static UiEvent<int>& Event() {
    static UiEvent<int> event;
    return event;
  }
};

}  // namespace hs
