#pragma once
// The shared part of Button, Toggle and Slider: the interactable switch and the colour tint
// of the target graphic for the normal, pressed and disabled states.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

struct ColorBlock {
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // A non-interactable widget still catches pointers (nothing behind it reacts) but ignores them.
  bool interactable = true;
  // The graphic that shows the state; empty means the Graphic on this object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_ && IsInteractable(); }
  // Sets interactable and shows the state at once rather than at the end of the frame.
  void SetInteractable(bool value);

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  Graphic* ResolvedTarget() const;
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace hs
