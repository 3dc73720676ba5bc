/*
 * Builds, starts and finishes the two levels in which the player drives a bull into people. Build
 * lays out the arena, spawns the bull and writes the instruction; StartPlay brings out the people
 * and the controls; KnockDownCompletion is a routine that freezes the bull, celebrates and ends in
 * MissionComplete. Build and StartPlay both fetch the level's data from the hub's current record,
 * and return early without one. InstantiateBull keeps the bull's controller, which Attack and
 * FreezeBull act on later, so neither has an effect before the bull is spawned.
 */
#include "game/setups/BullSetups.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/camera/CameraRotate.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/setups/SetupSteps.h"
#include "kits/followcamera/VehicleFollowCamera.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs {
namespace {
constexpr float kCelebrationTimeScale = 0.5f;

Routine WaitWholeSeconds(int seconds) {
  for (int i = 0; i < seconds; ++i) co_await StaticObjects::waitOneSecond;
}

// Parallel arrays of a record are checked equal when the level files load; a short one is
// still never read past its end.
size_t Pairs(size_t a, size_t b) {
  // A mismatch is logged and the shorter length wins: lists of 5 and 4 entries give 4, so indices
  // 0 to 3 are valid in both.
  if (a != b) Log::Warning("Level set-up: parallel lists of {} and {} entries", a, b);
  return std::min(a, b);
}
}  // namespace

// --- shared ----------------------------------------------------------------------------------

GameObject* BullSetup::InstantiateBull(GameManager& gm, const Pose& pose) {
  const PrefabName* name = SetupSteps::PickTemplate(gm.bullTemplates, gm.currentBull, "bull");
  GameObject* bull = name ? SetupSteps::Spawn(*name, pose) : nullptr;
  if (!bull) return nullptr;
  gm.bullObj = bull;
  characterControl = bull->GetComponent<CharacterControl>();
  // The bull is still returned without a controller, but Attack and FreezeBull then do nothing.
  if (!characterControl) Log::Warning("Level set-up: bull '{}' has no controller", bull->name());

  if (gm.bullCamera) {
    if (auto* follow = gm.bullCamera->GetComponent<VehicleFollowCamera>()) {
      follow->target = bull;
      follow->SnapToTarget();
    }
  }
  GameManager::Show(gm.bullCamera);
  GameManager::Hide(gm.humanCamera);
  return bull;
}

void BullSetup::Attack(GameManager&) {
  if (characterControl) characterControl->Attack(false);
}

void BullSetup::FreezeBull() {
  if (characterControl) characterControl->Freeze();
}

void BullSetup::CelebrateAroundBull(GameManager& gm) {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->levelCompleteClip);
  Time::SetTimeScale(kCelebrationTimeScale);
  if (!gm.bullCamera) return;
  // The follow camera goes off before the orbit comes on, as both steer the same camera object.
  if (auto* follow = gm.bullCamera->GetComponent<VehicleFollowCamera>()) follow->SetEnabled(false);
  if (auto* orbit = gm.bullCamera->GetComponent<CameraRotate>()) {
    // With no bull in the hub the orbit keeps the target it already had.
    if (gm.bullObj) orbit->targetObject = gm.bullObj;
    orbit->SetEnabled(true);
  }
  SetupSteps::FireworksOn(gm, *gm.bullCamera);
}

// --- stadium ---------------------------------------------------------------------------------

