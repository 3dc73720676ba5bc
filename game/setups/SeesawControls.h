#pragma once
// The human side's seesaw controls on screen.
//
// SeesawButton  rider `rider`'s hold-to-tilt control: while a pointer holds it, its seesaw
//               tilts the way that lifts that rider; letting go (or the control going away)
//               stops it. Child 0 is its caption, child 1 its tutorial hint.
// SeesawKeys    keys 1-4, and a gamepad's A, B, X and Y, hold seesaw 1-4's control of the
//               rider whose end is down (at level, the A end's): the plank swings the other
//               way for as long as the key is held.
// SeesawPrompt  while enabled its object's image pulses: the bull is coming for that rider.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

class SeesawButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  int rider = 0;

  void Press();
  void Release();
  bool held() const { return held_; }

  void OnPointerDown(const PointerEventData&) override { Press(); }
  void OnPointerUp(const PointerEventData&) override { Release(); }
  void OnDisable() override { Release(); }

 private:
  bool held_ = false;
};

class SeesawKeys : public Component {
 public:
  static constexpr int kSeesaws = 4;
  void Update() override;
  void OnDisable() override;

 private:
  bool KeyHeld(int k) const;
  std::array<Ref<SeesawButton>, kSeesaws> holding_{};
};

class SeesawPrompt : public Component {
 public:
  float rate = 2.5f;  // pulses per second
  void OnEnable() override;
  void Update() override;

 private:
  float time_ = 0;
};

}  // namespace hs
