/*
 * Translates pointer events on UI elements into TouchControls calls. The stick and the button hold
 * a state there until release, and keep a flag of their own so that being disabled while held also
 * releases it. The look area holds nothing and just adds each drag movement as it comes.
 */
#include "kits/touchcontrols/OnScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

// --- stick -----------------------------------------------------------------------------------

void TouchStick::OnPointerDown(const PointerEventData& e) {
  TouchControls::ClaimPointer(e.pointerId);
  Steer(e);
}

void TouchStick::OnDrag(const PointerEventData& e) {
  Steer(e);
}

void TouchStick::OnPointerUp(const PointerEventData&) {
  Release();
}

void TouchStick::OnDisable() {
  // A hidden stick gets no pointer up.
  if (held_) Release();
}

void TouchStick::Steer(const PointerEventData& e) {
  const RectTransform* bg = gameObject().GetComponent<RectTransform>();
  if (!bg) return;
  const std::optional<Vec2> local =
      ScreenPointToLocalPointInRectangle(*bg, e.position, e.pressEventCamera);
  const Rect r = bg->rect();
  if (!local || r.width <= 0 || r.height <= 0) return;
  // Maps the rectangle to -1..1 on both axes: on a background 200 wide, a point 50 from the left
  // edge reads 2 * 50 / 200 - 1 = -0.5. Corners would exceed length 1 and are pulled back to the
  // circle below.
  Vec2 v{2 * (local->x - r.x) / r.width - 1, 2 * (local->y - r.y) / r.height - 1};
  if (const float length = glm::length(v); length > 1) v /= length;
  value_ = v;
  held_ = true;
  TouchControls::SetAxis(horizontalAxis, v.x);
  TouchControls::SetAxis(verticalAxis, v.y);
  PlaceKnob({v.x * r.width / 3, v.y * r.height / 3});
}

void TouchStick::Release() {
  value_ = Vec2(0, 0);
  held_ = false;
  // Clearing differs from setting zero: it removes the override, and an axis that existed only
  // through this stick is dropped altogether.
  TouchControls::ClearAxis(horizontalAxis);
  TouchControls::ClearAxis(verticalAxis);
  PlaceKnob({0, 0});
}

void TouchStick::PlaceKnob(Vec2 anchored) {
  if (transform().childCount() == 0) return;
  if (auto* knob = transform().GetChild(0)->gameObject().GetComponent<RectTransform>()) {
    knob->anchoredPosition = anchored;
  }
}

// --- look area -------------------------------------------------------------------------------

void TouchLookArea::OnPointerDown(const PointerEventData& e) {
  TouchControls::ClaimPointer(e.pointerId);
}

void TouchLookArea::OnDrag(const PointerEventData& e) {
  const TouchControlsTuning& tuning = TouchControls::Tuning();
  const float scale =
      e.pointerId == kMousePointerId ? tuning.mouseDragScale : tuning.touchDragScale;
  // Screen y grows downwards; the look axes' y grows up.
  TouchControls::AddDrag(Vec2(e.delta.x, -e.delta.y) * scale);
}

// --- button ----------------------------------------------------------------------------------

void TouchButton::OnPointerDown(const PointerEventData& e) {
  TouchControls::ClaimPointer(e.pointerId);
  Set(true);
}

void TouchButton::OnPointerUp(const PointerEventData&) {
  Set(false);
}

void TouchButton::OnDisable() {
  // The on-screen state is shared by name and by key, so releasing unconditionally would let go of
  // a button of the same name that another control is holding.
  if (pressed_) Set(false);
}

void TouchButton::Set(bool down) {
  pressed_ = down;
  if (!buttonName.empty()) TouchControls::SetButton(buttonName, down);
  if (key != Key::Unknown) TouchControls::SetKey(key, down);
}

}  // namespace hs
