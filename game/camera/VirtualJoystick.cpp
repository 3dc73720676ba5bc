/*
 * Turns pointer presses and the movement axes into one shared steering vector. Pointer down and
 * drag both go through Steer, which sets held_ and so stops Update from overwriting the vector
 * with the axes; pointer up clears both and centres the knob. The vector and held_ are static, so
 * several sticks would share them.
 */
#include "game/camera/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {

// Keeps diagonals no stronger than straight input: (1, 0, 1) has length 1.41 and becomes about
// (0.71, 0, 0.71). A zero vector passes through undivided.
Vec3 ClampedToUnit(Vec3 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

void VirtualJoystick::ResetInput() {
  inputVector = Vec3(0);
  held_ = false;
}

void VirtualJoystick::Start() {
  FindImages();
}

void VirtualJoystick::OnEnable() {
  ResetInput();
}

void VirtualJoystick::OnDisable() {
  // A hidden stick gets no pointer up; the keys may steer again once it is back.
  held_ = false;
}

void VirtualJoystick::FindImages() {
  if (!bgImg) bgImg = gameObject().GetComponent<UiImage>();
  if (!joystickImg && transform().childCount() > 0) {
    joystickImg = transform().GetChild(0)->gameObject().GetComponent<UiImage>();
  }
}

void VirtualJoystick::Update() {
  if (held_) return;
  inputVector = ClampedToUnit(
      Vec3(TouchControls::GetAxis("Horizontal"), 0, TouchControls::GetAxis("Vertical")));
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
  // Without a usable point or size the previous vector and held_ stay, and the divisions below
  // never see zero.
  if (!local || r.width <= 0 || r.height <= 0) return;

  // From the lower-left corner, as fractions of the size: 0.5 is the centre.
  const float fx = (local->x - r.x) / r.width;
  const float fy = (local->y - r.y) / r.height;
  // At three quarters of a 300 wide background fx is 0.75, so x becomes 0.5 and the knob moves 0.5
  // * 300 / 3 = 50 sideways.
  inputVector = ClampedToUnit(Vec3(2 * fx - 1, 0, 2 * fy - 1));
  held_ = true;
  PlaceKnob({inputVector.x * r.width / 3, inputVector.z * r.height / 3});
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) {
  inputVector = Vec3(0);
  held_ = false;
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
