/*
 * Passes the scene's ad settings on at creation: placements and ids go straight to the primary
 * adapter, while the video network waits for the start-up task. The vendor flags are static, so
 * the ad facade can read them without finding this component.
 */
#include "game/ads/AdsIds_Vantor.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/Native_AdsController.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/ads/VideoAds_Vantor.h"

namespace hs {

bool AdsIds_Vantor::IsVendorModel(std::string_view model) {
  std::string lower(model);
  // Lowering the case first makes the match independent of how the model is spelled. The unsigned
  // char parameter matters because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("huawei") != std::string::npos || lower.find("honor") != std::string::npos;
}

void AdsIds_Vantor::ResetStatics() {
  CheckForHuwaieDevice = false;
  IsHuwaieDevice = false;
  AdPriority0 = 0, AdPriority1 = 1, AdPriority2 = 2, AdPriority3 = 3, AdPriority4 = 4;
}

void AdsIds_Vantor::Awake() {
  CheckForHuwaieDevice = CheckHuwaieDevice;
  if (UsePrimaryAds) {
    // Without a published adapter these settings are not delivered later; the native id below is
    // set either way.
    if (PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get()) {
      primary->bannerPosition = bannerPosition;
      primary->bannerSize = bannerSize;
      primary->rectangleBannerPosition = rectangleBannerPosition;
      primary->rectangleBannerSize = rectangleBannerSize;
      primary->rewardedAdID = primaryRewardedId;
      primary->bannerID = primaryBannerId;
      primary->interstitialID = primaryInterstitialId;
      primary->appId = adAppId;
      primary->UsePrimaryAds = UsePrimaryAds;
    }
    Native_AdsController::nativeAdsID = primaryNativeId;
  }
  heavyAdsMethod.Begin(heavyTaskSeconds);
  // The weak handle covers this component being destroyed before the task completes. UseVideoAds
  // and the game id are read at that moment, not now.
  heavyAdsMethod.Then([self = Ref<AdsIds_Vantor>(this)] {
    const AdsIds_Vantor* ids = self.Get();
    if (!ids || !ids->UseVideoAds) return;
    if (VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get()) {
      video->Initialize(ids->videoAdsGameId);
    }
  });
  // With the check switched off the model is never read, and the vendor rule, which needs both
  // flags, cannot hold.
  if (CheckForHuwaieDevice) {
    IsHuwaieDevice = IsVendorModel(Application::deviceModel());
    Log::Info("{}", IsHuwaieDevice ? "This is a Huawei or Honor device" : "This is not a Huawei or Honor device");
  }
}

}  // namespace hs
