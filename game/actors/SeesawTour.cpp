/*
 * Runs the computer bull as a cycle of walking, arriving, charging and choosing the next rider.
 * Update watches the distance and starts one arrival routine, which stops the agent, charges
 * through Attack and later calls GoFor for the newly drawn rider. Collisions branch off: a prop
 * causes a charge that resumes the walk, while a rider ends the cycle, stops the routines and
 * leaves two delayed calls for the throw and the level failure. The agent's speed is the shared
 * switch, since stopping it also drives the idle animation and the footstep volume.
 */
#include "game/actors/SeesawTour.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/AnimatorIK.h"
#include "game/actors/HeadHitReceiver.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/play/SeesawHandler.h"
#include "game/play/SeesawLevel.h"
#include "game/services/SoundManager.h"
#include "kits/meshexplosion/MeshExplosion.h"

namespace hs {
namespace {
constexpr float kIdleSpeed = 0.1f;

GameObject* Approach(int rider) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  return handler ? handler->ApproachPoint(rider) : nullptr;
}
}  // namespace

// Takes the count from the current level record, else from the set piece's player list, else 1.
// The floor of 1 keeps the random draw in Start from getting an empty range.
int SeesawTour::Riders() const {
  const GameManager* gm = GameManager::instance.Get();
  const auto* record = gm ? gm->CurrentRecord<SeesawPlayerLevelInfo>() : nullptr;
  if (record) return std::max(record->noOfPlayers, 1);
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  return handler ? std::max(static_cast<int>(handler->players.size()), 1) : 1;
}

void SeesawTour::Start() {
  agent = gameObject().GetComponent<NavAgent>();
  if (!animator) animator = gameObject().GetComponentInChildren<Animator>(true);
  GameManager* gm = GameManager::instance.Get();
  lastWaypoint = gm && gm->currentLevel == 0 ? 0 : Random::Range(0, Riders());
  // The target must be chosen before the agent gets its first destination below.
  GoFor(lastWaypoint);
  if (gm) {
    if (SeesawLevel* level = SeesawLevel::Of(*gm)) level->SetSeesawCameraStartPos(*gm, lastWaypoint);
  }
  if (agent) {
    agent->acceleration = static_cast<float>(Random::Range(kMinAcceleration, kAccelerationEnd));
    // Read before anything sets the speed to 0, because every later restart and the footstep
    // volume depend on this value.
    maxSpeed = agent->speed;
    if (target) agent->SetDestination(target->transform().position());
  }
  if (!footstepAudioSource) footstepAudioSource = gameObject().GetComponent<AudioSource>();
}

void SeesawTour::GoFor(int rider) {
  // May become null; Update then sends no new destination.
  target = Approach(rider);
  if (!target) Log::Warning("SeesawTour: no approach point for rider {}", rider);
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  if (SeesawLevel* level = SeesawLevel::Of(*gm)) level->PromptButton(*gm, rider, true);
}

void SeesawTour::Update() {
  if (agent && agent->enabled()) {
    // Sent again on every update, so the agent follows an approach point that moves.
    if (target) agent->SetDestination(target->transform().position());
    // The flag lets one arrival start one routine, although the bull stays within range for many
    // frames.
    if (agent->remainingDistance() < kArrival && !isReached) {
      isReached = true;
      StartRoutine(WaitForNextWaypoint());
    }
  }
  // This is the agent's speed setting, not its measured velocity, so writing 0 to it elsewhere
  // switches the animation to idle at once.
  const float speed = agent ? agent->speed : 0;
  if (animator) {
    animator->SetFloat(StaticObjects::walk, speed);
    animator->SetBool(StaticObjects::isIdle, !(speed > kIdleSpeed));
  }
  // Volume is the fraction of full speed: 0 when stopped, 1 when walking at maxSpeed. The test
  // avoids dividing by zero before Start has read the speed.
  if (footstepAudioSource && maxSpeed > 0) footstepAudioSource->SetVolume(speed / maxSpeed);
}

// Timeline from arrival: at 0 s stop, prompt off and charge; at 1 s coins and camera; at 2 s the
// walk to the next rider; at 3 s arrivals count again.
Routine SeesawTour::WaitForNextWaypoint() {
  GameManager* gm = GameManager::instance.Get();
  if (agent) agent->speed = 0;
  if (gm) {
    // Has to come before the draw below, while lastWaypoint still names the rider being left.
    if (SeesawLevel* level = SeesawLevel::Of(*gm)) level->PromptButton(*gm, lastWaypoint, false);
  }
  lastWaypoint = SeesawHandler::DrawOther(Riders(), lastWaypoint);
  // Passing false leaves the speed at 0 after the charge; this routine restores it itself once the
  // camera has had its second.
  Attack(nullptr, false);
  co_await StaticObjects::waitOneSecond;

  // Fetched again after each wait, since the manager may have gone in the meantime.
  gm = GameManager::instance.Get();
  if (!gm) co_return;
  gm->CoinPick();
  if (SeesawLevel* level = SeesawLevel::Of(*gm)) level->SetSeesawCamera(*gm, lastWaypoint);
  co_await StaticObjects::waitOneSecond;

  gm = GameManager::instance.Get();
  // Leaving here keeps the speed at 0 and isReached set, so the bull stays put and no further
  // arrival is started.
  if (!gm || !gm->canControl) co_return;
  GoFor(lastWaypoint);
  if (agent) agent->speed = maxSpeed;
  co_await StaticObjects::waitOneSecond;
  // Released a second after the new destination was set, so closeness to the old point is not
  // taken for a new arrival.
  isReached = false;
}

