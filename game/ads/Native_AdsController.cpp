/*
 * Requests a native ad when the panel's controller is enabled and copies the delivered ad into the
 * panel's widgets. The loader's handlers only record the outcome in the status, the loaded flag
 * and `nativeAd`; Update does the UI work on a later pass and takes the ad over into
 * `newNativeAd`. The panel stays hidden from OnEnable until an ad has been filled in.
 */
#include "game/ads/Native_AdsController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/PrimaryAds_Vantor.h"

namespace hs {
namespace {
void SetSprite(const Ref<UiImage>& image, const ImagePtr& texture) {
  // A missing widget or picture leaves the old sprite in place.
  if (!image || !texture) return;
  Sprite sprite;
  sprite.texture = texture;
  image->sprite = sprite;
}
}  // namespace

void Native_AdsController::OnEnable() {
  if (GameObject* panel = nativePanel.Get()) panel->SetActive(false);
  // Any state but Progress asks again, so re-enabling also fetches a successor to an ad already
  // shown.
  if (adStatus != AdStatus::Progress) RequestNativeAd();
}

void Native_AdsController::RequestNativeAd() {
  // Only an ad that was delivered and never shown is ours to drop here; the one on show stays
  // until its successor replaces it.
  if (nativeAd) {
    nativeAd->Destroy();
    nativeAd.reset();
    unifiedNativeAdLoaded = false;
  }
  const PrimaryAds_Vantor* primary = PrimaryAds_Vantor::Instance.Get();
  if (!primary || !primary->network) {
    Log::Info("Native ad: no primary network to ask");
    adStatus = AdStatus::Failed;
    return;
  }
  // Set before LoadAd, so a handler that ran during that call would not have its result
  // overwritten.
  adStatus = AdStatus::Progress;
  loader_ = adnet::AdLoader::Create(primary->network, nativeAdsID);
  // The handlers hold this weak handle because the component can go while a load is in flight; an
  // ad that then arrives has no owner and is destroyed on the spot.
  const Ref<Native_AdsController> self(this);
  loader_->OnUnifiedNativeAdLoaded = [self](std::shared_ptr<adnet::NativeAd> ad) {
    if (Native_AdsController* c = self.Get()) {
      c->HandleUnifiedNativeAdLoaded(std::move(ad));
    } else if (ad) {
      ad->Destroy();
    }
  };
  loader_->OnAdFailedToLoad = [self](const std::string& message) {
    if (Native_AdsController* c = self.Get()) c->HandleNativeAdFailedToLoad(message);
  };
  loader_->LoadAd({});
}

void Native_AdsController::HandleUnifiedNativeAdLoaded(std::shared_ptr<adnet::NativeAd> ad) {
  adStatus = AdStatus::Loaded;
  // A second delivery before Update has run replaces the first, which nobody would destroy
  // otherwise.
  if (nativeAd) nativeAd->Destroy();
  nativeAd = std::move(ad);
  unifiedNativeAdLoaded = true;
}

void Native_AdsController::HandleNativeAdFailedToLoad(const std::string& message) {
  Log::Info("Native ad failed to load: {}", message);
  adStatus = AdStatus::Failed;
}

void Native_AdsController::Update() {
  if (!unifiedNativeAdLoaded || !nativeAd) return;
  // Lowered at once, so the panel is filled once per delivery and not each frame.
  unifiedNativeAdLoaded = false;
  if (newNativeAd) newNativeAd->Destroy();
  newNativeAd = std::move(nativeAd);
  nativeAd.reset();
  adnet::NativeAd& ad = *newNativeAd;
  if (!ad.images.empty()) SetSprite(mainImage, ad.images.front());
  if (Text* t = headline.Get()) t->text = ad.headline;
  if (Text* t = text_btn.Get()) {
    t->text = ad.callToAction;
    if (Transform* parent = t->transform().parent()) ad.RegisterCallToActionObject(parent->gameObject());
  }
  SetSprite(adChoice, ad.adChoicesLogo);
  if (Text* t = mainBodyText.Get()) t->text = ad.body;
  if (GameObject* panel = nativePanel.Get()) panel->SetActive(true);
}

void Native_AdsController::OnDestroy() {
  if (nativeAd) nativeAd->Destroy();
  if (newNativeAd) newNativeAd->Destroy();
  nativeAd.reset();
  newNativeAd.reset();
}

}  // namespace hs
