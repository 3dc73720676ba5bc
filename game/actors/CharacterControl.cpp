/*
 * Drives the player's bull and resolves what its head strikes. Update turns the stick into
 * forwardInput, turnInput and a heading, and FixedUpdate turns them into velocity, both only while
 * canRun is set. A charge or a hit calls Stop, which clears canRun, and starts WalkAgain, which
 * sets it again a second later and restores the speeds kept by SaveSpeeds. For that reason each
 * path that starts WalkAgain saves the speeds first, directly or through HitEffect. Throwing a
 * rider and shattering a prop are delayed calls that read their target from members.
 */
#include "game/actors/CharacterControl.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/AnimatorIK.h"
#include "game/actors/HeadHitReceiver.h"
#include "game/controls/SteeringInput.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "kits/meshexplosion/Exploder.h"
#include "kits/meshexplosion/MeshExplosion.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {
constexpr float kReverseShare = 0.25f;
constexpr int kBrakeFrames = 10;
constexpr float kDefaultShardSpeed = 6;

GameManager* Hub() {
  return GameManager::instance.Get();
}

// Takes a pointer to the clip member rather than the clip, so the clip is read only once a
// SoundManager is known to exist.
void PlayClip(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->*clip);
}

// The hub's shared effect object and the particle system on it (or in its children).
ParticleSystem* EffectOf(const Ref<GameObject>& effect) {
  return effect ? effect->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}
}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void CharacterControl::Start() {
  // Turn writes targetRotation to the transform on each running frame, so it has to begin at the
  // placed heading or the bull would snap round at once.
  targetRotation = transform().rotation();
  rb = gameObject().GetComponent<Rigidbody>();
  animator = gameObject().GetComponentInChildren<Animator>(true);
  if (!rb)
    Log::Warning("CharacterControl on '{}': no Rigidbody; the bull cannot move",
                 gameObject().name());
  forwardInput = 0;
  turnInput = 0;
}

void CharacterControl::Update() {
  if (canRun) {
    ReadInput();
    Turn();
  }
  // Outside the canRun test, so the key also works while the bull is stopped.
  if (TouchControls::GetKeyDown(Key::M)) Attack(false);
}

void CharacterControl::FixedUpdate() {
  // While stopped, Run must not touch the body: it would overwrite the velocity that StopBull is
  // bringing down.
  if (!canRun) {
    SetWalk(0);
    if (footstepAudioSource) footstepAudioSource->SetVolume(0);
    return;
  }
  Run();
}

void CharacterControl::OnDisable() {
  if (footstepAudioSource) footstepAudioSource->SetVolume(0);
}

void CharacterControl::ReadInput() {
  const Vec3 stick = SteeringInput::Current().Direction();
  forwardInput = stick.z;
  turnInput = stick.x;
  // A stick pulled fully back gives -0.25, a quarter of full speed. The dead zone is compared
  // after this scaling, so pulling back needs four times the deflection that pushing forward does.
  if (forwardInput < 0) forwardInput *= kReverseShare;
}

void CharacterControl::Turn() {
  if (std::abs(turnInput) > deadZone) {
    const float degrees = rotateSpeed * turnInput * Time::deltaTime();
    // Builds on the stored heading rather than the transform's, so a turn given to the bull by a
    // collision is discarded. With rotateSpeed 90, a half-tilted stick and a 0.02 s frame, the
    // step is 0.9 degrees.
    targetRotation = targetRotation * glm::angleAxis(glm::radians(degrees), kUp);
  }
  transform().SetRotation(targetRotation);
}

void CharacterControl::Run() {
  if (!rb) return;
  if (std::abs(forwardInput) > deadZone) {
    rb->SetHorizontalVelocity(transform().forward() * forwardInput * forwardSpeed);
    SetIdle(false);
  } else {
    rb->SetHorizontalVelocity(Vec3(0));
    SetIdle(true);
  }
  if (footstepAudioSource) {
    // With forwardSpeed 8 and a measured speed of 4 the volume is 0.5. It follows the body's real
    // velocity, so a bull held by a wall falls quiet even with the stick pushed.
    footstepAudioSource->SetVolume(forwardSpeed != 0 ? glm::length(rb->velocity()) / forwardSpeed
                                                     : 0);
  }
  SetWalk(forwardInput);
}

// --- charge and recovery ---------------------------------------------------------------------

