#pragma once
// The ad identifiers and switches (scene data). At creation it hands them to the primary
// adapter, decides the device-vendor flags, and once its start-up task completes initialises
// the video network. It must be created after PrimaryAds_Vantor has published itself and
// before the adapters start (the ads object builds it last).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/StartupTask.h"

namespace hs {

class AdsIds_Vantor : public Component {
 public:
  // The vendor rule: both true means the primary network is never asked for a full-screen ad.
  static inline bool CheckForHuwaieDevice = false;
  static inline bool IsHuwaieDevice = false;
  // The end-of-level ad sequence: 0 or 1 an interstitial step, 2 or 3 a video step.
  static inline int AdPriority0 = 0;
  static inline int AdPriority1 = 1;
  static inline int AdPriority2 = 2;
  static inline int AdPriority3 = 3;
  static inline int AdPriority4 = 4;

  bool UsePrimaryAds = true;
  bool UseVideoAds = true;
  // Bottom: the play HUD keeps its timer and counters along the top edge.
  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerSize bannerSize = BannerSize::Banner;
  BannerPosition rectangleBannerPosition = BannerPosition::BottomLeft;
  BannerSize rectangleBannerSize = BannerSize::MediumRectangle;
  std::string adAppId;
  std::string primaryBannerId;
  std::string primaryInterstitialId;
  std::string primaryRewardedId;
  std::string primaryNativeId;
  std::string videoAdsGameId;
  bool CheckHuwaieDevice = true;
  float heavyTaskSeconds = StartupTask::kDefaultSeconds;
  StartupTask heavyAdsMethod;

  // Whether a device model names one of the vendors the rule is about.
  static bool IsVendorModel(std::string_view model);
  // Back to the state before any start-up ran (a new World).
  static void ResetStatics();

  void Awake() override;
};

}  // namespace hs
