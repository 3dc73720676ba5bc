#pragma once
// The bull side's two levels, plugged into the gameplay hub (ModeSetup.h):
//
//   stadium  "Hit all civilians in given time": the people come out at the record's spawn
//            points when play starts and wander the ring; the level timer runs; knocking
//            down every one of them wins.
//   street   "Hit all civilians before they reach finish line": the people run the record's
//            paths towards the finish line, and the first to cross it fails the level; no
//            timer; the knock-down target is the number of people, whatever the record
//            says; the bull never tips over.
//
// Both create the player's bull from the hub's `bullTemplates` at the record's pose, follow
// it with the bull camera, show the bull controls (stick and attack button) at play, and on
// winning freeze the bull and celebrate around it (fireworks, the level-complete sound, the
// camera orbiting the bull at half speed) before MissionComplete.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/LevelRecords.h"
#include "game/play/ModeSetup.h"

namespace hs {

class CharacterControl;
class GameObject;

// What the two bull levels share.
class BullSetup : public ModeSetup {
 public:
  // The player's bull: `bullTemplates`[currentBull] (the first template, with a warning,
  // when the index is out of range) at `pose`, shown, kept in the hub's `bullObj`, and
  // followed by the bull camera, whose object is shown while the human camera's is hidden.
  GameObject* InstantiateBull(GameManager& gm, const Pose& pose);
  // A charge without the crash sound.
  void Attack(GameManager& gm) override;

  Ref<CharacterControl> characterControl;

 protected:
  // The bull stops dead and stands idle; its controller is switched off.
  void FreezeBull();
  // The level-complete sound, half speed, the bull camera orbiting the bull, fireworks.
  void CelebrateAroundBull(GameManager& gm);
  // The stadium's and the seesaw's completion: a second, the bull frozen and the controls
  // gone, a second, the celebration, three seconds, MissionComplete.
  Routine FreezeAndCelebrate(GameManager& gm);
};

class StadiumBullSetup final : public BullSetup {
 public:
  static constexpr const char kInstruction[] = "Hit all civilians in given time";

  void Build(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  Routine KnockDownCompletion(GameManager& gm) override;
};

class StreetBullSetup final : public BullSetup {
 public:
  static constexpr const char kInstruction[] = "Hit all civilians before they reach finish line";

  void Build(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  Routine KnockDownCompletion(GameManager& gm) override;
};

}  // namespace hs
