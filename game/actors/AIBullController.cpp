/*
 * Steers a computer bull through one number, its NavAgent's speed. Update re-aims the agent and
 * derives the walk animation and footstep volume from that speed, so setting it to 0 halts, idles
 * and quiets the bull together. Start records the starting speed in maxSpeed, which WalkAgain puts
 * back after a charge. A collision either ends the chase for the listed bulls through StopAll or
 * begins a charge through Attack, and canColEnter shuts out further collisions until WalkAgain
 * reopens it.
 */
#include "game/actors/AIBullController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "kits/meshexplosion/MeshExplosion.h"

namespace hs {
namespace {
constexpr float kIdleSpeed = 0.1f;

// The object a collision names by its tag: the collider's own, or the body it is part of
// (a bull's head and bulk are children of the tagged root).
bool Tagged(const Collision& collision, Tag tag) {
  if (collision.gameObject && collision.gameObject->CompareTag(tag)) return true;
  return collision.rigidbody && collision.rigidbody->gameObject().CompareTag(tag);
}
}  // namespace

void AIBullController::Start() {
  GameManager* gm = GameManager::instance.Get();
  if (gm) environment = gm->currentEnvironment;
  agent = gameObject().GetComponent<NavAgent>();
  if (!animator) animator = gameObject().GetComponentInChildren<Animator>(true);
  // In the seesaw environment no target is assigned here, so unless one was set beforehand the
  // bull gets no destination.
  if (gm && environment != Environment::Seesaw) target = gm->playerObj;
  if (!agent) return;
  agent->acceleration = static_cast<float>(Random::Range(kAccelerationMin, kAccelerationEnd));
  // Has to be read before anything halts the agent: a 0 taken here would leave WalkAgain no speed
  // to restore and Update would skip the footstep volume.
  maxSpeed = agent->speed;
  if (target) agent->SetDestination(target->transform().position());
  if (!footstepAudioSource) footstepAudioSource = gameObject().GetComponent<AudioSource>();
}

void AIBullController::Update() {
  const float speed = agent ? agent->speed : 0;
  if (agent && agent->enabled() && target) agent->SetDestination(target->transform().position());
  if (animator) {
    animator->SetFloat(StaticObjects::walk, speed);
    // This is the speed the agent is set to, not its measured motion. Exactly 0.1 still counts as
    // idle.
    animator->SetBool(StaticObjects::isIdle, !(speed > kIdleSpeed));
  }
  // With maxSpeed 4 the ratio is 1 while chasing and 0 while halted. The guard avoids a division
  // by zero when Start found no agent.
  if (footstepAudioSource && maxSpeed > 0) footstepAudioSource->SetVolume(speed / maxSpeed);
}

void AIBullController::OnDisable() {
  if (!animator) return;
  animator->SetFloat(StaticObjects::walk, 0);
  animator->SetBool(StaticObjects::isIdle, true);
}

void AIBullController::Attack(GameObject* obj, bool assignSpeed) {
  if (animator) animator->SetTrigger(StaticObjects::attack);
  if (agent) agent->speed = 0;
  canColEnter = false;
  StartRoutine(WalkAgain(Ref<GameObject>(obj), assignSpeed));
}

Routine AIBullController::WalkAgain(Ref<GameObject> obj, bool assignSpeed) {
  co_await StaticObjects::waitHalfSecond;
  // Tested again after the wait, since the object may have been destroyed in the meantime.
  if (obj) MeshExplosion::Explode(obj.Get());
  if (crashAudioSource) crashAudioSource->Play();
  co_await StaticObjects::waitHalfSecond;
  canColEnter = true;
  if (assignSpeed && agent) agent->speed = maxSpeed;
}

void AIBullController::Stop() {
  // Ends a pending WalkAgain first; otherwise it would hand the agent its speed back after the
  // halt.
  StopAllRoutines();
  stopped_ = true;
  if (!agent) return;
  agent->speed = 0;
  agent->SetEnabled(false);
}

void AIBullController::StopAll(GameManager& gm) {
  for (const Ref<GameObject>& bull : gm.aiBullsInLevel) {
    if (!bull) continue;
    if (auto* control = bull->GetComponent<AIBullController>()) {
      control->Stop();
    } else if (auto* other = bull->GetComponent<NavAgent>()) {
      // A bull without this controller has no routines of ours to end, so halting its agent is
      // enough.
      other->speed = 0;
      other->SetEnabled(false);
    }
  }
}

void AIBullController::HitEffect(const Collision& collision) const {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->bullHitPS || collision.contacts.empty()) return;
  gm->bullHitPS->transform().SetPosition(collision.contacts.front().point);
  if (auto* ps = gm->bullHitPS->GetComponent<ParticleSystem>()) ps->Play();
}

void AIBullController::OnCollisionEnter(const Collision& collision) {
  if (!canColEnter || !collision.gameObject) return;
  GameManager* gm = GameManager::instance.Get();
  if (Tagged(collision, StaticObjects::Player)) {
    // When the player's own hit handler ran first it has stopped the bulls already
    // (HumanPlayer), so a cleared canControl never leaves one charging a fallen player.
    if (gm && gm->canControl) {
      if (animator) animator->SetTrigger(StaticObjects::attack);
      HitEffect(collision);
      StopAll(*gm);
      // Covers a bull that is not in aiBullsInLevel; for a listed one the second stop changes
      // nothing.
      Stop();
    }
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->bullAttackClip);
  } else if (collision.gameObject->CompareTag(StaticObjects::Exploder)) {
    HitEffect(collision);
    Attack(collision.gameObject, true);
  }
}

}  // namespace hs
