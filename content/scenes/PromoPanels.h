#pragma once
// Promoted-game cards any scene can place: an icon that opens the chosen game's store page, a
// caption strip on it, and a small close button. The card shows nothing until its handler has
// chosen a game (from the cache at once, or after the first download).
#include <string>

#include "engine/core/Math.h"
#include "game/promo/CrossPromotionHandlers.h"

namespace hs {
class RectTransform;
}

namespace hs::content::ui {

// A card whose root object (`name`) holds a handler of class `Handler` (one of the five
// single-app handlers), placed at `anchor` (anchor and pivot) and `offset` in `parent`.
template <class Handler>
Handler& MakePromoPanel(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 offset);

// The main menu's two cards, side by side in the lower right corner of `root` (the main panel):
// NativeAdsHandler, then GameLink2Handler.
void PlaceHomePromoPanels(RectTransform& root);

}  // namespace hs::content::ui
