#pragma once
// A person the player's bull hunts.
//
// Stadium: wanders between random points of WaypointsManager, picking a new one when it is
// within 1 m of its target or when its look-ahead ray (10 m from `raycastPos` along its
// forward) hits something; every change of mind dips its speed by 10 and lets it climb back
// over 100 physics steps (one dip at a time). While nothing is ahead the ray is cast every
// kLookAheadFrames-th frame, the people of a level taking turns so that a crowd's rays cost
// the same every frame (at a stadium person's speed, under a metre of its ten); once it hits,
// every frame until it is clear again.
// Street: runs its `path` point by point; each "PathTrigger" it enters hides for 2 s and
// sends it to the next point, after the last one back to the first. Entering the "FailPoint"
// finish line fails the level.
//
// Struck by a collider tagged "Head" (the bull's head): it cries once, turns to face the bull
// and is thrown a few metres away from it, falling on its back as one figure; its marker leaves the minimap 2 s later, and a stadium person is
// removed 5 s later. Nothing reaches a fallen person any more.
//
// Falling: the agent lets go and the limbs take over. Every collider in the person's tree
// but its own is a limb, off while it walks; a limb collider on a child without a Rigidbody
// of its own becomes part of the person's body, so the body lands on its limbs. A person
// with no limbs stays held on the ground by its agent instead. While the agent drives, the
// person's own body does not fall; the fall gives it back its gravity.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace hs {

class Animator;
class GameObject;
class NavAgent;

class HumanController : public Component {
 public:
  Gender gender = Gender::Male;                    // picks the male or female death cries
  Ref<NavAgent> agent;                             // found at start
  Environment environment = Environment::Stadium;  // copied from the hub at start
  Ref<GameObject> target;                          // the current destination marker
  Ref<GameObject> raycastPos;  // origin and direction of the look-ahead ray (stadium)
  Ref<Animator> animator;      // the person's model
  int pathCounter = -1;        // index of the current point on the street path
  Ref<GameObject> path;        // street path: its children, in order, are the points
  RoutineHandle speedRoutine;  // the running ManageSpeed, if any
  bool managingSpeed = false;

  static constexpr float kArriveDistance = 1;
  static constexpr float kLookAhead = 10;
  static constexpr int kLookAheadFrames = 4;
  static constexpr float kSpeedDip = 10;
  static constexpr int kRecoverySteps = 100;
  static constexpr float kTriggerHideSeconds = 2;
  static constexpr float kMarkerHideSeconds = 2;
  static constexpr float kStadiumRemoveSeconds = 5;
  // The throw of a hit, as a change of velocity: the same flight for any body mass and any
  // physics step length.
  static constexpr float kThrowSpeed = 4;  // m/s away from the bull
  static constexpr float kLiftSpeed = 3;  // m/s upwards
  static constexpr float kFallenDrag = 2;

  // Every Rigidbody in the person's tree becomes kinematic when `active` is false (dynamic
  // when true); every collider in it is enabled exactly when `active` is true.
  void SetRagdoll(bool active);
  // The next wander point (stadium), or the next point of the path (street).
  void GetTargetStadium();
  void GetTargetStreet();
  Routine ManageSpeed();
  // Delayed calls by name: "EnableCollider" shows the oldest hidden path trigger again;
  // "DisableMapMarker" takes the person off the minimap.
  void EnableCollider();
  void DisableMapMarker();

  // Knocked down: no hit, trigger or wander reaches the person any more.
  bool isDead() const { return dead_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Fall(const Collision& collision);
  bool LookAheadBlocked() const;

  bool dead_ = false;
  int lookAheadIn_ = 1;  // frames until the next look ahead
  bool fallsWithGravity_ = true;
  std::deque<Ref<GameObject>> hiddenTriggers_;  // oldest first, each shown 2 s after hiding
};

}  // namespace hs
