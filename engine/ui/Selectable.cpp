/*
 * Keeps one pressed flag up to date from the pointer and disable callbacks, and turns it and the
 * interactable switch into a tint on the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace hs {

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

// Repeats the tint each frame, so direct writes to interactable, colors or targetGraphic show
// without a setter call.
void Selectable::LateUpdate() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = ResolvedTarget();
  if (!g) return;
  if (!interactable) {
    g->SetTint(colors.disabledColor);
  } else {
    g->SetTint(pressed_ ? colors.pressedColor : colors.normalColor);
  }
}

}  // namespace hs
