/*
 * Turns the scene's banner settings into the network's types, creates the ad objects and keeps
 * them loaded. Awake begins the start-up task and installs the banner hooks for gameplay; Start
 * then queues the network's initialisation followed by the four ad requests. The queued steps run
 * in the order they were asked for, so initialisation comes before the first ad is created. Each
 * step and handler that needs the adapter goes through a weak handle and does nothing once the
 * adapter is gone.
 */
#include "game/ads/PrimaryAds_Vantor.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsIds_Vantor.h"
#include "game/ads/Data_Vantor.h"
#include "game/play/PlayHooks.h"

namespace hs {

using adnet::AdPosition;
using adnet::AdSize;

bool PrimaryAds_Vantor::VendorRuleHolds() {
  // Both flags must be set: the device alone does not switch the ads off, nor does the check
  // alone.
  return AdsIds_Vantor::CheckForHuwaieDevice && AdsIds_Vantor::IsHuwaieDevice;
}

AdPosition PrimaryAds_Vantor::ToNetworkPosition(BannerPosition position, AdPosition keep) {
  // By name: the network counts Top before Bottom, we count Bottom first.
  switch (position) {
    case BannerPosition::Bottom: return AdPosition::Bottom;
    case BannerPosition::Top: return AdPosition::Top;
    case BannerPosition::TopLeft: return AdPosition::TopLeft;
    case BannerPosition::TopRight: return AdPosition::TopRight;
    case BannerPosition::BottomLeft: return AdPosition::BottomLeft;
    case BannerPosition::BottomRight: return AdPosition::BottomRight;
    case BannerPosition::Center: return AdPosition::Center;
  }
  // Reached only by a value outside the enum, such as a bad number in scene data; the caller's
  // present setting then stands.
  return keep;
}

// `rectangle` tells which of the two banners is being sized. It changes the medium rectangle's
// measurements and silences the width log; the other sizes come out the same for both.
AdSize PrimaryAds_Vantor::ToNetworkSize(BannerSize size, AdSize keep, bool rectangle) {
  switch (size) {
    case BannerSize::Banner: return AdSize::Banner();
    case BannerSize::SmartBanner: return AdSize::SmartBanner();
    case BannerSize::MediumRectangle:
      // The pause and end panels leave room for a smaller rectangle than the standard one.
      return rectangle ? AdSize::Custom(200, 240) : AdSize::MediumRectangle();
    case BannerSize::IABBanner: return AdSize::IABBanner();
    case BannerSize::Leaderboard: return AdSize::Leaderboard();
    case BannerSize::Adaptive: {
      // The desktop has no safe area: the whole width is usable.
      const int width = static_cast<int>(static_cast<float>(Screen::width()) / adnet::DeviceScale());
      if (!rectangle) Log::Info("requesting width: {}", width);
      return AdSize::AnchoredAdaptive(width);
    }
  }
  return keep;
}

void PrimaryAds_Vantor::Awake() {
  Instance = this;
  // Begun here, ahead of Start, so the configured delay applies; a Then on a task not yet begun
  // would begin it with the default one.
  heavyAdsMethod.Begin(heavyTaskSeconds);
  // The hooks look the instance up when called and capture nothing, so they never hold a pointer
  // to a destroyed adapter.
  PlayHooks::Current().showBanner = [] {
    if (PrimaryAds_Vantor* p = Instance.Get()) p->ShowBanner();
  };
  PlayHooks::Current().hideBanner = [] {
    if (PrimaryAds_Vantor* p = Instance.Get()) p->HideBanner();
  };
  PlayHooks::Current().showRectangleBanner = [] {
    if (PrimaryAds_Vantor* p = Instance.Get()) p->ShowRectangleBanner();
  };
  PlayHooks::Current().hideRectangleBanner = [] {
    if (PrimaryAds_Vantor* p = Instance.Get()) p->HideRectangleBanner();
  };
}

void PrimaryAds_Vantor::OnDestroy() {
  // The hooks belong to the adapter that woke last; an earlier one going away must not remove
  // them.
  if (Instance.Get() != this) return;
  PlayHooks::Current().showBanner = nullptr;
  PlayHooks::Current().hideBanner = nullptr;
  PlayHooks::Current().showRectangleBanner = nullptr;
  PlayHooks::Current().hideRectangleBanner = nullptr;
}

void PrimaryAds_Vantor::Start() {
  if (VendorRuleHolds() || !UsePrimaryAds) return;
  // Queued before the requests below, since creating and loading ads relies on an initialised
  // network.
  heavyAdsMethod.Then([self = Ref<PrimaryAds_Vantor>(this)] {
    PrimaryAds_Vantor* p = self.Get();
    if (adnet::AdNetwork* net = p ? p->network.Get() : nullptr) net->Initialize();
  });
  // Resolved straight away, while the requests are only queued: their steps read these fields when
  // they run. Passing the field itself as `keep` preserves its value when nothing matches.
  adPosition = ToNetworkPosition(bannerPosition, adPosition);
  adSize = ToNetworkSize(bannerSize, adSize, false);
  rectangleAdPosition = ToNetworkPosition(rectangleBannerPosition, rectangleAdPosition);
  rectangleAdSize = ToNetworkSize(rectangleBannerSize, rectangleAdSize, true);
  RequestBanner();
  RequestRectangleBanner();
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

adnet::AdRequest PrimaryAds_Vantor::CreateAdRequest() const {
  adnet::AdRequest request;
  if (!testDeviceId.empty()) request.testDevices.push_back(testDeviceId);
  return request;
}

// --- banners ---------------------------------------------------------------------------------

namespace {
// These handlers only log and capture nothing, so it does not matter to them whether the adapter
// outlives the view.
void AttachBannerHandlers(adnet::BannerView& view) {
  view.OnAdLoaded = [] { Log::Info("HandleAdLoaded event received."); };
  view.OnAdFailedToLoad = [](const std::string& message) {
    Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
  };
  view.OnAdOpening = [] { Log::Info("HandleAdOpened event received"); };
  view.OnAdClosed = [] { Log::Info("HandleAdClosed event received"); };
  view.OnAdLeavingApplication = [] { Log::Info("HandleAdLeftApplication event received"); };
}
}  // namespace

void PrimaryAds_Vantor::RequestBanner() {
  if (VendorRuleHolds()) return;
  heavyAdsMethod.Then([self = Ref<PrimaryAds_Vantor>(this)] {
    PrimaryAds_Vantor* p = self.Get();
    if (!p) return;
    // A repeated request replaces the banner; the old view is taken down first so that two do not
    // stand on screen together.
    if (p->bannerView) p->bannerView->Destroy();
    p->bannerView = adnet::BannerView::Create(p->network, p->bannerID, p->adSize, p->adPosition);
    AttachBannerHandlers(*p->bannerView);
    // The main menu hides the banner as it opens, which is before the banner exists.
    if (p->bannerHidden_) p->bannerView->Hide();
    p->bannerView->LoadAd(p->CreateAdRequest());
  });
}

void PrimaryAds_Vantor::RequestRectangleBanner() {
  if (VendorRuleHolds()) return;
  heavyAdsMethod.Then([self = Ref<PrimaryAds_Vantor>(this)] {
    PrimaryAds_Vantor* p = self.Get();
    if (!p) return;
    if (p->rectangleBannerView) p->rectangleBannerView->Destroy();
    // There is no separate rectangle unit: the banner's unit serves both.
    p->rectangleBannerView = adnet::BannerView::Create(p->network, p->bannerID,
                                                       p->rectangleAdSize, p->rectangleAdPosition);
    AttachBannerHandlers(*p->rectangleBannerView);
    p->rectangleBannerView->LoadAd(p->CreateAdRequest());
    // A new rectangle starts hidden and appears when a pause or end panel asks for it. Loading
    // goes on meanwhile, so the ad can be ready by then.
    p->HideRectangleBanner();
  });
}

void PrimaryAds_Vantor::ShowBanner() {
  // Remembered even without a view: RequestBanner's queued step reads it when it creates the
  // banner, so a Hide made too early still takes effect.
  bannerHidden_ = false;
  if (bannerView) bannerView->Show();
}
void PrimaryAds_Vantor::HideBanner() {
  bannerHidden_ = true;
  if (bannerView) bannerView->Hide();
}
void PrimaryAds_Vantor::DestroyBanner() {
  if (bannerView) bannerView->Destroy();
}

void PrimaryAds_Vantor::ShowRectangleBanner() {
  Log::Info("ShowRectangleBanner");
  if (rectangleBannerView) rectangleBannerView->Show();
}
void PrimaryAds_Vantor::HideRectangleBanner() {
  Log::Info("HideRectangleBanner");
  if (rectangleBannerView) rectangleBannerView->Hide();
}
void PrimaryAds_Vantor::DestroyRectangleBanner() {
  Log::Info("DestroyRectangleBanner");
  if (rectangleBannerView) rectangleBannerView->Destroy();
}

// --- interstitials ---------------------------------------------------------------------------

void PrimaryAds_Vantor::RequestInterstitial() {
  heavyAdsMethod.Then([self = Ref<PrimaryAds_Vantor>(this)] {
    PrimaryAds_Vantor* p = self.Get();
    if (!p) return;
    // One interstitial object serves for the adapter's whole life: the handlers are attached once,
    // and later requests only load it again.
    if (!p->interstitial) {
      p->interstitial = adnet::InterstitialAd::Create(p->network, p->interstitialID);
      p->interstitial->OnAdLoaded = [] { Log::Info("HandleInterstitialLoaded event received."); };
      p->interstitial->OnAdFailedToLoad = [](const std::string& message) {
        Log::Info("HandleInterstitialFailedToLoad event received with message: {}", message);
      };
      // Closing asks for the next ad, so one is on its way before the next break in play.
      p->interstitial->OnAdClosed = [self] {
        if (PrimaryAds_Vantor* q = self.Get()) q->RequestInterstitial();
        Log::Info("HandleInterstitialClosed event received");
      };
    }
    p->interstitial->LoadAd(p->CreateAdRequest());
  });
}

// A query with a side effect: finding the ad not loaded starts a load and still answers false, so
// a later call may succeed.
bool PrimaryAds_Vantor::IsInterstitialReady() {
  if (!interstitial) return false;
  if (interstitial->IsLoaded()) return true;
  RequestInterstitial();
  return false;
}

void PrimaryAds_Vantor::ShowInterstitial() {
  if (interstitial) interstitial->Show();
  RequestInterstitial();
}

// --- rewarded ads ----------------------------------------------------------------------------

void PrimaryAds_Vantor::CreateAndLoadRewardedAd() {
  heavyAdsMethod.Then([self = Ref<PrimaryAds_Vantor>(this)] {
    PrimaryAds_Vantor* p = self.Get();
    if (!p) return;
    // Unlike the interstitial, each load makes a new rewarded object, so the handlers have to be
    // attached afresh every time.
    p->rewardedAd = adnet::RewardedAd::Create(p->network, p->rewardedAdID);
    // Loaded, failed to load, opening and failed to show change nothing.
    p->rewardedAd->OnAdLoaded = [] {};
    p->rewardedAd->OnAdFailedToLoad = [](const std::string&) {};
    p->rewardedAd->OnAdOpening = [] {};
    p->rewardedAd->OnAdFailedToShow = [](const std::string&) {};
    // Payment hangs on the earned event and not on closing, so a video closed before the reward is
    // earned pays nothing.
    p->rewardedAd->OnUserEarnedReward = [](const adnet::RewardItem&) {
      Data_Vantor::RewardedAdWatched();
      Toast::Show("Reward hase added");
    };
    p->rewardedAd->OnAdClosed = [self] {
      // The request goes through the start-up task, which posts it to a later dispatch; the ad is
      // therefore not replaced while its own handler is still running.
      if (PrimaryAds_Vantor* q = self.Get()) q->CreateAndLoadRewardedAd();
    };
    p->rewardedAd->LoadAd(p->CreateAdRequest());
  });
}

bool PrimaryAds_Vantor::IsRewardedLoaded() const {
  return rewardedAd && rewardedAd->IsLoaded();
}

void PrimaryAds_Vantor::ShowRewardedPrimary() {
  if (IsRewardedLoaded()) {
    rewardedAd->Show();
    return;
  }
  // Nothing is shown later on its own: this call only starts a load, and the player has to ask
  // again.
  CreateAndLoadRewardedAd();
  Log::Info("Rewarded ad is not ready yet");
}

}  // namespace hs
