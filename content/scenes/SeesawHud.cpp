/*
 * Builds the seesaw's touch controls and the caption of its follow view. BuildSeesawControls makes
 * one row with a button per rider, each carrying its caption, its hint, and the components that
 * know the rider and run the prompt. Buttons, hints, prompts and the follow caption all start
 * switched off, so other code has to turn on what a level needs.
 */
#include "content/scenes/SeesawHud.h"

#include <string>

#include "content/scenes/SceneUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/ads/KeepAboveBanner.h"
#include "game/setups/SeesawControls.h"

namespace hs::content {
namespace {
using namespace ui;

constexpr int kRiders = 8;
constexpr Vec2 kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kTop{0.5f, 1};
constexpr Vec2 kButtonSize{200, 150};
constexpr float kPairSpacing = 420, kInPair = 105;

std::string Caption(int rider) {
  // Two riders share a number: rider 4 is "3A" and rider 5 is "3B".
  return std::to_string(rider / 2 + 1) + (rider % 2 == 0 ? "A" : "B");
}
}  // namespace

void BuildSeesawControls(RectTransform& gameplayPanel) {
  RectTransform& layer = MakeLayer("SeesawControls", gameplayPanel);
  layer.gameObject().AddComponent<SeesawKeys>();
  // The row spans the middle of the bottom edge, where the banner stands.
  layer.gameObject().AddComponent<KeepAboveBanner>();
  for (int i = 0; i < kRiders; ++i) {
    // The pair centres are -630, -210, 210 and 630, and each rider sits 105 to one side. The eight
    // button centres thus run from -735 to 735 in steps of 210, which leaves 10 units between
    // buttons 200 wide.
    const float pair = (static_cast<float>(i / 2) - 1.5f) * kPairSpacing;
    const float x = pair + (i % 2 == 0 ? -kInPair : kInPair);
    RectTransform& box =
        MakeBox("SeesawButton" + std::to_string(i), layer, kBottom, kButtonSize, {x, 40}, Vec4(1));
    box.gameObject().GetComponent<UiImage>()->sprite = SolidSprite(0xf98c26ffu);
    MakeLabel("Caption", box, kCentre, kButtonSize, {0, 0}, Caption(i), Size::kHeading,
              TextAnchor::MiddleCenter, Palette::kButtonText, true);
    // Made after the caption so that it is the button's child 1. Pivoted at its top and raised by
    // 110, it floats 20 units above the button. It is wider than the button spacing, so hints of
    // neighbouring riders would overlap.
    RectTransform& hint = MakeBox("Hint", box, kTop, {420, 90}, {0, 110}, Palette::kPill);
    hint.gameObject().GetComponent<UiImage>()->raycastTarget = false;
    MakeLabel("HintText", hint, kCentre, {400, 90}, {0, 0}, "HOLD TO LIFT " + Caption(i),
              Size::kSmall, TextAnchor::MiddleCenter, Palette::kGold, true);
    // Switched off separately from the button, so showing the button does not bring up the hint
    // with it.
    hint.gameObject().SetActive(false);
    box.gameObject().AddComponent<SeesawButton>().rider = i;
    box.gameObject().AddComponent<SeesawPrompt>().SetEnabled(false);
    box.gameObject().SetActive(false);
  }
}

void BuildFollowViewCaption(RectTransform& inputBlocker) {
  RectTransform& caption =
      MakeBox("FollowCaption", inputBlocker, kTop, {1100, 100}, {0, -170}, Palette::kPill);
  caption.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  MakeLabel("FollowText", caption, kCentre, {1080, 100}, {0, 0}, "ONE IS RUNNING AWAY! CATCH IT!",
            Size::kBody, TextAnchor::MiddleCenter, Palette::kAlarm, true);
  caption.gameObject().SetActive(false);
}

}  // namespace hs::content
