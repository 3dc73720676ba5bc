/*
 * Runs the human's stadium level from building the scene to the celebration of a win. Build
 * creates the player and the bulls and leaves them waiting while a delayed call starts the camera
 * fly; StartPlay then releases what Build stored in the GameManager. A win halts the bulls at once
 * and hands the rest to a coroutine, which ends the mission.
 */
#include "game/setups/StadiumPlayerSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/actors/HumanPlayer.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/setups/SetupSteps.h"

namespace hs {
namespace {
constexpr int kCelebrationSeconds = 3;
}

void StadiumPlayerSetup::Build(GameManager& gm) {
  SetupSteps::ShowStadium(gm);
  const auto* record = gm.CurrentRecord<StadiumPlayerLevelInfo>();
  if (!record) {
    Log::Warning("Stadium player: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  SetupSteps::InstantiatePlayer(gm, record->playerStartPos);
  // Only the first checkpoint is used here; with an empty list the marker stays where the scene
  // has it.
  if (gm.endPointStadium && !record->checkPointPos.empty()) {
    SetupSteps::PlaceAt(*gm.endPointStadium, record->checkPointPos.front());
  }
  SetupSteps::SpawnComputerBulls(gm, record->bulls, record->bullInstantiatePos);
  GameManager::Show(gm.endPointStadium);
  gm.instructionString = kInstruction;
  // Must follow InstantiatePlayer, whose Snap acts on this same camera and would undo the fly's
  // start pose.
  SetupSteps::PlaceHumanCamera(gm, record->cameraFlyStartPos);
  GameManager::Hide(gm.instructionsPanel);
  gm.Invoke("StartCameraFly", kFlyDelay, &GameManager::StartCameraFly);
}

void StadiumPlayerSetup::OnStartWriting(GameManager& gm) {
  if (auto* control = gm.playerObj ? gm.playerObj->GetComponent<HumanPlayer>() : nullptr) {
    control->freeSpeed.rotateWithCamera = true;
  }
}

void StadiumPlayerSetup::StartPlay(GameManager& gm) {
  SetupSteps::ReleaseComputerBulls(gm);
  SetupSteps::ShowMarkerIn(gm.endPointStadium);
  if (gm.playerObj) SetupSteps::ShowMinimapOn(gm, *gm.playerObj);
  SetupSteps::ShowHumanControls(gm);
}

void StadiumPlayerSetup::PlayerMissionComplete(GameManager& gm) {
  SetupSteps::HaltComputerBulls(gm);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->CrowdCheer();
  gm.StartCompletionRoutine(Celebrate(gm));
}

// Runs for 1 + 3 = 4 seconds in all, and gm is held by reference across the waits, so it must
// outlive the routine. Without a level record the poses and the crowd are skipped, but
// MissionComplete is still reached.
Routine StadiumPlayerSetup::Celebrate(GameManager& gm) {
  co_await StaticObjects::waitOneSecond;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->fireworkClip);
  SetupSteps::DancePlayer(gm);
  if (gm.humanCamera) SetupSteps::FireworksOn(gm, *gm.humanCamera);
  if (const auto* record = gm.CurrentRecord<StadiumPlayerLevelInfo>()) {
    SetupSteps::PlaceHumanCamera(gm, record->cameraEndPos);
    SetupSteps::PlacePlayer(gm, record->playerEndPos);
    SetupSteps::Spawn(gm.nachneyWaliAwam, record->playerEndPos);
  }
  GameManager::Hide(gm.gameplayPanel);
  GameManager::Hide(gm.humanTouchCanvas);
  GameManager::Hide(gm.minimap);
  GameManager::Hide(gm.minimapCam);
  for (int i = 0; i < kCelebrationSeconds; ++i) co_await StaticObjects::waitOneSecond;
  gm.MissionComplete();
}

}  // namespace hs
