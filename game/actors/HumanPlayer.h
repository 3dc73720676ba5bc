#pragma once
// The human the player runs through the stadium or the street, built on the third-person kit:
// HumanPlayer is the character's controller, HumanPlayerInput its input reader.
//
// Play is gated by the hub's `canControl` (and, before play starts, by the human touch canvas
// being hidden): while it is off the character neither reads input nor drives its body.
//
// Stamina: sprinting drains `sprintValue` by `sprintConsumption` per second of physics-step
// lengths; it refills at the same rate once more than one second has been counted since the
// last drain; a sprint request is refused while the bar is below 0. The hub's `sprintFillBar`
// shows it as a fraction of 100.
//
// Triggers: a "Checkpoint" counts and asks the hub whether it was the last one — if so, and
// the outcome is still open, the level is won and the character walks out and stands; a
// "FailPoint" (the street's finish line) wins the street level, once, while the outcome is
// still open; a "Gift" pays coins or cash at even odds.
//
// Touched by a computer bull ("AIBull") while the outcome is open: every computer bull stops,
// the character cries and goes limp — the camera follows `rootObj`, the limbs take the body's
// weight and the whole body falls — and the level fails 3 s later ("Level Failed").
//
// The ragdoll: every collider of the character's tree but its own capsule is a limb, off while
// it runs. Limb colliders have no body of their own, so they join the character's body, which
// then tips over onto them as one piece: nothing of it is left standing.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"
#include "kits/thirdperson/ThirdPersonController.h"
#include "kits/thirdperson/ThirdPersonInput.h"

namespace hs {

class HumanPlayer : public ThirdPersonController {
 public:
  Gender gender = Gender::Male;
  float sprintValue = 100;
  float sprintConsumption = 20;
  float sprintRegenerateTime = 0;
  Ref<GameObject> rootObj;  // the ragdoll's root, followed by the camera after the fall
  int checkpointCounter = 0;
  Vec3 colForce{0};
  bool canAddForce = false;

  static constexpr float kNoPushSpeed = 10;  // m/s: faster than this falls on its momentum
  static constexpr float kPush = 5000;
  static constexpr float kLift = 1000;
  static constexpr float kCameraHeightDown = 3;
  static constexpr float kRagdollDelay = 0.02f;
  static constexpr float kFailDelay = 3;
  static constexpr float kSettleDelay = 0.5f;
  static constexpr float kWalkingPose = 0.5f;

  // false: every body of the tree kinematic and every collider off; true: the limbs take over.
  void SetRagdoll(bool active);
  // Delayed calls by name.
  void InvokeRagdoll();
  void InvokeFail();
  void EnableAnimator();
  void ResetInputs();
  // One stamina step (per frame, in physics-step lengths).
  void ManageSprint();
  void Sprint(bool value) override;

  bool isDead() const { return dead_; }

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ReachCheckpoint(GameObject& checkpoint);
  void PickGift(GameObject& gift);
  void Die(const Collision& collision);
  // Limbs thrown out as the body goes limp.
  void Sprawl();
  void CentreOnHips();

  bool dead_ = false;
  Vec3 hitPoint_{0};
  float speedBeforeStep_ = 0;  // the body's speed going into this step, before any contact
};

class HumanPlayerInput : public ThirdPersonInput {
 public:
  static constexpr int kFrameRate = 60;
  void Start() override;

 protected:
  bool CanControl() const override;
  void AfterAnimator() override;
};

}  // namespace hs
