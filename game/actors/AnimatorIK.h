#pragma once
// A seesaw rider. While it sits, the animation controller's IK pass pins its hands and feet
// to markers on the plank, so it holds on as the plank tilts. A bull's strike (Hit) kills it:
// it lets go and falls flat, and it stops being a rider anything can strike or count again.
// In the bull's seesaw levels from the second on, the rider at the other end of the same
// plank is then alerted: 1.5 s later it jumps off, runs to `point1`, jumps again and runs for
// `point2`; reaching it fails the level. On level 1 the struck rider also starts the hub's
// follow view of the fleeing partner.
//
// On the bull side it also tells the set piece when the player's bull comes near (its
// sphere trigger), from the second level on, which tips its plank its way.
//
// Needs on its object: an Animator with the four IK limbs, a NavAgent (off while seated), a
// Rigidbody (held still by its constraints while seated), a BoxCollider (its body) and a
// SphereCollider trigger (the bull's approach).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/HeadHitReceiver.h"
#include "game/core/Enums.h"

namespace hs {

class Animator;
class GameObject;
class NavAgent;

class AnimatorIK : public Component, public HeadHitReceiver {
 public:
  Ref<Animator> animator;  // the rider's own, found at start
  Ref<GameObject> leftHand;
  Ref<GameObject> rightHand;
  Ref<GameObject> leftFoot;
  Ref<GameObject> rightFoot;
  Ref<GameObject> point1;  // the escape route: the jump off ...
  Ref<GameObject> point2;  // ... and the way out
  int p_number = 0;        // the rider's index in the set piece
  Gender gender = Gender::Male;
  Ref<NavAgent> agent;              // the rider's own, found at start
  Ref<GameObject> connectedPlayer;  // the rider at the other end of the plank
  Ref<GameObject> m_collider;       // shown while the rider runs
  Ref<GameObject> arrow;            // the pointer of the first bull level and the follow view
  bool isDead = false;
  bool isReached1 = false;
  bool ikActive = true;

  // The body's box while seated (human side), on the bull side (tall enough to be struck
  // at either end of the plank), and once struck, in the rider's own space. The struck
  // figure falls by turning the rider's whole object onto its back, so the lying box runs
  // head to feet along the object's own up axis, which then lies along the ground.
  Vec3 seatedCenter{0, 0.6f, 0}, seatedSize{0.6f, 0.6f, 0.6f};
  Vec3 bullSideCenter{0, 0.1f, 0}, bullSideSize{0.9f, 3.6f, 1.0f};
  Vec3 lyingCenter{0, 0, 0}, lyingSize{0.6f, 1.9f, 0.35f};

  static constexpr float kAlertDelay = 1.5f;
  static constexpr float kFirstLegArrival = 1;
  static constexpr float kSecondLegArrival = 0.1f;
  static constexpr float kJumpSpeed = 3;
  static constexpr float kRunSpeed = 10;

  void Hit() override;
  bool struck() const override { return isDead; }
  void Alert();
  // Runs only as the delayed call "AlertInvoked".
  void AlertInvoked();
  Routine ManageAgent();
  // A timed routine that no game code starts: raises the body's box and lowers it again.
  Routine SetColliderSize();

  // Running for the way out (alerted, not struck).
  bool isFleeing() const;

  // Throws a struck rider off its plank: detached, stood level (only its heading kept) and
  // pushed. Its body may slide and drop but not tumble: the animator's fall turns it onto
  // its back, and physics turning it as well would fight that. False when `rider` has no
  // Rigidbody.
  static bool Throw(GameObject& rider, Vec3 force);

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void SetBox(Vec3 center, Vec3 size);
};

}  // namespace hs
