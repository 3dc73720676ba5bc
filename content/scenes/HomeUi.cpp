/*
 * Builds the shared widgets of the home panels and hands each back by reference, so that the
 * caller can wire it to a component. Most of them put a box, label, button or modal together with
 * the general UI helpers, then adjust its parts, sometimes by finding a child by name. Callbacks
 * are moved into the button they belong to. The sprites for chosen and unchosen buttons, energy
 * cells and currencies come from one set that the panels share, so a colour changed there changes
 * in all of them.
 */
#include "content/scenes/HomeUi.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace hs::content::home {
using namespace ui;

// The callback holds a Ref and tests it on each press, so it does nothing once the object is gone.
// The object itself must exist when the callback is made.
std::function<void()> HideOnPress(GameObject& object) {
  return [ref = Ref<GameObject>(&object)] {
    if (ref) ref->SetActive(false);
  };
}

RectTransform& MakeDialog(const std::string& name, RectTransform& parent, const std::string& title,
                          Vec2 size) {
  RectTransform& backdrop = MakeModal(name, parent, size, title);
  if (Transform* rim = backdrop.transform().Find("Rim")) {
    // This replaces the position of the card's rim and leaves the backdrop alone, so the shade
    // still covers the whole parent.
    rim->gameObject().GetComponent<RectTransform>()->anchoredPosition = kDialogOffset;
  }
  // Dialogs start hidden, so callers can fill them in without their showing, and something must
  // activate them later.
  backdrop.gameObject().SetActive(false);
  return backdrop;
}

GameObject& MakeBackButton(RectTransform& panel, std::function<void()> onClick,
                           const std::string& name) {
  // The button starts 20 below the top bar, so the balances do not cover it.
  Button& b = MakeButton(name, panel, kTopLeft, {220, 96}, {30, -kTopBarHeight - 20}, "BACK",
                         std::move(onClick), Palette::kButtonQuiet, Size::kBody);
  return b.gameObject();
}

Slider& MakeSlider(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset) {
  // The box is invisible but as large as the whole control, which makes the full row height a
  // target for presses and not just the thin track.
  RectTransform& rt = MakeBox(name, parent, anchor, size, offset, {0, 0, 0, 0});
  Slider& slider = rt.gameObject().AddComponent<Slider>();
  // The track is 40 shorter than the box, half a handle at each end, so the handle stays inside
  // the box at both extremes. A slider 580 wide gets a track of 540.
  RectTransform& track = MakeBox("Track", rt, kCentre, {size.x - 40, 18}, {0, 0}, Palette::kPill);
  RectTransform& fillArea = MakeLayer("FillArea", track);
  RectTransform& fill = MakeLayer("Fill", fillArea);
  fill.gameObject().AddComponent<UiImage>().color = Palette::kButton;
  fill.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  RectTransform& handleArea = MakeLayer("HandleArea", track);
  // The handle is 56 high unless the slider is too low for it: a height of 100 gives 56, a height
  // of 50 gives 42.
  RectTransform& handle =
      MakeBox("Handle", handleArea, kCentre, {40, std::min(56.0f, size.y - 8)}, {0, 0}, Palette::kRim);
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.targetGraphic = handle.gameObject().GetComponent<UiImage>();
  return slider;
}

Toggle& MakeToggle(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset) {
  RectTransform& rt = MakeBox(name, parent, anchor, size, offset, Palette::kButtonQuiet);
  Toggle& toggle = rt.gameObject().AddComponent<Toggle>();
  toggle.targetGraphic = rt.gameObject().GetComponent<UiImage>();
  // The marks are the words themselves, the on word in the colour of a chosen button.
  Text& on = MakeLabel("Caption", rt, kCentre, size - Vec2(24), {0, 0}, "ON", Size::kSmall,
                       TextAnchor::MiddleCenter, Palette::kButton, true);
  // Both words occupy the same place and both are created visible; the toggle is given the two
  // graphics so that it can show the one that fits its state.
  toggle.graphic = &on;
  Text& off = MakeLabel("OffCaption", rt, kCentre, size - Vec2(24), {0, 0}, "OFF", Size::kSmall,
                        TextAnchor::MiddleCenter, Palette::kTextSoft, true);
  toggle.offGraphic = &off;
  return toggle;
}

Button& MakeSpriteButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                         Vec2 offset, const std::string& caption, std::function<void()> onClick,
                         const Sprite& look, Vec4 captionColor) {
  Button& b = MakeButton(name, parent, anchor, size, offset, caption, std::move(onClick),
                         Palette::kButton, Size::kSmall);
  UiImage* image = b.gameObject().GetComponent<UiImage>();
  // The image colour tints the sprite, so the palette colour from MakeButton is set to white to
  // let the sprite's own colour through. Swapping the sprite is then enough to mark a button as
  // chosen.
  image->color = Vec4(1);
  image->sprite = look;
  if (Transform* label = b.transform().Find("Caption")) {
    label->gameObject().GetComponent<Text>()->color = captionColor;
  }
  return b;
}

GameObject& MakeEnergyBar(const std::string& name, RectTransform& parent, Vec2 offset) {
  constexpr float kCell = 64, kGap = 10;
  constexpr int kCells = 10;
  // Ten cells of 64 and nine gaps of 10 make 730, and the pill adds 10 at each side. Cell i starts
  // at 10 + 74 * i, so cell 9 runs from 676 to 740 in a bar of 750.
  const float width = kCells * kCell + (kCells - 1) * kGap;
  RectTransform& bar = MakeBox(name, parent, kTop, {width + 20, kCell + 20}, offset, Palette::kPill);
  for (int i = 0; i < kCells; ++i) {
    RectTransform& cell =
        MakeBox("Cell" + std::to_string(i), bar, kLeft, {kCell, kCell},
                {10 + static_cast<float>(i) * (kCell + kGap), 0}, Vec4(1));
    cell.gameObject().GetComponent<UiImage>()->sprite = Sprites().cellEmpty;
  }
  return bar.gameObject();
}

const HomeSprites& Sprites() {
  // The set is made on the first call, not at program start, and kept from then on, so the
  // returned reference stays valid and later calls create no new sprites.
  static const HomeSprites sprites = [] {
    HomeSprites s;
    s.chosen = SolidSprite(0xfa8c26ff);
    s.notChosen = SolidSprite(0x525e80ff);
    s.cellEmpty = SolidSprite(0x3a4152ff);
    s.cellFull = SolidSprite(0x5ee66bff);
    s.coin = DiscSprite(0xffd140ff);
    s.cash = DiscSprite(0x73e673ff);
    return s;
  }();
  return sprites;
}

}  // namespace hs::content::home
