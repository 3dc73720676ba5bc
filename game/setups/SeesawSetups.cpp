/*
 * Runs the seesaw arena from both sides: as the bull hunting the riders, or as the human tilting
 * planks to lift them away from it. Build prepares the scene; StartPlay starts the clock and, on
 * the human side, the bull. PhysicsStep then does the continuous work: on the bull side the short
 * view of the other rider, on the human side the held planks and the camera's glide. Riders count
 * from 0 and seesaws from 1, with riders 2n and 2n + 1 on seesaw n + 1. The bull side wins by
 * knock-downs, the human side by lasting until time is up.
 */
#include "game/setups/SeesawSetups.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/actors/AnimatorIK.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/SeesawTour.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/play/SeesawHandler.h"
#include "game/services/SoundManager.h"
#include "game/setups/SeesawControls.h"
#include "game/setups/SetupSteps.h"
#include "kits/followcamera/VehicleFollowCamera.h"

namespace hs {
namespace {
constexpr char kButtonName[] = "SeesawButton";
constexpr float kArrivedDistance = 0.05f;
constexpr float kArrivedDegrees = 0.5f;

Routine WaitWholeSeconds(int seconds) {
  for (int i = 0; i < seconds; ++i) co_await StaticObjects::waitOneSecond;
}

// Riders in play: the record's count, never more than the set piece holds.
int RidersInPlay(int noOfPlayers, const SeesawHandler* handler) {
  // No set piece counts as holding nobody, so the result is 0; a level asking for 10 where 8 sit
  // gives 8 and a warning. A negative count becomes 0.
  const int held = handler ? static_cast<int>(handler->players.size()) : 0;
  if (noOfPlayers > held) {
    Log::Warning("Seesaw: the level wants {} riders, the set piece has {}", noOfPlayers, held);
  }
  return std::clamp(noOfPlayers, 0, held);
}

// Null for an index out of range as well as for an empty entry, so callers have one check to make.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get()
                                                     : nullptr;
}

AnimatorIK* RiderAt(const SeesawHandler& handler, int i) {
  GameObject* rider = Entry(handler.players, i);
  return rider ? rider->GetComponent<AnimatorIK>() : nullptr;
}

// Riders and labels from `first` on are out of play, and so is every plank none of the
// riders in play sits on.
void ShowRidersInPlay(SeesawHandler& handler, int riders) {
  for (int i = 0; i < static_cast<int>(handler.players.size()); ++i) {
    const bool inPlay = i < riders;
    GameManager::Show(handler.players[static_cast<size_t>(i)], inPlay);
    // Riders 2k and 2k + 1 share plank k, so the even one of the pair is enough to show it.
    if (inPlay && i % 2 == 0) GameManager::Show(Entry(handler.rotaotrs, i / 2));
  }
  // Rounded up, so a plank with a single rider stays: 3 riders keep planks 0 and 1, and hiding
  // begins at (3 + 1) / 2 = 2.
  for (int k = (riders + 1) / 2; k < static_cast<int>(handler.rotaotrs.size()); ++k) {
    GameManager::Hide(handler.rotaotrs[static_cast<size_t>(k)]);
  }
}

// Moves `t` towards `goal` by at most `step` metres and `degrees`; true once it is there.
bool GlideTowards(Transform& t, const Transform& goal, float step, float degrees) {
  t.SetPosition(MoveTowards(t.position(), goal.position(), step));
  const Quat from = t.rotation(), to = goal.rotation();
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  // The same turn can come out the long way round: 350 degrees is really 10, the way slerp goes.
  const float turned = std::min(angle, 360 - angle);
  // The fraction is capped at 1 so the turn cannot overshoot, and a vanishing angle is left alone
  // rather than divided by.
  if (turned > 1e-3f) t.SetRotation(glm::slerp(from, to, std::min(1.0f, degrees / turned)));
  // The angle was measured before this step, so the test asks whether the step leaves half a
  // degree or less: 1.4 to go with a step of 1 passes, 2 to go does not.
  return glm::distance(t.position(), goal.position()) < kArrivedDistance &&
         std::min(turned, degrees) >= turned - kArrivedDegrees;
}

VehicleFollowCamera* FollowOf(const GameManager& gm) {
  return gm.bullCamera ? gm.bullCamera->GetComponent<VehicleFollowCamera>() : nullptr;
}
}  // namespace