void CharacterControl::Attack(bool canPlaySound) {
  // Unlike a collision, which stops the body dead in HitEffect, this charge lets it run out over
  // StopBull's frames.
  FireAttack();
  SaveSpeeds();
  StartRoutine(StopBull());
  Stop();
  StartRoutine(WalkAgain(canPlaySound));
}

void CharacterControl::Stop() {
  canRun = false;
  // Control comes back in the routine pass, and the next physics step runs before Update
  // reads the stick again: a stale reading would lurch the bull on a released stick.
  forwardInput = 0;
  turnInput = 0;
}

Routine CharacterControl::StopBull() {
  co_await StaticWaits::frame;
  for (int step = 1; step <= kBrakeFrames; ++step) {
    // Takes off at most stopSpeed per frame. From speed 6 with stopSpeed 0.5, ten steps leave 1,
    // which the last step cuts to 0; a slower bull simply reaches 0 sooner.
    if (rb) rb->SetVelocity(MoveTowards(rb->velocity(), Vec3(0), stopSpeed));
    if (step == kBrakeFrames) {
      if (rb) rb->SetVelocity(Vec3(0));
      co_return;
    }
    co_await StaticWaits::frame;
  }
}

Routine CharacterControl::WalkAgain(bool canPlaySound) {
  co_await StaticObjects::waitHalfSecond;
  if (canPlaySound) PlayClip(&SoundManager::crashClip);
  co_await StaticObjects::waitHalfSecond;
  canRun = true;
  // Overwrites whatever was assigned to the speeds during the pause, so a lasting change has to
  // come after control returns.
  forwardSpeed = forwardSpeedTemp;
  rotateSpeed = rotateSpeedTemp;
}

void CharacterControl::SaveSpeeds() {
  forwardSpeedTemp = forwardSpeed;
  rotateSpeedTemp = rotateSpeed;
}

// --- what the bull runs into -----------------------------------------------------------------

void CharacterControl::OnTriggerEnter(Collider& other) {
  GameObject& object = other.gameObject();
  // Two parts of the bull may enter the same gift in one step: the first one takes it.
  if (object.CompareTag(StaticObjects::Gift) && object.activeInHierarchy()) PickGift(object);
}

void CharacterControl::PickGift(GameObject& gift) {
  // Done first, because OnTriggerEnter uses the active state to turn away the bull's second
  // collider.
  gift.SetActive(false);
  if (GameManager* gm = Hub(); gm && gm->giftPS) {
    Transform& effect = gm->giftPS->transform();
    // Parenting to the bull for a moment lets the offset be given in the bull's own space.
    // Detaching with the world pose kept then leaves the effect where the gift was taken instead
    // of dragging it along.
    effect.SetParent(&transform(), false);
    effect.SetLocalPosition(kGiftEffectOffset);
    effect.SetParent(nullptr, true);
    if (ParticleSystem* ps = EffectOf(gm->giftPS)) ps->Play();
  }
  PlayClip(&SoundManager::giftPickClip);
  GameManager* gm = Hub();
  if (!gm) return;
  // An even chance: 0.3 gives coins, while 0.5 and above give cash.
  if (Random::Value() < 0.5f) {
    gm->CoinPick();
  } else {
    gm->CashPick();
  }
}

void CharacterControl::OnCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty() || !collision.gameObject) return;
  // Only the first contact decides, and thisCollider is the bull's own part in it, so brushing
  // something with the flank has no effect.
  const ContactPoint& contact = collision.contacts.front();
  const bool byHead =
      contact.thisCollider && contact.thisCollider->gameObject().CompareTag(StaticObjects::Head);
  if (!byHead) return;
  GameObject& other = *collision.gameObject;
  if (other.CompareTag(StaticObjects::Human) || other.CompareTag(StaticObjects::Seesaw)) {
    // Props need canRun as well, so during the recovery after one hit the bull does not start on
    // another prop.
    KnockDown(other, contact);
  } else if (other.CompareTag(StaticObjects::Exploder) && canRun) {
    HitProp(other, contact);
  }
}

