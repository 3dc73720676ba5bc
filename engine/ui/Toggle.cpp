/*
 * Flips a stored on/off value by click or call and keeps both mark graphics in step with it.
 */
#include "engine/ui/Toggle.h"

namespace hs {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Value and marks are updated before the listeners run.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::Start() {
  ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
  if (Graphic* g = offGraphic.Get()) g->SetEnabled(!isOn_);
}

}  // namespace hs