SeesawHandler* ShowSeesaw(GameManager& gm) {
  GameManager::Show(gm.stadiumEnv);
  GameManager::Show(gm.seesawEnv);
  GameManager::Hide(gm.streetEnv);
  GameManager::Hide(gm.finishLine);
  SeesawHandler* handler = gm.seesawEnv ? gm.seesawEnv->GetComponent<SeesawHandler>() : nullptr;
  if (!handler) Log::Warning("Seesaw: the scene has no seesaw set piece; nothing is built");
  return handler;
}

// --- bull side -------------------------------------------------------------------------------

void SeesawBullSetup::Build(GameManager& gm) {
  SeesawHandler* handler = ShowSeesaw(gm);
  const auto* record = gm.CurrentRecord<SeesawBullLevelInfo>();
  if (!record || !handler) {
    Log::Warning("Seesaw bull: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  if (gm.currentLevel == 0) {
    if (AnimatorIK* first = RiderAt(*handler, 0)) GameManager::Show(first->arrow);
    GameManager::Hide(Entry(handler->texts, 1));
  }
  InstantiateBull(gm, record->bullInstantiatePos);
  if (gm.currentLevel == 1) {
    followCaption_ = SetupSteps::FindSceneObject("FollowCaption", "the follow view's caption");
  }
  gm.instructionString = kInstruction;
  GameManager::Show(GameManager::ParentOf(gm.timerText));
  const int riders = RidersInPlay(record->noOfPlayers, handler);
  SetupSteps::ShowKillsBox(gm, record->noOfPlayers);
  for (int i = 0; i < riders; ++i) GameManager::Hide(Entry(handler->texts, i));
  ShowRidersInPlay(*handler, riders);
  gm.WriteText(gm.instructionString);
}

void SeesawBullSetup::StartPlay(GameManager& gm) {
  const auto* record = gm.CurrentRecord<SeesawBullLevelInfo>();
  if (!record) return;
  SetupSteps::ShowBullControls(gm);
  gm.StartTimer(record->levelTime);
}

Routine SeesawBullSetup::KnockDownCompletion(GameManager& gm) {
  return FreezeAndCelebrate(gm);
}

// partner is taken by value because the routine keeps its parameters across the wait; the Ref can
// then be tested for a rider that has gone in the meantime.
Routine SeesawBullSetup::FollowOtherPlayer(GameManager&, int rider, Ref<GameObject> partner) {
  co_await WaitWholeSeconds(3);
  Log::Info("Seesaw bull: follow view after rider {}", rider);
  // The hub is looked up again after the wait and the conditions are tested only now. With a
  // second rider knocked down within the three seconds the counter reads 2 and no view begins.
  GameManager* gm = GameManager::instance.Get();
  if (!gm || gm->killsCounter != 1 || !partner || gm->isGameOver()) co_return;
  BeginFollow(*gm, rider, *partner);
}

// Sets up the view that PhysicsStep runs: the partner, the bull, the clock and the input are all
// stopped, and DisbaleFollowOtherPlayer has to restart whatever is stopped here.
void SeesawBullSetup::BeginFollow(GameManager& gm, int rider, GameObject& partner) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  gm.otherPlayer = partner;
  if (auto* animator = partner.GetComponent<Animator>()) animator->SetEnabled(false);
  auto* agent = partner.GetComponent<NavAgent>();
  // Noted before the agent goes off, so that the end of the view restarts a runner but leaves a
  // partner who was not running alone.
  partnerWasRunning_ = agent && agent->enabled();
  if (agent) agent->SetEnabled(false);
  if (auto* ik = partner.GetComponent<AnimatorIK>()) {
    ik->SetEnabled(false);
    GameManager::Show(ik->arrow);
  }
  // Rider 0 uses the first view point and any other rider the second. An empty target makes
  // PhysicsStep count the camera as arrived from the start.
  gm.currentTransform = handler ? (rider == 0 ? handler->followPos1 : handler->followPos2)
                                : Ref<GameObject>();
  gm.canPlayTime = false;
  GameManager::Show(gm.disableInputPanel);
  GameManager::Show(followCaption_);
  if (VehicleFollowCamera* follow = FollowOf(gm)) follow->SetEnabled(false);
  // The bull waits too: the keys and the pad steer it as well as the on-screen stick.
  if (characterControl) {
    characterControl->SetEnabled(false);
    if (auto* body = characterControl->gameObject().GetComponent<Rigidbody>()) {
      // Without this the body would coast on with the speed it had when its controller went off.
      body->SetVelocity(Vec3(0));
    }
  }
  followSeconds_ = heldSeconds_ = 0;
  gm.isFollowOtherPlayer = true;
}

