#pragma once
// The six ways of playing a level, one per arena and side, as the gameplay hub sees them.
//
// The hub chooses one set-up at creation by (currentEnvironment, currentCharacterType) from
// a table of factories, and calls it at its three moments: building the level, starting play
// and ending it. Adding or replacing a set-up never touches the hub's flow: the game's own
// set-ups are registered in one list (game/setups/LevelSetups.cpp), one line each:
//
//   ModeSetups::Register<StreetBullSetup>(Environment::Street, CharacterType::Bull);
//
// A pair with nothing registered (or a value outside the enumerations) builds nothing and
// starts no timer; the hub logs a warning and the level waits for its player to leave.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace hs {

class GameManager;

class ModeSetup {
 public:
  virtual ~ModeSetup() = default;

  // Creation step 5: build the arena, place the player's character, set
  // `instructionString` and start typing it (GameManager::WriteText) — or hide the
  // instruction panel and ask for "StartCameraFly" after 1 s when an intro fly comes first.
  virtual void Build(GameManager& gm) = 0;
  // In StartGameInvoke, once the typing is stopped and the gameplay panel shown: release the
  // opponents, choose the control panel and, in timed modes, GameManager::StartTimer.
  virtual void StartPlay(GameManager& gm) = 0;
  // Every physics step (following views, seesaw rotation).
  virtual void PhysicsStep(GameManager& /*gm*/) {}

  // The number of knock-downs that completes the level; empty when knock-downs count for
  // nothing here. The default reads the level's record when it is a bull-side one: the
  // stadium's `humans`, the street's `targetKills`, the seesaw's `noOfPlayers`.
  virtual std::optional<int> KnockDownTarget(const GameManager& gm) const;
  // The completion routine that CivilianKill starts each time the target is reached; it
  // celebrates and ends with GameManager::MissionComplete. An empty routine starts nothing.
  virtual Routine KnockDownCompletion(GameManager& /*gm*/) { return {}; }
  // The human player reached the last checkpoint or the finish line (the hub's
  // StadiumPlayerMissionComplete and StreetPlayerMissionComplete come here).
  virtual void PlayerMissionComplete(GameManager& /*gm*/) {}
  // The level timer reached zero. True when the set-up decided the outcome itself (surviving
  // the time is a win); false lets the hub offer extra time or fail the level.
  virtual bool HandleTimeUp(GameManager& /*gm*/) { return false; }
  // The intro fly ended and the instruction is about to be typed.
  virtual void OnStartWriting(GameManager& /*gm*/) {}
  // The attack button was pressed (GameManager::Attack).
  virtual void Attack(GameManager& /*gm*/) {}
};

namespace ModeSetups {
using Factory = std::function<std::unique_ptr<ModeSetup>()>;
// Replaces whatever was registered for the pair.
void Register(Environment environment, CharacterType side, Factory factory);
template <class Setup>
void Register(Environment environment, CharacterType side) {
  Register(environment, side, [] { return std::make_unique<Setup>(); });
}
void Unregister(Environment environment, CharacterType side);
bool IsRegistered(Environment environment, CharacterType side);
// A fresh set-up for the pair, or null (with a warning) when none is registered.
std::unique_ptr<ModeSetup> Create(Environment environment, CharacterType side);
}  // namespace ModeSetups

}  // namespace hs
