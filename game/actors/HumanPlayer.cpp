/*
 * Runs the human character from play to its win or its fall, with the hub's `canControl` as the
 * shared switch that lets only the first outcome count. Trigger contacts lead to gifts,
 * checkpoints or the finish; a bull's touch leads to Die, which records the push and then hands
 * over through delayed calls to InvokeRagdoll and InvokeFail. The push and hit point stored in Die
 * are read later by SetRagdoll, so they must be set before that call fires. The input reader at
 * the end gates control and steps the stamina.
 */
#include "game/actors/HumanPlayer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/actors/AIBullController.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "kits/thirdperson/ThirdPersonCamera.h"

namespace hs {
namespace {
constexpr float kTipOver = 2.5f;  // rad/s the limp body starts turning about its feet

// The tag may sit on the object that was struck or on the one holding its rigid body, so a bull
// touched by an untagged child collider still counts.
bool Tagged(const Collision& collision, Tag tag) {
  if (collision.gameObject && collision.gameObject->CompareTag(tag)) return true;
  return collision.rigidbody && collision.rigidbody->gameObject().CompareTag(tag);
}
}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void HumanPlayer::Start() {
  ThirdPersonController::Start();
  SetRagdoll(false);
  // SetRagdoll(false) has just switched off the character's own capsule and made its own body
  // kinematic along with the limbs, so both are restored here; this has to come after that call.
  if (auto* own = gameObject().GetComponent<Collider>()) own->SetEnabled(true);
  if (Rigidbody* b = body()) b->SetKinematic(false);
}

void HumanPlayer::FixedUpdate() {
  if (const Rigidbody* b = body()) speedBeforeStep_ = glm::length(b->velocity());
}

void HumanPlayer::SetRagdoll(bool active) {
  for (Rigidbody* b : gameObject().GetComponentsInChildren<Rigidbody>(true)) {
    b->SetKinematic(!active);
  }
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(active);
  if (!active) return;
  Rigidbody* b = body();
  if (!b) return;
  // The standing capsule would hold the body up like a post: the limbs carry it now.
  if (auto* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  b->SetConstraints(RigidbodyConstraints::None);
  // The body tips the way it is pushed or, without a push, the way it was running. Only the
  // horizontal part counts, and a near-zero one is replaced by straight backwards, because
  // normalising a zero vector gives no valid direction.
  Vec3 fall = canAddForce ? colForce : b->velocity();
  fall.y = 0;
  if (glm::length(fall) < 1e-3f) fall = -transform().forward();
  fall = glm::normalize(fall);
  // Tipped over about the feet towards where it was thrown, so it never stays upright.
  b->SetAngularVelocity(glm::cross(kUp, fall) * kTipOver);
  if (canAddForce) {
    b->AddForceAtPosition(colForce, hitPoint_, ForceMode::Force);
    b->AddForce(kUp * kLift, ForceMode::Force);
  }
}

// --- stamina ---------------------------------------------------------------------------------

void HumanPlayer::Sprint(bool value) {
  // Below 0 a request is passed on as a release, not dropped. Exactly 0 still allows a sprint, so
  // the bar can dip slightly under empty.
  ThirdPersonController::Sprint(value && sprintValue >= 0);
}

// With a 0.02 s step and a consumption of 20, each call moves the bar by 0.4, so a full bar lasts
// 250 sprinting calls. Sprinting zeroes the wait on each call, so refilling starts only after more
// than one counted second without it. The last refill may pass 100 by less than one step; the fill
// image is clamped.
void HumanPlayer::ManageSprint() {
  const float h = Time::fixedDeltaTime();
  if (isSprinting) {
    sprintValue -= sprintConsumption * h;
    sprintRegenerateTime = 0;
  }
  if (sprintValue < 100 && sprintRegenerateTime > 1) sprintValue += sprintConsumption * h;
  sprintRegenerateTime += h;
  GameManager* gm = GameManager::instance.Get();
  if (gm && gm->sprintFillBar)
    gm->sprintFillBar->fillAmount = std::clamp(sprintValue / 100, 0.0f, 1.0f);
}

void HumanPlayer::ResetInputs() {
  input = Vec3(0);
  isSprinting = false;
  isJumping = false;
  inputMagnitude = 0;
  if (animator) animator->SetFloat("InputMagnitude", 0);
}

// --- triggers --------------------------------------------------------------------------------

void HumanPlayer::OnTriggerEnter(Collider& other) {
  if (dead_) return;
  GameObject& object = other.gameObject();
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  if (object.CompareTag(StaticObjects::Checkpoint)) {
    ReachCheckpoint(object);
  } else if (object.CompareTag(StaticObjects::FailPoint) && gm->canControl) {
    // Once: a bull arriving during the celebration, or a second crossing, changes nothing.
    gm->canControl = false;
    ResetInputs();
    gm->StreetPlayerMissionComplete();
  }
  if (object.CompareTag(StaticObjects::Gift)) PickGift(object);
}

// Relies on OnTriggerEnter having checked that the hub exists. A checkpoint that is not the last
// only moves the marker on; the last one wins only while the outcome is open.
void HumanPlayer::ReachCheckpoint(GameObject& checkpoint) {
  GameManager& gm = *GameManager::instance;
  ++checkpointCounter;
  if (!gm.CheckEnd(checkpointCounter)) {
    gm.SetNextCheckPoint(checkpointCounter);
    return;
  }
  if (!gm.canControl) return;
  checkpoint.SetActive(false);
  gm.canControl = false;
  gm.StadiumPlayerMissionComplete();
  ResetInputs();
  // The zeroed inputs are pushed through the motor and animator once by hand, as the reader is
  // about to be switched off. The walking pose is set last, since UpdateAnimator could overwrite
  // it, and EnableAnimator clears it half a second later.
  UpdateMotor();
  ControlLocomotionType();
  ControlRotationType();
  UpdateAnimator();
  if (auto* reader = gameObject().GetComponent<HumanPlayerInput>()) reader->SetEnabled(false);
  if (animator) animator->SetFloat("InputMagnitude", kWalkingPose);
  Invoke("EnableAnimator", kSettleDelay, &HumanPlayer::EnableAnimator);
}

void HumanPlayer::EnableAnimator() {
  if (Rigidbody* b = body()) b->SetVelocity(Vec3(0));
  if (animator) animator->SetFloat("InputMagnitude", 0);
}

void HumanPlayer::PickGift(GameObject& gift) {
  // Hidden before paying, so the same gift is not collected again.
  gift.SetActive(false);
  GameManager& gm = *GameManager::instance;
  if (gm.giftPS) {
    gm.giftPS->transform().SetPosition(gift.transform().position());
    if (auto* ps = gm.giftPS->GetComponent<ParticleSystem>()) ps->Play();
  }
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->giftPickClip);
  if (Random::Value() < 0.5f) {
    gm.CoinPick();
  } else {
    gm.CashPick();
  }
}

// --- the bull's touch ------------------------------------------------------------------------

void HumanPlayer::OnCollisionEnter(const Collision& collision) {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->canControl || !Tagged(collision, StaticObjects::AIBull)) return;
  Die(collision);
}