void SeesawBullSetup::PhysicsStep(GameManager& gm) {
  if (!gm.isFollowOtherPlayer) return;
  followSeconds_ += Time::deltaTime();
  bool arrived = true;
  if (gm.bullCamera && gm.currentTransform) {
    arrived = GlideTowards(gm.bullCamera->transform(), gm.currentTransform->transform(),
                           kFollowMoveStep, kFollowTurnStep);
  }
  if (arrived) heldSeconds_ += Time::deltaTime();
  // Nothing else ends the view: it ends here, once the runner has been seen or at the latest
  // after a bounded time, so the clock and the controls always come back.
  if (heldSeconds_ >= kFollowHoldSeconds || followSeconds_ >= kFollowMostSeconds) {
    DisbaleFollowOtherPlayer(gm);
  }
}

void SeesawBullSetup::DisbaleFollowOtherPlayer(GameManager& gm) {
  gm.isFollowOtherPlayer = false;
  GameManager::Hide(gm.disableInputPanel);
  GameManager::Hide(followCaption_);
  if (VehicleFollowCamera* follow = FollowOf(gm)) follow->SetEnabled(true);
  if (GameObject* partner = gm.otherPlayer.Get()) {
    if (auto* animator = partner->GetComponent<Animator>()) animator->SetEnabled(true);
    auto* agent = partner->GetComponent<NavAgent>();
    if (agent && partnerWasRunning_) agent->SetEnabled(true);
    if (auto* ik = partner->GetComponent<AnimatorIK>()) ik->SetEnabled(true);
  }
  gm.canPlayTime = true;
  // The controller stays off once the game is over, so a finished level does not hand the bull
  // back.
  if (characterControl && !gm.isGameOver()) characterControl->SetEnabled(true);
}

// --- human side ------------------------------------------------------------------------------

SeesawPlayerSetup* SeesawPlayerSetup::Of(const GameManager& gm) {
  // Null when the hub runs another kind of level or none, so the controls can ask on any level.
  return dynamic_cast<SeesawPlayerSetup*>(gm.setup());
}

