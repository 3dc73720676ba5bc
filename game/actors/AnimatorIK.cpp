/*
 * Runs a seesaw rider through three states: seated, fleeing and struck. Seated, OnAnimatorIK pins
 * the limbs to their markers for as long as ikActive holds. Hit marks the rider dead and may alert
 * its partner, whose AlertInvoked takes it off the plank and enables its agent. That enabled agent
 * is what marks a rider as fleeing: Update does nothing without it, and OnTriggerEnter ignores the
 * bull while it is on. Delayed steps check isDead again, because a strike can land during any
 * wait.
 */
#include "game/actors/AnimatorIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/play/SeesawLevel.h"
#include "game/play/SeesawHandler.h"
#include "game/services/SoundManager.h"

namespace hs {
namespace {
constexpr char kJump[] = "jump";
constexpr char kIdle[] = "idle";
constexpr char kRun[] = "run";
constexpr char kIsDead[] = "isDead";
// Once struck a rider is no rider any more: nothing strikes or counts it again.
constexpr Tag kStruckTag{"Untagged"};
constexpr int kColliderSteps = 100;
constexpr float kColliderStep = 0.1f;

bool SeesawBullLevel(const GameManager* gm) {
  return gm && gm->currentEnvironment == Environment::Seesaw &&
         gm->currentCharacterType == CharacterType::Bull;
}

// Full weight puts the limb exactly on its marker. The marker's pose is read on each IK pass,
// which is how the limb follows the tilting plank. A limb without a marker is left to the
// animation.
void SetGoal(Animator& a, AvatarIKGoal goal, const Ref<GameObject>& marker) {
  if (!marker) return;
  a.SetIKPositionWeight(goal, 1);
  a.SetIKRotationWeight(goal, 1);
  a.SetIKPosition(goal, marker->transform().position());
  a.SetIKRotation(goal, marker->transform().rotation());
}
}  // namespace

void AnimatorIK::Start() {
  animator = gameObject().GetComponent<Animator>();
  agent = gameObject().GetComponent<NavAgent>();
  if (agent && !isFleeing()) agent->SetEnabled(false);
  const bool bullSide = SeesawBullLevel(GameManager::instance.Get());
  // The sphere only serves to notice the player's bull approaching, so it is on just for the
  // bull's side of the seesaw.
  if (auto* sphere = gameObject().GetComponent<SphereCollider>()) sphere->SetEnabled(bullSide);
  if (bullSide) {
    SetBox(bullSideCenter, bullSideSize);
  } else {
    SetBox(seatedCenter, seatedSize);
  }
}

void AnimatorIK::SetBox(Vec3 center, Vec3 size) {
  auto* box = gameObject().GetComponent<BoxCollider>();
  if (!box) return;
  box->SetCenter(center);
  box->SetSize(size);
}

// Hit sets isDead and disables the agent, so either condition alone ends the flight.
bool AnimatorIK::isFleeing() const {
  return !isDead && agent && agent->enabled();
}

void AnimatorIK::OnAnimatorIK(int) {
  if (!ikActive || !animator) return;
  SetGoal(*animator, AvatarIKGoal::LeftFoot, leftFoot);
  SetGoal(*animator, AvatarIKGoal::RightFoot, rightFoot);
  SetGoal(*animator, AvatarIKGoal::LeftHand, leftHand);
  SetGoal(*animator, AvatarIKGoal::RightHand, rightHand);
}

// --- the escape ------------------------------------------------------------------------------

void AnimatorIK::Update() {
  if (!agent || !agent->enabled()) return;
  if (!isReached1) {
    if (point1) agent->SetDestination(point1->transform().position());
    if (agent->remainingDistance() < kFirstLegArrival) {
      Log::Info("Rider {}: off the plank, jumping for the way out", p_number);
      // Set before the second leg begins, so the jump trigger and ManageAgent start once per
      // escape. From the next frame on, Update steers for point2.
      isReached1 = true;
      agent->speed = kJumpSpeed;
      if (animator) animator->SetTrigger(kJump);
      if (point2) agent->SetDestination(point2->transform().position());
      StartRoutine(ManageAgent());
    }
    // Keeps the arrival test for the second leg out of the frame that has only just chosen its
    // destination.
    return;
  }
  if (point2) agent->SetDestination(point2->transform().position());
  if (agent->remainingDistance() < kSecondLegArrival) {
    // With the agent off, isFleeing turns false and the rider stops being steered before the level
    // is failed.
    agent->SetEnabled(false);
    if (animator) animator->SetBool(kIdle, true);
    Log::Info("Rider {}: escaped", p_number);
    if (GameManager* gm = GameManager::instance.Get()) gm->MissionFail(FailReason::LevelFailed);
  }
}

// Holds the slower jump speed of 3 for one second, then switches to the run speed of 10.
Routine AnimatorIK::ManageAgent() {
  co_await StaticObjects::waitOneSecond;
  // A rider struck in mid-jump has had its agent disabled by Hit; going on would set the body
  // running again.
  if (isDead || !agent) co_return;
  agent->speed = kRunSpeed;
  agent->SetEnabled(true);
}

void AnimatorIK::Alert() {
  if (!isDead) Invoke("AlertInvoked", kAlertDelay, &AnimatorIK::AlertInvoked);
}

void AnimatorIK::AlertInvoked() {
  // The rider may have been struck during the 1.5 s delay, and Hit does not cancel the pending
  // call.
  if (isDead) return;
  // Released before the move, or the hands and feet would stay pinned to the plank the rider is
  // leaving.
  ikActive = false;
  // Off the plank: from here on the rider stands on the ground, upright, and the plank's
  // tilting no longer carries it.
  Transform& t = transform();
  const Vec3 at = t.position();
  Vec3 facing = t.forward();
  facing.y = 0;
  t.SetParent(nullptr, true);
  // Keeps x and z but drops to height 0. A forward of (0.6, 0.8, 0) flattens to (0.6, 0, 0) and
  // still gives a heading; one pointing almost straight up flattens to nearly zero length, so
  // kForward stands in.
  t.SetPositionAndRotation({at.x, 0, at.z}, LookRotation(glm::length(facing) > 1e-4f ? facing
                                                                                    : kForward));
  if (agent) {
    agent->SetEnabled(true);
    if (point1) agent->SetDestination(point1->transform().position());
  }
  GameManager::Show(m_collider);
  if (animator) animator->SetBool(kRun, true);
}

// --- struck ----------------------------------------------------------------------------------

bool AnimatorIK::Throw(GameObject& rider, Vec3 force) {
  Transform& t = rider.transform();
  t.SetParent(nullptr, true);
  Vec3 facing = t.forward();
  facing.y = 0;
  // The length test also keeps normalize away from a zero vector, which would yield an invalid
  // rotation.
  t.SetRotation(LookRotation(glm::length(facing) > 1e-4f ? glm::normalize(facing) : kForward));
  Rigidbody* body = rider.GetComponent<Rigidbody>();
  // By this point the rider is already detached and levelled; false only means that no push was
  // given.
  if (!body) return false;
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  body->SetDrag(1);
  body->AddForce(force, ForceMode::Force);
  return true;
}

void AnimatorIK::Hit() {
  // Makes a second strike do nothing, so the cry, the partner's alert and the follow view are not
  // repeated.
  if (isDead) return;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayDeathCry(ToInt(gender));
  GameManager::Hide(m_collider);
  isDead = true;
  if (agent) agent->SetEnabled(false);
  SetBox(lyingCenter, lyingSize);
  ikActive = false;
  if (animator) {
    animator->SetBool(kIsDead, true);
    animator->SetBool(kRun, false);
  }
  gameObject().SetLayer(Layers::Exploder);
  gameObject().SetTag(kStruckTag);
  GameManager::Hide(arrow);

  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  const bool bullSide = gm->currentCharacterType == CharacterType::Bull;
  // Levels count from 0, so this is the second level onwards. Alert itself ignores a partner that
  // is already dead.
  if (gm->currentLevel >= 1 && bullSide && gm->currentEnvironment == Environment::Seesaw) {
    if (AnimatorIK* partner =
            connectedPlayer ? connectedPlayer->GetComponent<AnimatorIK>() : nullptr) {
      partner->Alert();
    }
  }
  if (gm->currentLevel == 1 && bullSide) {
    if (SeesawLevel* level = SeesawLevel::Of(*gm)) {
      // The routine runs on the struck rider, not on the partner being followed.
      StartRoutine(level->FollowOtherPlayer(*gm, p_number, connectedPlayer));
    }
  }
}

void AnimatorIK::OnTriggerEnter(Collider& other) {
  const Transform* parent = other.transform().parent();
  // The player's tag is looked for on the direct parent of the entering collider; a collider
  // without a parent is ignored.
  if (!parent || !parent->gameObject().CompareTag(StaticObjects::Player)) return;
  const GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->currentLevel < 1 || isDead || (agent && agent->enabled())) return;
  if (SeesawHandler* handler = SeesawHandler::instance.Get()) handler->PlayAnim(p_number);
}

Routine AnimatorIK::SetColliderSize() {
  auto* box = gameObject().GetComponent<BoxCollider>();
  if (!box) co_return;
  const Ref<BoxCollider> held = box;
  // A hundred steps of 0.1 raise the height by 10, so a seated box of 0.6 reaches 10.6 and later
  // returns to 0.6. The Ref ends the loop if the box is destroyed between steps.
  for (int i = 0; i < kColliderSteps && held; ++i) {
    held->SetSize(held->size() + Vec3(0, kColliderStep, 0));
    co_await StaticObjects::wait_01Seconds;
  }
  co_await StaticObjects::waitOneSecond;
  co_await StaticObjects::waitOneSecond;
  for (int i = 0; i < kColliderSteps && held; ++i) {
    held->SetSize(held->size() - Vec3(0, kColliderStep, 0));
    co_await StaticObjects::wait_01Seconds;
  }
}

}  // namespace hs
