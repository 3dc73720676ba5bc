#pragma once
// The street played as the human, "Reach finish line before Bull hits you": the player runs
// up the street from the record's start, the computer bulls after it, gifts on the way, and
// wins by crossing the finish line. The minimap follows the player from the start, with the
// bulls and the finish line on it once play begins. No timer, no intro fly.
//
// Winning: the bulls stand still and the crowd cheers; the controls go; a second later the
// level-complete sound, a dancing crowd round the player at the record's end pose, the end
// camera, fireworks and the player's own dance; four seconds on, MissionComplete.
#include "engine/core/Routine.h"
#include "game/play/ModeSetup.h"

namespace hs {

class StreetPlayerSetup final : public ModeSetup {
 public:
  static constexpr const char kInstruction[] = "Reach finish line before Bull hits you";

  void Build(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  void PlayerMissionComplete(GameManager& gm) override;

 private:
  Routine Celebrate(GameManager& gm);
};

}  // namespace hs
