#pragma once
// On-screen controls that feed the touch controls (TouchControls.h), for a touch canvas:
//
//   TouchStick      a stick on a background image: a press held on it sets two named axes
//                   (x right, y up the screen, the vector's length at most 1); the knob (the
//                   image on its first child) follows the finger up to a third of the size.
//                   The local point is measured from the background's lower-left corner, so
//                   its centre reads as zero whatever the pivot. Release clears both axes.
//   TouchLookArea   a drag area (an image, transparent if need be): a finger or mouse dragged
//                   on it turns the look axes ("Mouse X", "Mouse Y") as a drag on the free
//                   screen would, at the same scale.
//   TouchButton     while pressed, holds a named button (SetButton) and/or an emulated key
//                   (SetKey), so the readers of "Sprint" or of the jump key cannot tell it
//                   from Shift or Space.
//
// Each claims the pointer that presses it, so that pointer never also counts as a free-area
// drag. Hiding a control while it is held (a level ending) lets go of what it held.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

class TouchStick : public Component,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  // What the stick reads now ((0, 0) when nobody holds it).
  Vec2 value() const { return value_; }
  bool held() const { return held_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Steer(const PointerEventData& e);
  void Release();
  void PlaceKnob(Vec2 anchored);

  Vec2 value_{0, 0};
  bool held_ = false;
};

class TouchLookArea : public Component,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData&) override {}
};

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string buttonName;  // empty: no named button
  Key key = Key::Unknown;  // Unknown: no emulated key

  bool pressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Set(bool down);
  bool pressed_ = false;
};

}  // namespace hs
