#pragma once
// The on-screen stick that steers the player's bull.
//
// A press held on the background image becomes one class-wide direction, `inputVector`
// (x sideways, right positive; z forward, up the screen positive; y always 0; length at most
// 1), so readers need no reference to the stick. The knob (the image on the first child)
// follows the finger up to a third of the background's size from its anchor.
//
// The local point is measured from the background's lower-left corner, so the centre of the
// background reads as zero whatever its pivot.
//
// Keyboard and gamepad: every frame in which no pointer holds the stick, the stick writes the
// touch controls' "Horizontal" and "Vertical" axes (A/D or arrows, W/S or arrows, the left
// stick) into `inputVector`, with the same length limit. So the bull, which reads only
// `inputVector`, drives alike by touch, by the mouse on the stick, by keys and by a pad; a
// held stick always wins over the keys. While the stick is hidden (the bull controls are off
// between levels) nothing is written, so a cleared vector stays zero.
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
  // The shared steering vector; (0, 0, 0) when untouched.
  static inline Vec3 inputVector{0};

  Ref<UiImage> bgImg;        // the background, the image on this object
  Ref<UiImage> joystickImg;  // the knob, the image on the first child

  // Pointer down does exactly what drag does.
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  // Whether a pointer holds a stick now (class-wide, like the vector).
  static bool IsHeld() { return held_; }
  // Back to idle: zero vector, not held.
  static void ResetInput();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindImages();
  void Steer(const PointerEventData& e);
  void PlaceKnob(Vec2 anchored);

  static inline bool held_ = false;
};

}  // namespace hs
