/*
 * Runs the human's street level, from placing the player, bulls, gifts and finish line to the
 * celebration of a win. There is no camera fly: Build turns the camera's following on and has the
 * instruction typed straight away, while the bulls wait for StartPlay. A win halts them and starts
 * a coroutine that ends the mission.
 */
#include "game/setups/StreetPlayerSetup.h"

#include "engine/core/Log.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/setups/SetupSteps.h"

namespace hs {
namespace {
constexpr int kCelebrationSeconds = 4;
}

void StreetPlayerSetup::Build(GameManager& gm) {
  SetupSteps::ShowStreet(gm);
  const auto* record = gm.CurrentRecord<StreetPlayerLevelInfo>();
  if (!record) {
    Log::Warning("Street player: no level {}; nothing is built", gm.currentLevel);
    return;
  }
  GameObject* player = SetupSteps::InstantiatePlayer(gm, record->playerStartPos);
  SetupSteps::SpawnComputerBulls(gm, record->bulls, record->bullInstantiatePos);
  SetupSteps::ShowNamed(record->gifts, "a street gift");
  if (gm.finishLine) SetupSteps::PlaceAt(*gm.finishLine, record->endPointPos);
  SetupSteps::FollowWithHumanCamera(gm, true);
  if (player) SetupSteps::ShowMinimapOn(gm, *player);
  gm.instructionString = kInstruction;
  // The timer's parent is hidden, not just the text, so its whole box goes.
  GameManager::Hide(GameManager::ParentOf(gm.timerText));
  gm.WriteText(gm.instructionString);
}

void StreetPlayerSetup::StartPlay(GameManager& gm) {
  SetupSteps::ReleaseComputerBulls(gm);
  SetupSteps::ShowMarkerIn(gm.finishLine);
  SetupSteps::ShowHumanControls(gm);
}

void StreetPlayerSetup::PlayerMissionComplete(GameManager& gm) {
  SetupSteps::HaltComputerBulls(gm);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->CrowdCheer();
  gm.StartCompletionRoutine(Celebrate(gm));
}

// Takes 1 + 4 = 5 seconds up to MissionComplete, which is reached even when the record is missing.
// The panels go before the first wait, so the controls vanish as soon as the routine starts.
Routine StreetPlayerSetup::Celebrate(GameManager& gm) {
  GameManager::Hide(gm.gameplayPanel);
  GameManager::Hide(gm.humanTouchCanvas);
  co_await StaticObjects::waitOneSecond;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->levelCompleteClip);
  if (const auto* record = gm.CurrentRecord<StreetPlayerLevelInfo>()) {
    SetupSteps::Spawn(gm.nachneyWaliAwam, record->playerEndPos);
    SetupSteps::PlaceHumanCamera(gm, record->cameraEndPos);
    SetupSteps::PlacePlayer(gm, record->playerEndPos);
  }
  if (gm.humanCamera) SetupSteps::FireworksOn(gm, *gm.humanCamera);
  SetupSteps::DancePlayer(gm);
  for (int i = 0; i < kCelebrationSeconds; ++i) co_await StaticObjects::waitOneSecond;
  gm.MissionComplete();
}

}  // namespace hs
