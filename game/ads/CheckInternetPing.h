#pragma once
// Decides whether the internet is usable by pinging a configured address. One check runs at a
// time; a request made meanwhile is refused (CheckInternetConnection answers false and its
// callback never runs). The time-out counts scaled frame time.
//
// A ping that nothing answered reports no reply time at all; it counts as offline, never as
// a quick answer. Stopping the check's routine (its object deactivated or destroyed) ends the
// check, so the next request is not refused for ever.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Network.h"

namespace hs {

class CheckInternetPing : public Component {
 public:
  static inline Ref<CheckInternetPing> _instance;
  static constexpr int kFastestSlowReplyMs = 120;

  using Callback = std::function<void(bool reachable, std::shared_ptr<const Ping> ping)>;

  std::string address = "127.0.0.1";  // scene data
  float timeOut = 1.0f;
  float tempTime = 0;
  bool busy = false;

  void Awake() override;

  // Starts a check; false (and no answer ever) while one is running.
  bool CheckInternetConnection(Callback callback);
  // Whether a finished ping counts as reachable: answered within 119 ms.
  static bool AnsweredInTime(const Ping& ping);

 private:
  Routine PingRoutine(Callback callback);
  RoutineHandle routine_;
};

}  // namespace hs
