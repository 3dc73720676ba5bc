/*
 * Builds promo cards and connects each one to the handler that runs it. MakePromoPanel creates and
 * places the root object, adds the handler component to it, and then BuildCard hangs the icon,
 * caption strip and close button below that root. The handler has to exist first, because
 * BuildCard reads its variant to choose which parts start off and then stores pointers to the
 * finished parts in it.
 */
#include "content/scenes/PromoPanels.h"

#include "content/scenes/SceneUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace hs::content::ui {
namespace {

constexpr float kIcon = 200;
constexpr float kClose = 64;  // the smallest button a thumb hits reliably
constexpr float kCaptionHeight = 52;

// Builds the card's objects and hands them to `handler`; states follow its show step, so what
// the step switches on starts switched off.
void BuildCard(CrossPromoHandler& handler, RectTransform& root) {
  RectTransform& icon = MakeBox("PromoImage", root, {0.5f, 0.5f}, {kIcon, kIcon}, {0, 0},
                                Palette::kText);
  UiImage& image = *icon.gameObject().GetComponent<UiImage>();
  image.preserveAspect = true;
  Button& play = icon.gameObject().AddComponent<Button>();
  play.targetGraphic = &image;
  RectTransform& strip = MakeBox("Caption", icon, {0.5f, 0}, {kIcon, kCaptionHeight}, {0, 0},
                                 Palette::kPill);
  // MakeBox images catch pointers by default; the strip gives that up so that a press on it is
  // left to the play button on the icon.
  strip.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  MakeLabel("Text", strip, {0.5f, 0.5f}, {kIcon - 12, kCaptionHeight}, {0, 0}, "PLAY",
            Size::kSmall, TextAnchor::MiddleCenter, Palette::kGold, true);

  // The button is pivoted at its top-right corner and raised by 64 + 8 = 72 units, so its lower
  // edge stays 8 units above the icon. Pressing it hides the whole root, handler included, not
  // just the icon.
  GameObject& card = root.gameObject();
  // Above the icon's corner rather than on it, so a press meant for one never hits the other.
  Button& close = MakeButton(
      "CloseButton", root, {1, 1}, {kClose, kClose}, {0, kClose + 8}, "X",
      [&card] { card.SetActive(false); }, Palette::kButtonQuiet, Size::kSmall);
  // Off for every show step, unlike the icon's parts, which depend on the variant below.
  close.gameObject().SetActive(false);

  // The image component and the icon object are separate switches. EnableImageAndShowObject turns
  // both off here, so both must be turned on again before the icon is drawn.
  switch (handler.variant().show) {
    case CrossPromoHandler::ShowStep::EnableImage:
      image.SetEnabled(false);
      break;
    case CrossPromoHandler::ShowStep::EnableImageAndShowObject:
      image.SetEnabled(false);
      icon.gameObject().SetActive(false);
      break;
    case CrossPromoHandler::ShowStep::ShowImageObject:
      icon.gameObject().SetActive(false);
      break;
  }
  handler.PromoImage = &image;
  handler.PlayBtn = &play;
  handler.closeButton = &close.gameObject();
}

}  // namespace

template <class Handler>
Handler& MakePromoPanel(const std::string& name, RectTransform& parent, Vec2 anchor,
                        Vec2 offset) {
  RectTransform& root = CreateUiObject(name, parent);
  root.Place(anchor, {kIcon, kIcon}, offset);
  Handler& handler = root.gameObject().AddComponent<Handler>();
  BuildCard(handler, root);
  return handler;
}

// The template's body is in this source file, so other files can link only against the handler
// types instantiated here; a new handler class needs its own entry.
template SelfCrossPromotionHandler& MakePromoPanel<SelfCrossPromotionHandler>(
    const std::string&, RectTransform&, Vec2, Vec2);
template NativeAdsHandler& MakePromoPanel<NativeAdsHandler>(const std::string&, RectTransform&,
                                                            Vec2, Vec2);
template GameLink2Handler& MakePromoPanel<GameLink2Handler>(const std::string&, RectTransform&,
                                                            Vec2, Vec2);
template GameLink3Handler& MakePromoPanel<GameLink3Handler>(const std::string&, RectTransform&,
                                                            Vec2, Vec2);
template IconLinkHandler& MakePromoPanel<IconLinkHandler>(const std::string&, RectTransform&,
                                                          Vec2, Vec2);

void PlaceHomePromoPanels(RectTransform& root) {
  // Low in the corners, clear of the arena buttons above.
  MakePromoPanel<NativeAdsHandler>("NativeAdsPanel", root, {0, 0}, {60, 40});
  // The anchor is also the pivot, so the negative x moves the card inwards: it covers the strip
  // from 60 to 260 units off the right edge.
  MakePromoPanel<GameLink2Handler>("GameLink2Panel", root, {1, 0}, {-60, 40});
}

}  // namespace hs::content::ui
