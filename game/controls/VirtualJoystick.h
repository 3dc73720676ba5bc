#pragma once
// The on-screen stick that steers the player's bull.
//
// A press held on the background image steers: the world's `SteeringInput` reads the press
// as a direction (x sideways, right positive; z forward, up the screen positive; length at
// most 1). The knob (the image on the first child) follows the finger up to a third of the
// background's size from its anchor.
//
// The local point is measured from the background's lower-left corner, so the centre of the
// background reads as zero whatever its pivot.
//
// While the stick is shown and no pointer holds it, the keys and the pad steer instead (see
// SteeringInput.h for the order); a held stick always wins over them. A hidden stick
// steers nothing.
//
// A press on the stick is claimed from the touch controls, so dragging the stick never turns
// a camera that reads the free-area drag axes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

class UiImage;

class VirtualJoystick : public Component,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
 public:
  Ref<UiImage> bgImg;        // the background, the image on this object
  Ref<UiImage> joystickImg;  // the knob, the image on the first child

  // Pointer down does exactly what drag does.
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindImages();
  void Steer(const PointerEventData& e);
  void PlaceKnob(Vec2 anchored);
};

}  // namespace hs
