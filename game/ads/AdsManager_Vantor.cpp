/*
 * Routes each ad request to one of two network adapters, looked up afresh on every call, so a
 * missing adapter means no ad rather than a failure. The vendor rule is tested first in the
 * full-screen methods that would otherwise use the primary network. Awake also publishes the
 * rewarded-ad calls through the play hooks, which lets gameplay reach them without knowing this
 * class, and OnDestroy withdraws them.
 */
#include "game/ads/AdsManager_Vantor.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsIds_Vantor.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/ads/VideoAds_Vantor.h"
#include "game/play/PlayHooks.h"

namespace hs {
namespace {
constexpr const char kNoVideo[] = "Video ad not available at this time";

// A fault inside an SDK must never take the game down with it.
template <class F>
void Guarded(const char* what, F&& f) {
  // Only exceptions derived from std::exception are caught and logged; the caller then carries on
  // as if the call had returned.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{}: {}", what, e.what());
  }
}
}  // namespace

bool AdsManager_Vantor::VendorRuleHolds() {
  return AdsIds_Vantor::CheckForHuwaieDevice && AdsIds_Vantor::IsHuwaieDevice;
}

void AdsManager_Vantor::Awake() {
  Instance = this;
  DontDestroyOnLoad(gameObject());
  // Both hooks look up Instance when called instead of capturing this object, so they serve
  // whichever facade is current and answer false or do nothing when there is none.
  PlayHooks::Current().isRewardedAdAvailable = [] {
    const AdsManager_Vantor* ads = Instance.Get();
    return ads && ads->IsRewardedAdAvailable();
  };
  PlayHooks::Current().showRewardedAd = [] {
    if (AdsManager_Vantor* ads = Instance.Get()) ads->ShowAd(AdsType::Rewarded);
  };
}

void AdsManager_Vantor::OnDestroy() {
  // A facade that has been replaced must leave the hooks alone, because they now belong to its
  // successor.
  if (Instance.Get() != this) return;
  PlayHooks::Current().isRewardedAdAvailable = nullptr;
  PlayHooks::Current().showRewardedAd = nullptr;
}

void AdsManager_Vantor::ShowAd(AdsType type) {
  switch (type) {
    case AdsType::Interstitial: ShowInterstitial(); break;
    case AdsType::Video: ShowVideoAd(); break;
    case AdsType::VideoAndInterstitial: ShowVideoOrInterstitial(); break;
    case AdsType::Rewarded: ShowRewardedAd(); break;
  }
}

void AdsManager_Vantor::ShowInterstitial() {
  Guarded("ShowInterstitial", [this] {
    if (VendorRuleHolds()) {
      // ShowVideoAd has its own guard, so a fault in there is logged under its name and does not
      // reach this one.
      ShowVideoAd();
      return;
    }
    PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
    // If the interstitial is switched off or not ready, nothing is shown; there is no fallback to
    // video here.
    if (primary && primary->UsePrimaryAds && primary->IsInterstitialReady()) {
      primary->ShowInterstitial();
    }
  });
}

void AdsManager_Vantor::ShowVideoAd() {
  Guarded("ShowVideoAd", [] {
    if (VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get()) video->ShowVideoAd();
  });
}

// Prefers a ready video and falls back to a ready interstitial. Under the vendor rule the video
// adapter is asked without the readiness test.
void AdsManager_Vantor::ShowVideoOrInterstitial() {
  Guarded("ShowVideoOrInterstitial", [this] {
    if (VendorRuleHolds()) {
      ShowVideoAd();
      return;
    }
    VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get();
    PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
    if (video && video->IsVideoAvailable()) {
      video->ShowVideoAd();
    } else if (primary && primary->IsInterstitialReady()) {
      primary->ShowInterstitial();
    }
  });
}

// Outside the vendor rule the order is primary, then video, then the toast: with no primary ad
// loaded but a video one available, control falls through to the last line. Under the rule that
// last line is reached directly, with neither a readiness test nor a toast here.
void AdsManager_Vantor::ShowRewardedAd() {
  VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get();
  if (!VendorRuleHolds()) {
    PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
    if (primary && primary->IsRewardedLoaded()) {
      primary->ShowRewardedPrimary();
      return;
    }
    if (!video || !video->IsRewardedAvailable()) {
      Toast::Show(kNoVideo);
      return;
    }
  }
  if (video) video->ShowRewardedAd();
}

bool AdsManager_Vantor::IsRewardedAdAvailable() const {
  const PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
  const VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get();
  // Under the vendor rule no primary ad object is ever made, so the first test is false.
  return (primary && primary->IsRewardedLoaded()) || (video && video->IsRewardedAvailable());
}

// Answers for the primary network alone and does not consult the vendor rule, so a caller that
// cares must test the rule itself.
bool AdsManager_Vantor::IsInterstitialAvailable() const {
  PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
  return primary && primary->IsInterstitialReady();
}

// Concerns plain videos; rewarded ones have their own test above.
bool AdsManager_Vantor::IsVideoAvailable() const {
  const VideoAds_Vantor* video = VideoAds_Vantor::Instance.Get();
  return video && video->IsVideoAvailable();
}

// The banner calls go to the primary adapter only and do nothing while it is absent.
void AdsManager_Vantor::ShowBanner() {
  if (PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get()) primary->ShowBanner();
}
void AdsManager_Vantor::HideBanner() {
  if (PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get()) primary->HideBanner();
}
void AdsManager_Vantor::DestroyBanner() {
  if (PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get()) primary->DestroyBanner();
}

}  // namespace hs