void HumanPlayer::Die(const Collision& collision) {
  GameManager& gm = *GameManager::instance;
  // Closed first: a second bull touching the character finds control off in OnCollisionEnter, so
  // the death runs once.
  gm.canControl = false;
  dead_ = true;
  AIBullController::StopAll(gm);
  if (animator) animator->SetEnabled(false);
  if (gm.humanCamera) {
    if (auto* camera = gm.humanCamera->GetComponent<ThirdPersonCamera>()) {
      camera->target = rootObj ? rootObj : Ref<GameObject>(&gameObject());
      camera->height = kCameraHeightDown;
    }
  }
  const ContactPoint& contact = collision.contacts.front();
  hitPoint_ = contact.point;
  // How fast it ran into the bull, not what the contact left of it.
  if (speedBeforeStep_ < kNoPushSpeed) {
    // At 6 m/s the bull's push is used; at 12 m/s the flag stays false and the body falls on its
    // own momentum.
    canAddForce = true;
    colForce = contact.normal * kPush;
  }
  Invoke("InvokeRagdoll", kRagdollDelay, &HumanPlayer::InvokeRagdoll);
  ResetInputs();
  if (SoundManager* sm = SoundManager::instance.Get()) {
    sm->PlayDeathCry(ToInt(gender));
    sm->CrowdCheer();
  }
  gm.SpecialFXs();
}

// The order matters: the limbs are posed and the origin raised while the bodies are still
// kinematic, and only then does physics take over.
void HumanPlayer::InvokeRagdoll() {
  Sprawl();
  CentreOnHips();
  SetRagdoll(true);
  Invoke("InvokeFail", kFailDelay, &HumanPlayer::InvokeFail);
}

void HumanPlayer::InvokeFail() {
  if (GameManager* gm = GameManager::instance.Get()) gm->MissionFail(FailReason::LevelFailed);
}

void HumanPlayer::CentreOnHips() {
  // A body turns about its object's origin, which stands at the feet: a limp body hinged
  // there would right itself like a roly-poly toy. The origin moves up to the hips, the
  // children down by as much, so nothing is seen to move.
  const CapsuleCollider* own = capsule();
  const float hips = own ? own->center().y : 0.9f;
  const Vec3 lift = transform().up() * hips;
  // Moving the parent carries the children along, so each is set back by the same amount: with
  // hips at 0.9, a child at height 0 goes to 0.9 and back to 0. The capsule does rise with the
  // origin, but SetRagdoll switches it off straight afterwards.
  transform().SetPosition(transform().position() + lift);
  for (Transform* child : transform().children()) {
    child->SetPosition(child->position() - lift);
  }
}

// Each turn is added to the pose the animator left, about the limb's own axes. Die has already
// disabled the animator, so it does not pose the limbs again.
void HumanPlayer::Sprawl() {
  if (!animator) return;
  auto turn = [](const Ref<GameObject>& part, Vec3 degrees) {
    if (part)
      part->transform().SetLocalRotation(part->transform().localRotation() * EulerDegrees(degrees));
  };
  for (const auto& arm : animator->armsA) turn(arm, {-30, 0, -75});
  for (const auto& arm : animator->armsB) turn(arm, {-30, 0, 75});
  for (const auto& leg : animator->legsA) turn(leg, {20, 0, -14});
  for (const auto& leg : animator->legsB) turn(leg, {-10, 0, 14});
  turn(animator->head, {25, 0, 10});
}

// --- the input reader ------------------------------------------------------------------------

void HumanPlayerInput::Start() {
  Application::SetTargetFrameRate(kFrameRate);
  ThirdPersonInput::Start();
}

bool HumanPlayerInput::CanControl() const {
  const GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->canControl) return false;
  // Play starts with the touch canvas; until then the keyboard and pad do nothing either.
  return !gm->humanTouchCanvas || gm->humanTouchCanvas->activeInHierarchy();
}

void HumanPlayerInput::AfterAnimator() {
  if (auto* player = gameObject().GetComponent<HumanPlayer>()) player->ManageSprint();
}

}  // namespace hs
