#pragma once
// The intro fly of stadium levels played as the human: on the human camera's object, it flies
// the camera from wherever it stands to the level's `endPos` at `speed` m/s, turning towards
// the end pose at `rotSpeed` degrees per second; a second after arriving — or at once when the
// skip button or the key M asks — it ends: the mission starts typing, the follow camera takes
// over and the skip button goes.
//
// The end runs once per fly: a skip during the second after arrival does not end it again.
#include "game/play/IntroFly.h"

namespace hs {

class CameraFly : public IntroFly {
 public:
  int speed = 20;
  float rotSpeed = 35;
  bool reached = false;
  Ref<GameObject> m_Transform;  // its own object, looked up at start

  static constexpr float kPauseAfterArrival = 1;

  void EndFly() override;
  bool ended() const { return ended_; }

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool ended_ = false;
};

}  // namespace hs