void SeesawPlayerSetup::Build(GameManager& gm) {
  SeesawHandler* handler = ShowSeesaw(gm);
  const auto* record = gm.CurrentRecord<SeesawPlayerLevelInfo>();
  if (!record || !handler) {
    Log::Warning("Seesaw: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  for (int i = 0; i < static_cast<int>(handler->players.size()); ++i) {
    GameObject* button = SetupSteps::FindSceneObject(kButtonName + std::to_string(i),
                                                     "a seesaw control");
    // Added even when the scene lacks it, to keep the index equal to the rider's number:
    // SeesawButton3 has to be entry 3 for Entry and SeesawKeys.
    seesawButtons_.emplace_back(button);
  }
  const int riders = RidersInPlay(record->noOfPlayers, handler);
  for (int i = 0; i < static_cast<int>(seesawButtons_.size()); ++i) {
    GameManager::Show(seesawButtons_[static_cast<size_t>(i)], i < riders);
  }
  ShowRidersInPlay(*handler, riders);
  gm.isPlayerSeesaw = true;

  // The clock takes the kills box's place: nobody is knocked down here.
  const Ref<GameObject> timerBox = GameManager::ParentOf(gm.timerText);
  const Ref<GameObject> killsBox = GameManager::ParentOf(gm.killsText);
  GameManager::Show(timerBox);
  if (timerBox && killsBox) {
    auto* to = timerBox->GetComponent<RectTransform>();
    const auto* from = killsBox->GetComponent<RectTransform>();
    if (to && from) {
      to->SetAnchors(from->anchorMin, from->anchorMax);
      to->pivot = from->pivot;
      to->anchoredPosition = from->anchoredPosition;
    }
  }

  if (GameObject* bull = SetupSteps::Spawn(record->bull, record->bullInstantiatePos)) {
    auto& tour = bull->AddComponent<SeesawTour>();
    tour.SetEnabled(false);
    gm.aiBullsInLevel = {Ref<GameObject>(bull)};
  }
  gm.instructionString = kInstruction;

  GameManager::Show(gm.bullCamera);
  GameManager::Hide(gm.humanCamera);
  // The human side borrows the bull camera, and its follow component would pull against the glide
  // in PhysicsStep.
  if (VehicleFollowCamera* follow = FollowOf(gm)) follow->SetEnabled(false);
  if (GameObject* view = handler->Viewpoint(0); view && gm.bullCamera) {
    Transform& camera = gm.bullCamera->transform();
    // Parented with a zero local pose, the camera stands exactly at viewpoint 0;
    // SetSeesawCameraStartPos takes it off again.
    camera.SetParent(&view->transform(), false);
    camera.SetLocalPosition(Vec3(0));
    camera.SetLocalRotation(Quat(1, 0, 0, 0));
    currentTransform = view;
  }
  gm.WriteText(gm.instructionString);
}

void SeesawPlayerSetup::StartPlay(GameManager& gm) {
  const auto* record = gm.CurrentRecord<SeesawPlayerLevelInfo>();
  if (!record) return;
  if (GameObject* bull = gm.aiBullsInLevel.empty() ? nullptr : gm.aiBullsInLevel[0].Get()) {
    if (auto* tour = bull->GetComponent<SeesawTour>()) tour->SetEnabled(true);
  }
  gm.StartTimer(record->levelTime);
}

// Time running out is the win on this side.
bool SeesawPlayerSetup::HandleTimeUp(GameManager& gm) {
  // A struck rider has stopped play; the level fails on its own in a moment.
  if (!gm.canControl) return true;
  // Cleared before the routine starts, so another call returns above instead of starting a second
  // celebration.
  gm.canControl = false;
  GameObject* bull = gm.aiBullsInLevel.empty() ? nullptr : gm.aiBullsInLevel[0].Get();
  if (auto* tour = bull ? bull->GetComponent<SeesawTour>() : nullptr) tour->StopAllRoutines();
  gm.StartCompletionRoutine(Celebrate(gm));
  return true;
}

// Stops the bull first, cheers after a second and completes the mission three seconds later. gm is
// used across the waits and has to outlive them.
Routine SeesawPlayerSetup::Celebrate(GameManager& gm) {
  if (GameObject* bull = gm.aiBullsInLevel.empty() ? nullptr : gm.aiBullsInLevel[0].Get()) {
    if (auto* tour = bull->GetComponent<SeesawTour>()) tour->SetEnabled(false);
    if (auto* agent = bull->GetComponent<NavAgent>()) agent->SetEnabled(false);
  }
  gm.canControl = false;
  co_await StaticObjects::waitOneSecond;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->CrowdCheer();
  if (gm.bullCamera) SetupSteps::FireworksOn(gm, *gm.bullCamera);
  co_await WaitWholeSeconds(3);
  gm.MissionComplete();
}

// The playable range is -15..+15 degrees. Held, a plank turns while it is at most 14 degrees
// up and above -15: so it stops just past +14 at +15, or at -15; turning the other way from
// +15 takes a fresh press, whose step brings it back to 14.
void SeesawPlayerSetup::PhysicsStep(GameManager& gm) {
  // Placed ahead of the control check, so the camera finishes its move even when the planks no
  // longer respond.
  if (gm.bullCamera && currentTransform) {
    GlideTowards(gm.bullCamera->transform(), currentTransform->transform(), kCameraMoveStep,
                 kCameraTurnStep);
  }
  if (!gm.canControl) return;
  for (int k = 1; k <= kSeesaws; ++k) {
    const Rotator& r = rotators_[static_cast<size_t>(k - 1)];
    if (r.isDown && r.angle <= kHoldLimit && r.angle > -kMaxTilt) Turn(k, r.value);
  }
}

void SeesawPlayerSetup::RotatorDown(GameManager& gm, int k, int targetRotation) {
  if (k < 1 || k > kSeesaws) return;
  Rotator& r = rotators_[static_cast<size_t>(k - 1)];
  // One hold per plank: a press for its other rider while this one lasts is ignored.
  if (r.isDown) return;
  r.isDown = r.canUp = true;
  r.value = static_cast<float>(targetRotation);
  // A plank at its stop can turn back but not further: at 15 a press of 1 is refused and one of -1
  // goes to 14. The first degree turns here at once, the rest follow in PhysicsStep.
  const float z = std::ceil(r.angle);
  if (gm.canControl && !gm.isGameOver() &&
      ((z != kMaxTilt && targetRotation == 1) || (z != -kMaxTilt && targetRotation == -1))) {
    Turn(k, r.value);
  }
  if (k == 1 && gm.currentLevel == 0) {
    // Only the tutorial's own pause ends here: a press must not lift the pause menu's.
    if (tutorialPaused_) Time::SetTimeScale(1);
    tutorialPaused_ = false;
    ShowHint(0, false);
    ShowHint(1, false);
  }
}

// A release without a press before it is ignored. The plank keeps the angle it has; nothing here
// brings it back to level.
void SeesawPlayerSetup::RotatorUp(GameManager&, int k, int targetRotation) {
  if (k < 1 || k > kSeesaws) return;
  Rotator& r = rotators_[static_cast<size_t>(k - 1)];
  if (!r.canUp) return;
  r.isDown = r.canUp = false;
  r.value = static_cast<float>(targetRotation);
}

void SeesawPlayerSetup::Turn(int k, float degrees) {
  Rotator& r = rotators_[static_cast<size_t>(k - 1)];
  // k has to be checked by the caller. The angle is kept even when no plank object is found, since
  // Angle and the limits read it.
  r.angle = std::clamp(r.angle + degrees, -kMaxTilt, kMaxTilt);
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  if (GameObject* plank = handler ? Entry(handler->rotaotrs, k - 1) : nullptr) {
    // Set from the stored angle rather than turned by a step, so rounding does not build up in the
    // rotation.
    plank->transform().SetLocalRotation(glm::angleAxis(glm::radians(r.angle), kForward));
  }
}

float SeesawPlayerSetup::Angle(int k) const {
  return k >= 1 && k <= kSeesaws ? rotators_[static_cast<size_t>(k - 1)].angle : 0;
}

bool SeesawPlayerSetup::IsHeld(int k) const {
  return k >= 1 && k <= kSeesaws && rotators_[static_cast<size_t>(k - 1)].isDown;
}

// Jumps straight to the viewpoint, whereas SetSeesawCamera changes the target and lets PhysicsStep
// glide there.
void SeesawPlayerSetup::SetSeesawCameraStartPos(GameManager& gm, int point) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  GameObject* view = handler ? handler->Viewpoint(point) : nullptr;
  if (!view) return;
  if (gm.bullCamera) {
    Transform& camera = gm.bullCamera->transform();
    camera.SetPositionAndRotation(view->transform().position(), view->transform().rotation());
    camera.SetParent(nullptr, true);
  }
  currentTransform = view;
  if (gm.currentLevel == 0) gm.StartRoutine(SetTutorial(gm, point));
}

