#pragma once
// The input reader of a third-person character: it sits on the same object as its
// ThirdPersonController and feeds it from the touch controls each frame — the move axes, the
// camera drag axes (to its ThirdPersonCamera), the sprint button and the jump and strafe keys —
// and runs the controller's updates: the animator every frame, the motor, locomotion and
// rotation every physics step.
//
// A game that gates play derives from it: CanControl() false skips both the frame's and the
// step's work (the character neither reads input nor drives its body), and AfterAnimator() runs
// each allowed frame after the animator update.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace hs {

class ThirdPersonCamera;
class ThirdPersonController;

class ThirdPersonInput : public Component {
 public:
  std::string horizontalInput = "Horizontal";
  std::string verticalInput = "Vertical";
  std::string rotateCameraXInput = "Mouse X";
  std::string rotateCameraYInput = "Mouse Y";
  std::string sprintButton = "Sprint";
  Key jumpKey = Key::Space;  // a gamepad's A and the on-screen Jump button emulate it
  Key strafeKey = Key::Tab;

  Ref<ThirdPersonCamera> tpCamera;  // scene data; may be empty
  Ref<ThirdPersonController> cc;    // found on the object at start

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  virtual bool CanControl() const { return true; }
  virtual void AfterAnimator() {}

  void InputHandle();
  void MoveInput();
  void CameraInput();
  void SprintInput();
  void JumpInput();
  void StrafeInput();
};

}  // namespace hs
