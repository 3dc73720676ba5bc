/*
 * Holds a value within a range and shows it by moving the anchors of the fill and the handle. A
 * pointer position becomes a fraction of the track and then a value. Each way of changing the
 * value ends in Set, which clamps, updates the visuals and calls the listeners last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace hs {

float Slider::Clamp(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would slip through the comparisons of std::clamp. Non-finite input, even positive
  // infinity, becomes the lower bound.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  const float clamped = Clamp(v);
  const bool changed = clamped != value_;
  value_ = clamped;
  // Runs even for an unchanged value, since the range or direction may have changed.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works with swapped bounds: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Start() {
  // Fits the initial value to the configured range without calling listeners: 0 becomes 5 for a
  // range of 5 to 10.
  Set(value_, false);
}

bool Slider::Vertical() const {
  return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
}

bool Slider::Reversed() const {
  return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

RectTransform* Slider::Track() const {
  if (RectTransform* h = handleRect.Get()) {
    if (RectTransform* p = h->parentRect()) return p;
  }
  if (RectTransform* f = fillRect.Get()) {
    if (RectTransform* p = f->parentRect()) return p;
  }
  return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
  const int axis = Vertical() ? 1 : 0;
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (Reversed())
      lo[axis] = 1 - n;
    else
      hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  RectTransform* track = Track();
  if (!track) return;
  const auto local = ScreenPointToLocalPointInRectangle(*track, e.position, e.pressEventCamera);
  if (!local) return;
  const Rect r = track->rect();
  const int axis = Vertical() ? 1 : 0;
  const float start = axis ? r.y : r.x;
  const float length = axis ? r.height : r.width;
  if (length <= 0) return;
  const float t = std::clamp(((*local)[axis] - start) / length, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e);
}

}  // namespace hs
