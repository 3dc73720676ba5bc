#pragma once
// A third-person character motor on a dynamic Rigidbody with a capsule: it finds the ground
// under the feet, runs over it (up and down slopes no steeper than `slopeLimit`, up steps no
// higher than `stepHeight`), jumps, strafes, sprints, and turns the body towards where it
// runs — or, standing still with `freeSpeed.rotateWithCamera`, towards the camera's heading.
//
// The character's object needs a Rigidbody (the controller freezes its rotations and turns it
// itself) and a CapsuleCollider standing on the object's origin. Movement input is relative
// to `rotateTarget`'s heading (the follow camera), or to the world without one.
//
// Nothing here reads a device: an input reader (ThirdPersonInput) writes `input` and asks for
// Sprint, Jump and Strafe, and calls the four updates — UpdateMotor, ControlLocomotionType and
// ControlRotationType every physics step, UpdateAnimator every frame — so that whoever owns the
// reader decides when the character may move at all.
//
// Animator parameters written by UpdateAnimator: float "InputMagnitude" (0 standing, 1 full
// run, 1.5 sprint), "InputHorizontal", "InputVertical"; bool "IsGrounded", "IsStrafing",
// "IsSprinting", "InAir".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace hs {

class Animator;
class CapsuleCollider;
class Rigidbody;

class ThirdPersonController : public Component {
 public:
  // --- tuning (scene data) -------------------------------------------------------------------
  float walkSpeed = 2.5f;      // m/s at a light push of the stick
  float runningSpeed = 6.0f;   // m/s at a full push
  float sprintSpeed = 9.0f;    // m/s while sprinting
  float strafeSpeed = 4.5f;    // m/s while strafing
  float acceleration = 40;     // m/s² the ground speed changes by towards the wanted one
  float airControl = 0.35f;    // share of `acceleration` while off the ground
  float jumpHeight = 1.1f;     // metres the feet rise at the top of a jump
  float groundDistance = 0.2f; // gap under the feet that still counts as standing
  float slopeLimit = 45;       // degrees; steeper ground is a wall
  float stepHeight = 0.4f;     // metres of a ledge climbed without a jump
  float rotationSpeed = 720;   // degrees per second the body turns
  bool continuousSprint = false;  // a sprint request toggles sprinting instead of holding it
  LayerMask groundLayers = ~LayerMask::Of(Layers::IgnoreRaycast);
  struct MovementSettings {
    bool rotateWithCamera = false;  // standing still, face the camera's heading
  } freeSpeed;

  Ref<Animator> animator;         // may be empty
  Ref<GameObject> rotateTarget;   // the camera whose heading the input is relative to

  // --- state ---------------------------------------------------------------------------------
  Vec3 input{0};  // x sideways, z forward, each -1..1 (y unused)
  float inputMagnitude = 0;
  bool isSprinting = false;
  bool isJumping = false;
  bool isStrafing = false;
  bool isGrounded = false;
  float groundAngle = 0;  // degrees of the ground under the feet (0 flat)

  // --- operations ----------------------------------------------------------------------------
  // A sprint request: honoured while moving, on the ground and not strafing sideways (with
  // `continuousSprint` a true request toggles); false, or a request not honoured, stops it.
  virtual void Sprint(bool value);
  // Jumps when standing on ground no steeper than the slope limit and not already jumping.
  void Jump();
  void Strafe() { isStrafing = !isStrafing; }

  // The ground check and the jump's state; run before the two below each physics step.
  void UpdateMotor();
  // Runs the body towards the wanted ground velocity (slopes, steps, walls, air).
  void ControlLocomotionType();
  // Turns the body.
  void ControlRotationType();
  void UpdateAnimator();

  // The heading the input is read against: the camera's forward, flattened (world +z without
  // a camera).
  Vec3 ReferenceForward() const;
  // Where the input asks to go this step (flat, length 0..1).
  Vec3 MoveDirection() const;
  // The ground speed the input asks for, m/s.
  float WantedSpeed() const;

  Rigidbody* body() const;
  CapsuleCollider* capsule() const;

  void Start() override;

 private:
  bool TryStepUp(Vec3 direction);

  Ref<Rigidbody> body_;
  Ref<CapsuleCollider> capsule_;
  Vec3 groundNormal_{kUp};
  float jumpClock_ = 0;  // seconds since the jump began
};

}  // namespace hs
