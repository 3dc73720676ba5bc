#include "game/ads/KeepAboveBanner.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/PrimaryAds_Vantor.h"

namespace hs {
namespace {

// The banner's creative on screen while the banner is visible.
const RectTransform* VisibleCreative() {
  const PrimaryAds_Vantor* ads = PrimaryAds_Vantor::Instance.Get();
  if (!ads || !ads->bannerView || !ads->bannerView->isVisible()) return nullptr;
  GameObject* view = ads->bannerView->view();
  if (!view || !view->activeInHierarchy()) return nullptr;
  Transform* creative = view->transform().Find("AdBannerCreative");
  return creative ? creative->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void KeepAboveBanner::LateUpdate() {
  RectTransform* layer = gameObject().GetComponent<RectTransform>();
  if (!layer) return;
  float want = 0;
  if (const RectTransform* creative = VisibleCreative()) {
    // Measured with the layer where it would stand unlifted.
    layer->anchoredPosition.y -= lift_;
    const Rect own = layer->ScreenRect();
    const Rect ad = creative->ScreenRect();
    layer->anchoredPosition.y += lift_;
    const float unitHeight = layer->size().y;
    const bool alongBottom = ad.y + ad.height >= own.y + own.height - 1 && ad.y > own.y;
    const bool across = ad.x < own.x + own.width && ad.x + ad.width > own.x;
    if (alongBottom && across && own.height > 0 && unitHeight > 0) {
      const float bottom = own.y + own.height;
      want = (bottom - ad.y) * unitHeight / own.height;
    }
  }
  if (want == lift_) return;
  layer->anchoredPosition.y += want - lift_;
  lift_ = want;
}

}  // namespace hs
