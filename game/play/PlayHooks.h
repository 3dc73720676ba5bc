#pragma once
// Services the gameplay hub calls that belong to layers which plug in from outside: the ad
// network's banners and rewarded videos, and the camera shake.
//
// Each hook is empty while its service is missing, and the hub skips an empty hook, as it
// skips a missing primary ad adapter. A service sets its hooks when it starts and clears
// them when it goes (ClearAll restores the empty state at once).
#include <functional>

namespace hs {

struct PlayHooks {
  // The primary ad adapter: the banner shown when a level is created, and the rectangle
  // banner of the pause and end panels.
  static inline std::function<void()> showBanner;
  // The main menu hides the banner a level left showing.
  static inline std::function<void()> hideBanner;
  static inline std::function<void()> showRectangleBanner;
  static inline std::function<void()> hideRectangleBanner;
  // The ad facade's rewarded video. With no availability hook no video is ever available.
  static inline std::function<bool()> isRewardedAdAvailable;
  static inline std::function<void()> showRewardedAd;
  // Shakes the camera with the given strength.
  static inline std::function<void(float strength)> shakeCamera;

  // Calls a hook when it is set.
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }

  static void ClearAll() {
    showBanner = nullptr;
    hideBanner = nullptr;
    showRectangleBanner = nullptr;
    hideRectangleBanner = nullptr;
    isRewardedAdAvailable = nullptr;
    showRewardedAd = nullptr;
    shakeCamera = nullptr;
  }
};

}  // namespace hs
