#pragma once
// Services the gameplay hub calls that belong to layers which plug in from outside: the ad
// network's banners and rewarded videos, and the camera shake. One set per world, so a new
// world (each test makes one) starts with every hook empty.
//
// Each hook is empty while its service is missing, and a call through an empty hook does
// nothing, as the hub skips a missing primary ad adapter. A service sets its hooks when it
// starts and clears them when it goes.
#include <functional>

#include "engine/core/World.h"

namespace hs {

class PlayHooks : public WorldSystem {
 public:
  static PlayHooks& Current() { return World::Current().GetSystem<PlayHooks>(); }

  // The primary ad adapter: the banner shown when a level is created, and the rectangle
  // banner of the pause and end panels.
  std::function<void()> showBanner;
  // The main menu hides the banner a level left showing.
  std::function<void()> hideBanner;
  std::function<void()> showRectangleBanner;
  std::function<void()> hideRectangleBanner;
  // The ad facade's rewarded video. With no availability hook no video is ever available.
  std::function<bool()> isRewardedAdAvailable;
  std::function<void()> showRewardedAd;
  // Shakes the camera with the given strength.
  std::function<void(float strength)> shakeCamera;

  // The calls, each a no-op while its hook is empty.
  void ShowBanner() const { Call(showBanner); }
  void HideBanner() const { Call(hideBanner); }
  void ShowRectangleBanner() const { Call(showRectangleBanner); }
  void HideRectangleBanner() const { Call(hideRectangleBanner); }
  bool RewardedAdAvailable() const { return isRewardedAdAvailable && isRewardedAdAvailable(); }
  void ShowRewardedAd() const { Call(showRewardedAd); }
  void ShakeCamera(float strength) const {
    if (shakeCamera) shakeCamera(strength);
  }

 private:
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace hs