void StadiumBullSetup::Build(GameManager& gm) {
  SetupSteps::ShowStadium(gm);
  const auto* record = gm.CurrentRecord<StadiumBullLevelInfo>();
  if (!record) {
    Log::Warning("Stadium bull: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  InstantiateBull(gm, record->bullInstantiatePos);
  GameManager::Show(GameManager::ParentOf(gm.timerText));
  gm.instructionString = kInstruction;
  gm.WriteText(gm.instructionString);
  SetupSteps::ShowKillsBox(gm, static_cast<int>(record->humans.size()));
}

void StadiumBullSetup::StartPlay(GameManager& gm) {
  const auto* record = gm.CurrentRecord<StadiumBullLevelInfo>();
  if (!record) return;
  const size_t people = Pairs(record->humans.size(), record->humanPos.size());
  for (size_t i = 0; i < people; ++i) SetupSteps::Spawn(record->humans[i], record->humanPos[i]);
  SetupSteps::ShowBullControls(gm);
  gm.StartTimer(record->levelTime);
}

Routine StadiumBullSetup::KnockDownCompletion(GameManager& gm) {
  return FreezeAndCelebrate(gm);
}

// gm is held by reference across the waits, so the hub has to outlive the routine. The bull stays
// under control for the first second, and the waits add up to 1 + 1 + 3.
Routine BullSetup::FreezeAndCelebrate(GameManager& gm) {
  co_await StaticObjects::waitOneSecond;
  GameManager::Hide(gm.gameplayPanel);
  GameManager::Hide(gm.bullControlsPanel);
  FreezeBull();
  co_await StaticObjects::waitOneSecond;
  CelebrateAroundBull(gm);
  co_await WaitWholeSeconds(3);
  // The celebration's half speed is undone before the mission completes, or it would carry over
  // into what follows.
  Time::SetTimeScale(1);
  gm.MissionComplete();
}

// --- street ----------------------------------------------------------------------------------

void StreetBullSetup::Build(GameManager& gm) {
  SetupSteps::ShowStreet(gm);
  // Not const, unlike in StartPlay: the knock-down target is written back into the record below.
  auto* record = gm.CurrentRecord<LevelInfo>();
  if (!record) {
    Log::Warning("Street bull: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  GameObject* bull = InstantiateBull(gm, record->bullPos);
  SetupSteps::ShowNamed(record->gifts, "a street gift");
  record->targetKills = static_cast<int>(record->persons.size());
  SetupSteps::ShowKillsBox(gm, record->targetKills);
  if (bull) SetupSteps::ShowMinimapOn(gm, *bull);
  if (gm.finishLine) SetupSteps::PlaceAt(*gm.finishLine, record->endPointPos);
  gm.instructionString = kInstruction;
  if (characterControl) characterControl->KeepUpright();
  GameManager::Hide(GameManager::ParentOf(gm.timerText));
  gm.WriteText(gm.instructionString);
}

void StreetBullSetup::StartPlay(GameManager& gm) {
  const auto* record = gm.CurrentRecord<LevelInfo>();
  if (!record) return;
  // The smallest of the four lengths, so one index can serve all the lists: 6, 6, 5 and 6 give 5
  // people.
  const size_t people = Pairs(Pairs(record->persons.size(), record->humanStartPositions.size()),
                              Pairs(record->targetPaths.size(), record->pathCounter.size()));
  for (size_t i = 0; i < people; ++i) {
    GameObject* person = SetupSteps::Spawn(record->persons[i], record->humanStartPositions[i]);
    // A person that could not be spawned is passed over; the index still moves on, so the others
    // keep their own path and counter.
    if (!person) continue;
    if (auto* control = person->GetComponent<HumanController>()) {
      control->path = SetupSteps::FindSceneObject(record->targetPaths[i], "a street path");
      control->pathCounter = record->pathCounter[i];
    }
    if (auto* marker = person->GetComponentInChildren<MinimapMarker>(true)) marker->Show();
  }
  SetupSteps::ShowBullControls(gm);
}

// Here the controls go and the bull freezes at once, without the second of play that
// FreezeAndCelebrate leaves.
Routine StreetBullSetup::KnockDownCompletion(GameManager& gm) {
  GameManager::Hide(gm.gameplayPanel);
  GameManager::Hide(gm.bullControlsPanel);
  FreezeBull();
  co_await WaitWholeSeconds(2);
  CelebrateAroundBull(gm);
  co_await WaitWholeSeconds(4);
  Time::SetTimeScale(1);
  gm.MissionComplete();
}

}  // namespace hs
