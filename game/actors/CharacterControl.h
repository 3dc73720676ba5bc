#pragma once
// The bull the player drives. The on-screen stick turns it and sets its ground speed; the
// attack button charges; what its head runs into is recognised by tag:
//   "Human", "Seesaw"  a person or seesaw rider is knocked down (coins, a kill, the cheer);
//                      a rider is also thrown off the plank
//   "Exploder"         a breakable prop shatters (cash), and the bull is stopped
//   "Gift"             (a trigger, any part of the bull) coins or cash, never both
// Only contacts made by the collider tagged "Head" (on the bull's head) count as hits.
//
// Running and stopped: a charge or a head hit takes control away for one second
// (WalkAgain); while stopped the physics step leaves the velocity to the charge's brake.
//
// Needs on its object: a Rigidbody, an Animator (on the object or a child), a collider tagged
// "Head" in its tree. The hub's `bullHitPS` and `giftPS` effects and SoundManager are used
// when present and skipped when missing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class Animator;
class AudioSource;
class GameObject;
class Rigidbody;
struct Collision;
struct ContactPoint;

class CharacterControl : public Component {
 public:
  Ref<Animator> animator;  // found on the bull at start
  Ref<Rigidbody> rb;       // found on the bull at start
  // The heading the bull is turned to; the bull chase camera reads it.
  Quat targetRotation{1, 0, 0, 0};
  Ref<AudioSource> footstepAudioSource;  // looping; its volume follows the speed
  float deadZone = 0.01f;                // a smaller deflection on a stick axis does nothing
  float forwardSpeed = 20;  // m/s at full forward deflection (reverse is a quarter of it)
  float rotateSpeed = 100;  // degrees per second at full sideways deflection
  bool canRun = true;       // the player steers; false while a charge or hit recovers
  float stopSpeed = 0;      // largest velocity change per frame while a charge brakes

  // Push given to a thrown seesaw rider, and the delays of the delayed calls.
  static constexpr float kRiderForce = 2500;
  static constexpr float kRiderForceDelay = 0.05f;
  static constexpr float kExplodeDelay = 0.25f;
  // The gift effect's place under the bull when it plays.
  static constexpr Vec3 kGiftEffectOffset{0, 0.02f, 0.1f};

  // Starts a charge: the "attack" animation, braking over ten frames, control back after
  // one second. The attack button and the key M pass false: only a collision crashes.
  void Attack(bool canPlaySound);
  // Delayed calls by name: "InvokeForce" throws the struck rider, "Explode" shatters the
  // struck prop and pays cash.
  void InvokeForce();
  void Explode();

  // For the street: the body may move freely but never tips over (all rotations frozen;
  // turning still works, the bull is turned from its heading every frame).
  void KeepUpright();
  // The end of a won level: the body stops dead (kinematic), this component is switched off
  // and the bull stands idle.
  void Freeze();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // A bull frozen for its celebration must not gallop on at its last speed.
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine StopBull();
  Routine WalkAgain(bool canPlaySound);
  void ReadInput();
  void Turn();
  void Run();
  void SaveSpeeds();
  void Stop();
  void HitEffect(const ContactPoint& contact);
  void PickGift(GameObject& gift);
  void KnockDown(GameObject& other, const ContactPoint& contact);
  void HitProp(GameObject& prop, const ContactPoint& contact);
  void SetWalk(float value);
  void SetIdle(bool idle);
  void FireAttack();

  float forwardInput = 0;
  float turnInput = 0;
  float forwardSpeedTemp = 0;
  float rotateSpeedTemp = 0;
  Vec3 forceDirection{0};
  Ref<GameObject> thrownRider;     // the rider being thrown
  Ref<GameObject> shatteringProp;  // the prop about to shatter
  Vec3 explodeOrigin{0};          // where the head struck it: the shards fly away from there
};

}  // namespace hs
