/*
 * Sends pointer and code clicks through one interactable check.
 */
#include "engine/ui/Button.h"

namespace hs {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

}  // namespace hs
