/*
 * Polls TouchControls once per frame, hands the readings to the controller as state and requests,
 * and steps the controller in FixedUpdate. The controller's input fields carry the movement from
 * one to the other, so a physics step uses whatever the latest allowed frame wrote.
 */
#include "kits/thirdperson/ThirdPersonInput.h"

#include <algorithm>

#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/thirdperson/ThirdPersonController.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

void ThirdPersonInput::Start() {
  if (!cc) cc = gameObject().GetComponent<ThirdPersonController>();
  // A rotateTarget that is already set wins; the camera only fills an empty one.
  if (cc && tpCamera && !cc->rotateTarget) cc->rotateTarget = &tpCamera->gameObject();
}

void ThirdPersonInput::Update() {
  if (!cc || !CanControl()) return;
  InputHandle();
  cc->UpdateAnimator();
  AfterAnimator();
}

void ThirdPersonInput::FixedUpdate() {
  if (!cc || !CanControl()) return;
  cc->UpdateMotor();
  cc->ControlLocomotionType();
  cc->ControlRotationType();
}

void ThirdPersonInput::InputHandle() {
  // Comes first because Sprint judges the input and inputMagnitude written here. Strafe precedes
  // Jump and follows Sprint, so a strafe toggle affects sprint requests from the next frame on.
  MoveInput();
  CameraInput();
  SprintInput();
  StrafeInput();
  JumpInput();
}

void ThirdPersonInput::MoveInput() {
  cc->input.x = TouchControls::GetAxis(horizontalInput);
  cc->input.z = TouchControls::GetAxis(verticalInput);
  cc->inputMagnitude = std::min(glm::length(cc->input), 1.0f);
}

void ThirdPersonInput::CameraInput() {
  if (!tpCamera) return;
  tpCamera->RotateCamera(TouchControls::GetAxis(rotateCameraXInput),
                         TouchControls::GetAxis(rotateCameraYInput));
}

void ThirdPersonInput::SprintInput() {
  if (TouchControls::GetButton(sprintButton)) {
    cc->Sprint(true);
  } else if (TouchControls::GetButtonUp(sprintButton)) {
    cc->Sprint(false);
  }
}

void ThirdPersonInput::JumpInput() {
  if (TouchControls::GetKeyDown(jumpKey)) cc->Jump();
}

void ThirdPersonInput::StrafeInput() {
  if (TouchControls::GetKeyDown(strafeKey)) cc->Strafe();
}

}  // namespace hs
