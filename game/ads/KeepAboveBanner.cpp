/*
 * Each frame, works out how far the banner reaches up into this layer and moves the layer by the
 * change since the last frame. Without a banner the wanted lift is 0, which brings the layer back
 * down.
 */
#include "game/ads/KeepAboveBanner.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/PrimaryAds_Vantor.h"

namespace hs {

void KeepAboveBanner::LateUpdate() {
  RectTransform* layer = gameObject().GetComponent<RectTransform>();
  if (!layer) return;
  float want = 0;
  const PrimaryAds_Vantor* ads = PrimaryAds_Vantor::Instance.Get();
  const std::optional<Rect> banner =
      ads && ads->bannerView ? ads->bannerView->ScreenRect() : std::nullopt;
  if (banner) {
    const Rect& ad = *banner;
    // Measured with the layer where it would stand unlifted.
    layer->anchoredPosition.y -= lift_;
    const Rect own = layer->ScreenRect();
    layer->anchoredPosition.y += lift_;
    const float unitHeight = layer->size().y;
    // Screen y grows downwards here; one pixel of slack absorbs rounding at the bottom edge.
    const bool alongBottom = ad.y + ad.height >= own.y + own.height - 1 && ad.y > own.y;
    const bool across = ad.x < own.x + own.width && ad.x + ad.width > own.x;
    if (alongBottom && across && own.height > 0 && unitHeight > 0) {
      const float bottom = own.y + own.height;
      // Pixels to layout units: a layer 1920 px and 960 units high, with the ad's top at 1800,
      // rises 120 * 960 / 1920 = 60 units.
      want = (bottom - ad.y) * unitHeight / own.height;
    }
  }
  if (want == lift_) return;
  // Only the difference is applied, so a position set by other code is kept.
  layer->anchoredPosition.y += want - lift_;
  lift_ = want;
}

}  // namespace hs