void SeesawTour::Attack(GameObject* obj, bool assignSpeed) {
  if (animator) animator->SetTrigger(StaticObjects::attack);
  if (agent) agent->speed = 0;
  canColEnter = false;
  StartRoutine(WalkAgain(obj, assignSpeed));
}

// The object is held by handle across the wait; if it is destroyed within that half second, only
// the shattering is skipped.
Routine SeesawTour::WalkAgain(Ref<GameObject> obj, bool assignSpeed) {
  co_await StaticObjects::waitHalfSecond;
  GameObject* shattered = obj.Get();
  if (shattered) MeshExplosion::Explode(shattered);
  if (crashAudioSource) crashAudioSource->Play();
  co_await StaticObjects::waitHalfSecond;
  canColEnter = true;
  if (assignSpeed && agent) agent->speed = maxSpeed;
}

// Writes the same parameters as Update, with the values for speed 0, so the walk animation is not
// left on from the last frame.
void SeesawTour::OnDisable() {
  if (!animator) return;
  animator->SetFloat(StaticObjects::walk, 0);
  animator->SetBool(StaticObjects::isIdle, true);
}

// --- collisions ------------------------------------------------------------------------------

void SeesawTour::HitEffect(Vec3 point) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->bullHitPS) return;
  // One shared effect object is moved to each hit, rather than a new one being created.
  gm->bullHitPS->transform().SetPosition(point);
  if (auto* ps = gm->bullHitPS->GetComponentInChildren<ParticleSystem>(true)) ps->Play();
}

void SeesawTour::OnCollisionEnter(const Collision& collision) {
  // The contact list must not be empty, because both branches read its first entry.
  if (!canColEnter || !collision.gameObject || collision.contacts.empty()) return;
  GameObject& other = *collision.gameObject;
  if (other.CompareTag(StaticObjects::Exploder)) {
    HitEffect(collision.contacts.front().point);
    Attack(&other, true);
  } else if (other.CompareTag(StaticObjects::Seesaw)) {
    StrikeRider(other, collision);
  }
}

void SeesawTour::StrikeRider(GameObject& other, const Collision& collision) {
  auto* rider = other.GetComponentInParent<HeadHitReceiver>();
  // A rider already struck is ignored, so one hit cannot schedule the throw and the failure twice.
  if (rider && rider->struck()) return;
  Log::Info("SeesawTour: hit rider '{}'", other.name());
  GameManager* gm = GameManager::instance.Get();
  if (gm) gm->canControl = false;
  HitEffect(collision.contacts.front().point);
  if (gm) gm->SpecialFXs();
  if (animator) animator->SetTrigger(StaticObjects::attack);
  if (agent) {
    agent->speed = 0;
    // With the agent disabled, Update skips its destination and arrival block, so no new arrival
    // routine can begin.
    agent->SetEnabled(false);
  }
  auto* riderComponent = dynamic_cast<Component*>(rider);
  // Prefers the object that carries the receiver over the collider's own object, which may be a
  // child of it. Without a receiver the cast gives null and the touched object is used.
  GameObject& struck = riderComponent ? riderComponent->gameObject() : other;
  struckRider = struck;
  struck.SetLayer(Layers::Exploder);
  // Stored now because InvokeForce runs later without access to the collision.
  forceDirection = -collision.contacts.front().normal;
  if (rider) rider->Hit();
  // Ends pending arrival and charge routines, so no wait begun before the strike resumes after it.
  StopAllRoutines();
  Invoke("InvokeForce", kForceDelay, &SeesawTour::InvokeForce);
  Invoke("InvokeFail", kFailDelay, &SeesawTour::InvokeFail);
}

void SeesawTour::InvokeForce() {
  // Runs 0.05 s after the strike and does nothing if the rider has been destroyed by then.
  if (GameObject* rider = struckRider.Get()) AnimatorIK::Throw(*rider, forceDirection * kRiderForce);
}

void SeesawTour::InvokeFail() {
  if (GameManager* gm = GameManager::instance.Get()) gm->MissionFail(FailReason::LevelFailed);
}

}  // namespace hs
