#pragma once
// The adapter of the primary network: the banner, the rectangle banner of the pause and end
// panels, interstitials and rewarded ads. The facade (AdsManager_Vantor.h) shows full-screen
// ads through it; the gameplay hub and the main menu use its banners directly.
//
// Every SDK call waits for the start-up task and runs on the main thread; nothing at all is
// created when the vendor rule holds or the network is not in use.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/StartupTask.h"
#include "kits/adnetworks/PrimarySdk.h"

namespace hs {

class PrimaryAds_Vantor : public Component {
 public:
  static inline Ref<PrimaryAds_Vantor> Instance;

  // The network this adapter talks to (scene data).
  Ref<adnet::AdNetwork> network;

  std::shared_ptr<adnet::BannerView> bannerView;
  std::shared_ptr<adnet::BannerView> rectangleBannerView;
  std::shared_ptr<adnet::InterstitialAd> interstitial;
  std::shared_ptr<adnet::RewardedAd> rewardedAd;
  std::string bannerID, interstitialID, appId, rewardedAdID;
  std::string testDeviceId;  // registered in every request
  BannerSize bannerSize = BannerSize::Banner;
  BannerSize rectangleBannerSize = BannerSize::MediumRectangle;
  // Bottom: the play HUD keeps its timer and counters along the top edge.
  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerPosition rectangleBannerPosition = BannerPosition::BottomLeft;
  bool UsePrimaryAds = true;
  adnet::AdSize adSize, rectangleAdSize;
  adnet::AdPosition adPosition = adnet::AdPosition::Bottom;
  adnet::AdPosition rectangleAdPosition = adnet::AdPosition::Bottom;
  float heavyTaskSeconds = StartupTask::kDefaultSeconds;
  StartupTask heavyAdsMethod;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RequestBanner();
  void RequestRectangleBanner();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  adnet::AdRequest CreateAdRequest() const;

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowRectangleBanner();
  void HideRectangleBanner();
  void DestroyRectangleBanner();

  // False, asking for nothing, when no interstitial exists; otherwise a load is started
  // whenever the existing one is not loaded.
  bool IsInterstitialReady();
  void ShowInterstitial();
  void ShowRewardedPrimary();
  // A missing rewarded ad counts as not loaded.
  bool IsRewardedLoaded() const;

  // Resolves the network's size and position for our scene values.
  static adnet::AdPosition ToNetworkPosition(BannerPosition position, adnet::AdPosition keep);
  static adnet::AdSize ToNetworkSize(BannerSize size, adnet::AdSize keep, bool rectangle);

 private:
  static bool VendorRuleHolds();
  bool bannerHidden_ = false;  // the last Show or Hide, for a banner not made yet
};

}  // namespace hs
