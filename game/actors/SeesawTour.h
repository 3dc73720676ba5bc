#pragma once
// The computer bull of the human side's seesaw levels, walking from rider to rider.
//
// It goes for one rider at a time (the first level always starts with rider 0), to the spot
// under that rider's end of the plank, and the rider's control prompts meanwhile. A rider its
// body touches there is struck and thrown, play stops, and the level fails 3 s later: a
// rider lifted high enough as the bull arrives is out of its reach. Arrived, it charges on
// the spot (a show: the rider survived, which pays coins), turns the camera to the next
// rider, never the one it just left while there is another, and sets off again after two
// seconds, unless play has stopped. Breakable props in its way are shattered.
//
// Collisions are ignored for the second a charge lasts. When the component is switched off
// the bull stands idle.
//
// Needs on its object: a NavAgent and an Animator (bull rig); an AudioSource is its
// footsteps. The level's set piece (SeesawHandler) gives the approach points.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class Animator;
class AudioSource;
class GameObject;
class NavAgent;

class SeesawTour : public Component {
 public:
  Ref<GameObject> target;  // the approach point of the rider being gone for
  Ref<NavAgent> agent;     // found at start
  Ref<Animator> animator;  // found at start when not set
  Ref<AudioSource> crashAudioSource;
  Ref<AudioSource> footstepAudioSource;  // found at start
  float maxSpeed = 0;                    // the agent's speed as built, taken at start
  bool isReached = false;
  int lastWaypoint = 0;  // the rider being gone for
  bool canColEnter = true;

  static constexpr float kArrival = 1;
  static constexpr int kMinAcceleration = 15;
  static constexpr int kAccelerationEnd = 25;  // exclusive
  static constexpr float kRiderForce = 2500;
  static constexpr float kForceDelay = 0.05f;
  static constexpr float kFailDelay = 3;

  // Charges on the spot; half a second in, `obj` (may be none) shatters and the crash plays;
  // a second in collisions count again and, with `assignSpeed`, it walks on.
  void Attack(GameObject* obj, bool assignSpeed);
  Routine WaitForNextWaypoint();
  Routine WalkAgain(Ref<GameObject> obj, bool assignSpeed);
  // Delayed calls by name.
  void InvokeForce();
  void InvokeFail();

  // The rider count of the level (at least 1).
  int Riders() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void GoFor(int rider);
  void HitEffect(Vec3 point);
  void StrikeRider(GameObject& rider, const Collision& collision);

  Vec3 forceDirection{0};
  Ref<GameObject> struckRider;  // the struck rider
};

}  // namespace hs
