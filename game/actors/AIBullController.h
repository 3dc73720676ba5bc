#pragma once
// A computer bull of the human levels. In the stadium and the street it chases the human
// player over the navigation mesh, re-aiming every frame at where the player stands; touching
// the player stops every computer bull of the level (the player falls and fails the level,
// HumanPlayer.h). Breakable props in its way are charged and shattered.
//
// The level's hub creates it disabled and switches it on at the start of play, keeps every one
// in `aiBullsInLevel`, and stops their agents when the level ends.
//
// Charging (Attack): the "attack" trigger fires, the agent halts and collisions are ignored for
// one second; half-way through the target object bursts and the crash sounds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace hs {

class Animator;
class AudioSource;
class GameManager;
class NavAgent;

class AIBullController : public Component {
 public:
  Ref<GameObject> target;  // what it heads for: the human player
  Ref<NavAgent> agent;     // its own; the hub sets the speed to 0 when a level ends
  Ref<Animator> animator;
  Ref<AudioSource> crashAudioSource;     // played at each charge; may be empty
  Ref<AudioSource> footstepAudioSource;  // its own, looked up at start; may be empty
  float maxSpeed = 0;                    // the agent's speed from the template, taken at start
  Environment environment = Environment::Stadium;
  bool canColEnter = true;

  static constexpr int kAccelerationMin = 15;
  static constexpr int kAccelerationEnd = 25;  // exclusive: 15..24

  // Charges, and afterwards shatters `obj` (none shatters nothing); with `assignSpeed` it runs
  // on at full speed after the charge.
  void Attack(GameObject* obj, bool assignSpeed);
  Routine WalkAgain(Ref<GameObject> obj, bool assignSpeed);

  // Every computer bull of the level stops where it is: routines ended, agent halted and off.
  static void StopAll(GameManager& gm);
  // This one only.
  void Stop();
  bool stopped() const { return stopped_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void HitEffect(const Collision& collision) const;
  bool stopped_ = false;
};

}  // namespace hs
