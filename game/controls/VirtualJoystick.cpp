/*
 * Turns pointer events on the background image into calls on the world's `SteeringInput` and moves
 * the knob to match. Enabling and disabling tell `SteeringInput` whether a stick is shown; down
 * and drag both go through `Steer`, and up releases the hold and centres the knob.
 */
#include "game/controls/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/controls/SteeringInput.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

void VirtualJoystick::Start() {
  FindImages();
}

void VirtualJoystick::OnEnable() {
  SteeringInput::Current().StickShown();
}

void VirtualJoystick::OnDisable() {
  // A hidden stick gets no pointer up; the keys may steer again once it is back.
  SteeringInput::Current().StickHidden();
}

void VirtualJoystick::FindImages() {
  if (!bgImg) bgImg = gameObject().GetComponent<UiImage>();
  if (!joystickImg && transform().childCount() > 0) {
    joystickImg = transform().GetChild(0)->gameObject().GetComponent<UiImage>();
  }
}

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
  TouchControls::ClaimPointer(e.pointerId);
  Steer(e);
}

void VirtualJoystick::OnDrag(const PointerEventData& e) {
  Steer(e);
}

void VirtualJoystick::Steer(const PointerEventData& e) {
  FindImages();
  if (!bgImg) return;
  const RectTransform* bg = bgImg->gameObject().GetComponent<RectTransform>();
  if (!bg) return;
  const std::optional<Vec2> local =
      ScreenPointToLocalPointInRectangle(*bg, e.position, e.pressEventCamera);
  const Rect r = bg->rect();
  // A rectangle without size would divide by zero below, so such a press leaves the direction and
  // knob as they were.
  if (!local || r.width <= 0 || r.height <= 0) return;

  // From the lower-left corner, as fractions of the size: 0.5 is the centre.
  const float fx = (local->x - r.x) / r.width;
  const float fy = (local->y - r.y) / r.height;
  SteeringInput& steering = SteeringInput::Current();
  // Maps fractions 0..1 to -1..1: the right edge at mid height, (1, 0.5), gives (1, 0, 0).
  steering.Hold(Vec3(2 * fx - 1, 0, 2 * fy - 1));
  // Read back because `Hold` limits the length: the top right corner becomes about (0.71, 0,
  // 0.71), so the knob stays within its ellipse.
  const Vec3 held = steering.Direction();
  PlaceKnob({held.x * r.width / 3, held.z * r.height / 3});
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) {
  SteeringInput::Current().Release();
  PlaceKnob({0, 0});
}

void VirtualJoystick::PlaceKnob(Vec2 anchored) {
  FindImages();
  if (!joystickImg) return;
  if (auto* knob = joystickImg->gameObject().GetComponent<RectTransform>()) {
    knob->anchoredPosition = anchored;
  }
}

}  // namespace hs
