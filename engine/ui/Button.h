#pragma once
// A clickable widget: a press and a release on it call every onClick listener.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hs {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // Clicks through code, as a press and release would (ignored when not interactable).
  void Click();
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace hs
