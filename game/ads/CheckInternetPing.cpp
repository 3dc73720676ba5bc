/*
 * Sends one ping, polls it once a frame and hands the caller a verdict together with the ping
 * itself. CheckInternetConnection takes the busy flag and starts PingRoutine; EndOfCheck gives the
 * flag back if that routine is cut off while it waits.
 */
#include "game/ads/CheckInternetPing.h"

#include <utility>

#include "engine/core/Time.h"

namespace hs {
namespace {
constexpr WaitEndOfFrame kEndOfFrame{};

// Clears the running check however its routine ends: finished, stopped or destroyed.
struct EndOfCheck {
  Ref<CheckInternetPing> owner;
  ~EndOfCheck() {
    if (CheckInternetPing* c = owner.Get()) {
      c->busy = false;
      c->tempTime = 0;
    }
  }
};
}  // namespace

void CheckInternetPing::Awake() {
  if (!_instance) _instance = this;
}

bool CheckInternetPing::AnsweredInTime(const Ping& ping) {
  return ping.isDone() && ping.time() >= 0 && ping.time() < kFastestSlowReplyMs;
}

bool CheckInternetPing::CheckInternetConnection(Callback callback) {
  if (busy) return false;
  busy = true;
  routine_ = StartRoutine(PingRoutine(std::move(callback)));
  return true;
}

Routine CheckInternetPing::PingRoutine(Callback callback) {
  EndOfCheck end{Ref<CheckInternetPing>(this)};
  std::shared_ptr<const Ping> ping = Ping::Send(address, timeOut);
  while (!ping->isDone() && tempTime < timeOut) {
    tempTime += Time::deltaTime();
    co_await kEndOfFrame;
  }
  // Reaching the limit outweighs a late answer: with timeOut 1.0 and frames of 0.25 s the loop
  // ends after four passes, and a ping that finishes during the fourth still counts as timed out.
  const bool timedOut = tempTime >= timeOut;
  busy = false;
  tempTime = 0;
  if (callback) callback(!timedOut && AnsweredInTime(*ping), ping);
}

}  // namespace hs