void CharacterControl::KnockDown(GameObject& other, const ContactPoint& contact) {
  // The collider struck may be one of a seesaw rider's parts; the rider is whoever takes the
  // hit, and a rider struck already is not knocked down (nor counted) again.
  const bool seesaw = other.CompareTag(StaticObjects::Seesaw);
  HeadHitReceiver* rider = seesaw ? other.GetComponentInParent<HeadHitReceiver>() : nullptr;
  // Tested before any effect, sound or reward, so running over a fallen rider changes nothing.
  if (rider && rider->struck()) return;
  // Counts even while stopped: a charge that carries into a crowd knocks down everyone.
  HitEffect(contact);
  PlayClip(&SoundManager::bullHitClip);
  GameManager* gm = Hub();
  if (gm) gm->CoinPick();
  Stop();
  // No crash sound here, as the hit clip has already played. HitEffect above has saved the speeds
  // this routine restores.
  StartRoutine(WalkAgain(false));
  if (SoundManager* sm = SoundManager::instance.Get()) sm->CrowdCheer();
  if (gm) gm->CivilianKill();
  if (!seesaw) return;

  // HeadHitReceiver is a separate base class, so a cross-cast is needed to reach the component's
  // object. A null rider casts to null, and the struck object itself is thrown instead.
  auto* riderComponent = dynamic_cast<Component*>(rider);
  GameObject& thrown = riderComponent ? riderComponent->gameObject() : other;
  thrownRider = thrown;
  thrown.SetLayer(Layers::Exploder);
  // Stored now because the contact belongs to this collision, while InvokeForce runs only after
  // kRiderForceDelay.
  forceDirection = -contact.normal;
  if (rider) {
    rider->Hit();
  } else {
    Log::Warning("CharacterControl: seesaw rider '{}' has nothing that takes the hit",
                 other.name());
  }
  Invoke("InvokeForce", kRiderForceDelay, &CharacterControl::InvokeForce);
}

void CharacterControl::HitProp(GameObject& prop, const ContactPoint& contact) {
  // The prop and the point are kept for Explode, which runs after the collision data is gone.
  shatteringProp = prop;
  explodeOrigin = contact.point;
  Invoke("Explode", kExplodeDelay, &CharacterControl::Explode);
  HitEffect(contact);
  Stop();
  StartRoutine(WalkAgain(true));
}

// Does more than show the effect: it also plays the attack animation, saves the speeds and zeroes
// the velocity. KnockDown and HitProp depend on all of this before they call Stop and WalkAgain.
void CharacterControl::HitEffect(const ContactPoint& contact) {
  if (GameManager* gm = Hub(); gm && gm->bullHitPS) {
    gm->bullHitPS->transform().SetPosition(contact.point);
    if (ParticleSystem* ps = EffectOf(gm->bullHitPS)) ps->Play();
  }
  FireAttack();
  SaveSpeeds();
  if (rb) rb->SetVelocity(Vec3(0));
}

void CharacterControl::InvokeForce() {
  GameObject* rider = thrownRider.Get();
  // The rider may have been destroyed during the delay, in which case nothing is thrown.
  if (rider && !AnimatorIK::Throw(*rider, forceDirection * kRiderForce)) {
    Log::Warning("CharacterControl: seesaw rider '{}' has no Rigidbody to throw", rider->name());
  }
}

void CharacterControl::Explode() {
  GameObject* prop = shatteringProp.Get();
  const Exploder* exploder = prop ? prop->GetComponent<Exploder>() : nullptr;
  // A prop's own Exploder sets the shard speed; without one it is 6. The shards spread from the
  // point the head touched.
  MeshExplosion::Explode(prop, explodeOrigin, exploder ? exploder->force : kDefaultShardSpeed);
  if (GameManager* gm = Hub()) gm->CashPick();
}

// --- set-up helpers --------------------------------------------------------------------------

void CharacterControl::KeepUpright() {
  // Falls back to a lookup because rb is filled only in Start, which may not have run when set-up
  // code calls this.
  Rigidbody* body = rb ? rb.Get() : gameObject().GetComponent<Rigidbody>();
  if (!body) return;
  body->SetConstraints(RigidbodyConstraints::None);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
}

void CharacterControl::Freeze() {
  Rigidbody* body = rb ? rb.Get() : gameObject().GetComponent<Rigidbody>();
  // A kinematic body is no longer moved by forces or contacts, so nothing can shove the frozen
  // bull.
  if (body) body->SetKinematic(true);
  SetEnabled(false);
  // Set by hand because the disabled component no longer updates the animator, which would
  // otherwise keep its last walk value.
  SetIdle(true);
  SetWalk(0);
}

// --- animation -------------------------------------------------------------------------------

void CharacterControl::SetWalk(float value) {
  if (animator) animator->SetFloat(StaticObjects::walk, value);
}

void CharacterControl::SetIdle(bool idle) {
  if (animator) animator->SetBool(StaticObjects::isIdle, idle);
}

void CharacterControl::FireAttack() {
  if (animator) animator->SetTrigger(StaticObjects::attack);
}

}  // namespace hs