void SeesawPlayerSetup::SetSeesawCamera(GameManager& gm, int point) {
  const SeesawHandler* handler = SeesawHandler::instance.Get();
  if (GameObject* view = handler ? handler->Viewpoint(point) : nullptr) currentTransform = view;
  if (gm.currentLevel == 0) gm.StartRoutine(SetTutorial(gm, point));
}

Routine SeesawPlayerSetup::SetTutorial(GameManager& gm, int point) {
  co_await StaticObjects::waitOneSecond;
  co_await StaticObjects::waitOneSecond;
  // Two seconds on, the level may have been lost or finished; a pause now would freeze its ending.
  if (!gm.canControl || gm.isGameOver()) co_return;
  Time::SetTimeScale(0);
  // Marks the pause as the tutorial's, which RotatorDown on seesaw 1 may lift.
  tutorialPaused_ = true;
  ShowHint(point, true);
}

void SeesawPlayerSetup::ShowHint(int point, bool shown) {
  GameObject* button = Entry(seesawButtons_, point);
  if (!button || button->transform().childCount() < 2) return;
  button->transform().GetChild(1)->gameObject().SetActive(shown);
}

void SeesawPlayerSetup::PromptButton(GameManager&, int point, bool prompting) {
  GameObject* button = Entry(seesawButtons_, point);
  if (!button) return;
  if (auto* prompt = button->GetComponent<SeesawPrompt>()) prompt->SetEnabled(prompting);
  if (!prompting) {
    // SeesawPrompt stops at whatever colour its pulse had reached, so white is put back here.
    if (auto* image = button->GetComponent<UiImage>()) image->color = Vec4(1);
  }
}

}  // namespace hs
