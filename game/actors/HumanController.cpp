#include "game/actors/HumanController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/WaypointsManager.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs {
namespace {
constexpr int kStadiumSpeedMin = 12;
constexpr int kStadiumSpeedEnd = 15;  // exclusive: 12, 13 or 14
// Times kRecoverySteps this must equal kSpeedDip (100 × 0.1 = 10), or each dip would leave the
// person lastingly faster or slower.
constexpr float kSpeedStep = 0.1f;
constexpr char kDead[] = "dead";
}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void HumanController::Start() {
  agent = gameObject().GetComponent<NavAgent>();
  if (GameManager* gm = GameManager::instance.Get()) environment = gm->currentEnvironment;
  if (environment == Environment::Stadium && agent) {
    agent->speed = static_cast<float>(Random::Range(kStadiumSpeedMin, kStadiumSpeedEnd));
  }
  // Each person looks ahead on its own frame of the cycle: the next one enabled on the next.
  lookAheadIn_ = 1 + int(EnabledObjectsOfType<HumanController>().size() % kLookAheadFrames);
  SetRagdoll(false);
  if (auto* own = gameObject().GetComponent<Collider>()) own->SetEnabled(true);
  if (auto* body = gameObject().GetComponent<Rigidbody>()) {
    body->SetKinematic(false);
    // The agent holds the person on the mesh; gravity fighting it would read to the agent as
    // a push every step and stall its stride. The fall gives the template's gravity back.
    fallsWithGravity_ = body->useGravity();
    body->SetUseGravity(false);
  }
}

void HumanController::SetRagdoll(bool active) {
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true))
    body->SetKinematic(!active);
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true))
    collider->SetEnabled(active);
}

void HumanController::Update() {
  // The street is driven by its path triggers alone.
  if (environment != Environment::Stadium || dead_ || !agent) return;
  // No target yet counts as arrived: a fresh agent has no path to measure.
  if (!target || agent->remainingDistance() < kArriveDistance) GetTargetStadium();
  if (target) agent->SetDestination(target->transform().position());
  if (--lookAheadIn_ > 0) return;
  // Blocked, it looks again next frame, as it always did, until it has turned away.
  const bool blocked = LookAheadBlocked();
  lookAheadIn_ = blocked ? 1 : kLookAheadFrames;
  if (blocked) GetTargetStadium();
}

bool HumanController::LookAheadBlocked() const {
  if (!raycastPos) return false;
  const Transform& from = raycastPos->transform();
  return Physics::Raycast(from.position(), from.forward(), kLookAhead);
}

// --- destinations ----------------------------------------------------------------------------

void HumanController::GetTargetStadium() {
  WaypointsManager* waypoints = WaypointsManager::instance.Get();
  GameObject* next = waypoints ? waypoints->RandomWaypoint() : nullptr;
  if (!next) {
    Log::Warning("HumanController '{}': no wander points to choose from", gameObject().name());
    return;
  }
  target = next;
  // The flag keeps dips from overlapping: a second one within the recovery would take another 10
  // off a base speed of 12 to 14 and push it below zero.
  if (!managingSpeed) speedRoutine = StartRoutine(ManageSpeed());
}

Routine HumanController::ManageSpeed() {
  managingSpeed = true;
  // Starting from 13, speed drops to 3, is 3.1 at the first wait and is back at 13 after the
  // hundredth step.
  if (agent) agent->speed -= kSpeedDip;
  for (int i = 0; i < kRecoverySteps; ++i) {
    if (agent) agent->speed += kSpeedStep;
    co_await StaticObjects::waitPhysicsStep;
  }
  managingSpeed = false;
}

void HumanController::GetTargetStreet() {
  if (!path || path->transform().childCount() == 0) {
    Log::Warning("HumanController '{}': no path to run along", gameObject().name());
    return;
  }
  ++pathCounter;
  // The counter starts at -1, so the first call picks child 0; with three points it then runs 1,
  // 2, 0.
  if (pathCounter >= path->transform().childCount() || pathCounter < 0) pathCounter = 0;
  target = &path->transform().GetChild(pathCounter)->gameObject();
  if (!agent) return;
  agent->ResetPath();
  agent->SetDestination(target->transform().position());
}

// --- triggers and hits -----------------------------------------------------------------------

void HumanController::OnTriggerEnter(Collider& other) {
  if (dead_) return;
  GameObject& object = other.gameObject();
  if (object.CompareTag(StaticObjects::PathTrigger)) {
    object.SetActive(false);
    hiddenTriggers_.emplace_back(object);
    Invoke("EnableCollider", kTriggerHideSeconds, &HumanController::EnableCollider);
    GetTargetStreet();
  } else if (object.CompareTag(StaticObjects::FailPoint)) {
    if (GameManager* gm = GameManager::instance.Get()) gm->MissionFail(FailReason::LevelFailed);
  }
}

void HumanController::EnableCollider() {
  if (hiddenTriggers_.empty()) return;
  Ref<GameObject> trigger = hiddenTriggers_.front();
  hiddenTriggers_.pop_front();
  // A trigger destroyed while hidden still uses up its queue entry, which keeps later calls
  // matched to theirs.
  if (trigger) trigger->SetActive(true);
}

void HumanController::OnCollisionEnter(const Collision& collision) {
  if (dead_ || collision.contacts.empty()) return;
  const Collider* striker = collision.contacts.front().otherCollider;
  if (!striker || !striker->gameObject().CompareTag(StaticObjects::Head)) return;
  // A person's own head is tagged alike; one thrown into another person knocks nobody down,
  // or a fall would take a person out of the level without the bull's knock-down.
  if (striker->gameObject().GetComponentInParent<HumanController>()) return;
  Fall(collision);
}

void HumanController::Fall(const Collision& collision) {
  dead_ = true;
  // Facing the bull, the fall onto the back goes the way the throw does.
  Vec3 away = collision.contacts.front().normal;
  away.y = 0;
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : transform().forward() * -1.0f;
  transform().SetRotation(LookRotation(-away));
  if (agent) agent->speed = 0;
  if (animator) {
    animator->SetBool(kDead, true);
    animator->transform().SetLocalPosition(Vec3(0));
  }
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayDeathCry(ToInt(gender));

  Collider* own = gameObject().GetComponent<Collider>();
  const auto colliders = gameObject().GetComponentsInChildren<Collider>(true);
  const bool hasLimbs = colliders.size() > (own ? 1u : 0u);
  if (hasLimbs) {
    if (agent) agent->SetEnabled(false);
    SetRagdoll(true);
  }
  if (own) own->SetEnabled(false);

  if (auto* body = gameObject().GetComponent<Rigidbody>()) {
    body->SetKinematic(false);
    if (hasLimbs) body->SetUseGravity(fallsWithGravity_);
    // Free to slide and fly, but not to turn: the body's centre of mass is its origin at the
    // feet, so a free body would stand itself back up once the figure lies down.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetDrag(kFallenDrag);
    body->AddForce(away * kThrowSpeed + kUp * kLiftSpeed, ForceMode::VelocityChange);
  }
  if (speedRoutine) StopRoutine(speedRoutine);

  const auto* marker = gameObject().GetComponent<MinimapMarker>();
  if (marker && marker->enabled()) {
    Invoke("DisableMapMarker", kMarkerHideSeconds, &HumanController::DisableMapMarker);
  }
  if (environment == Environment::Stadium) Destroy(gameObject(), kStadiumRemoveSeconds);
}

void HumanController::DisableMapMarker() {
  if (auto* marker = gameObject().GetComponent<MinimapMarker>()) marker->Hide();
}

}  // namespace hs
