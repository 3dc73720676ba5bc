#pragma once
// The ad facade: the only way game code asks for a full-screen ad. It picks the network by
// fixed rules: interstitials from the primary network, videos from the video network, and
// rewarded videos from the primary network, else the video network, else the toast "Video ad
// not available at this time". When the vendor rule holds (AdsIds_Vantor.h) every request goes
// to the video network.
//
// Lives on the ads object kept across scene loads; a later facade takes over `Instance`.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/AdsTypes.h"

namespace hs {

class AdsManager_Vantor : public Component {
 public:
  static inline Ref<AdsManager_Vantor> Instance;

  void Awake() override;
  void OnDestroy() override;

  void ShowAd(AdsType type);
  void ShowInterstitial();
  void ShowVideoAd();
  void ShowVideoOrInterstitial();
  void ShowRewardedAd();
  bool IsRewardedAdAvailable() const;
  bool IsInterstitialAvailable() const;
  bool IsVideoAvailable() const;
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  static bool VendorRuleHolds();
};

}  // namespace hs
