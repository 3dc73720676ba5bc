#pragma once
// The stadium played as the human, "Reach Destination Point Before Bull Hits You": the
// player starts in the ring with the level's computer bulls, and must touch the destination
// marker at each of the record's checkpoints in turn; touching it at the last one wins.
//
// Before play the camera flies in from high over the stands (the intro fly, skippable) and
// only then is the mission typed. At play the bulls are let loose and the minimap follows
// the player, with the bulls and the marker on it. No timer.
//
// Winning: the bulls stand still, the crowd cheers, and a second later fireworks go up over
// the player, who dances at the record's end pose among a dancing crowd, seen from the
// record's end camera; three seconds on, MissionComplete.
#include "engine/core/Routine.h"
#include "game/play/ModeSetup.h"

namespace hs {

class StadiumPlayerSetup final : public ModeSetup {
 public:
  static constexpr const char kInstruction[] = "Reach Destination Point Before Bull Hits You";
  static constexpr float kFlyDelay = 1;  // seconds before the intro fly starts

  void Build(GameManager& gm) override;
  void OnStartWriting(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  void PlayerMissionComplete(GameManager& gm) override;

 private:
  Routine Celebrate(GameManager& gm);
};

}  // namespace hs
