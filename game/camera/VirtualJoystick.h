#pragma once
// The on-screen stick that steers the player's bull.
//
// A press held on the background image becomes one class-wide direction, `inputVector`
// (x sideways, right positive; z forward, up the screen positive; y always 0; length at most
// 1), so readers need no reference to the stick. The knob (the image on the first child)
// follows the finger up to a third of the background's size from its anchor.
//
// The background's local point is measured from its lower-left corner: lay the stick out
// with its pivot at (0, 0) so the centre of the background reads as zero.
//
// Keyboard and gamepad: while the stick is not held, `SteeringInput()` reads the "Horizontal"
// and "Vertical" axes of the touch controls instead (arrows / WASD, left stick), with the
// same length limit. The stick itself publishes nothing to those axes, so a held stick and
// the keys never add up; whoever steers by the stick calls `SteeringInput()`.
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
  // The shared steering vector; (0, 0, 0) when untouched.
  static inline Vec3 inputVector{0};

  UiImage* bgImg = nullptr;        // the background, the image on this object
  UiImage* joystickImg = nullptr;  // the knob, the image on the first child

  // Pointer down does exactly what drag does.
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  // Whether a pointer is currently held on a stick (class-wide, like the vector).
  static bool IsHeld() { return held_; }
  // The stick's vector while held, else the keyboard/gamepad axes clamped to length 1.
  static Vec3 SteeringInput();
  // Back to idle: zero vector, not held. The level's end calls this through the vector.
  static void ResetInput();

  void Start() override;
  void OnEnable() override;

 private:
  void FindImages();
  void PlaceKnob();

  static inline bool held_ = false;
};

}  // namespace hs
