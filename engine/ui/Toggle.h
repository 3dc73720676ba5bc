#pragma once
// An on/off switch: each click flips it; the checkmark graphic is shown while it is on, and the
// optional off mark while it is off, so a switch that is off need not look like an empty box.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hs {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;     // the checkmark
  Ref<Graphic> offGraphic;  // shown while off; may be empty
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // calls the listeners when the value changes
  void SetIsOnWithoutNotify(bool on);

  void Start() override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ShowCheckmark();
  bool isOn_ = false;
};

}  // namespace hs
