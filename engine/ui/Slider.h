#pragma once
// A value between minValue and maxValue set by pressing or dragging along the widget. The
// fill rectangle stretches to the value and the handle sits on it; both are optional.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hs {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Children laid out by the slider: the fill's anchors span 0..value, the handle's anchors
  // sit at the value. The handle's parent (else the fill's, else the slider) is the track a
  // pointer is measured against.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to [minValue, maxValue] (and rounded for wholeNumbers); listeners hear changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);
  RectTransform* Track() const;
  bool Vertical() const;
  bool Reversed() const;
  float value_ = 0;
};

}  // namespace hs
