#pragma once
// The seesaw's two levels, plugged into the gameplay hub (ModeSetup.h). Both show the stadium
// with the seesaw set piece (SeesawHandler) in it, its planks in play and their riders.
//
//   bull side   "Hit all players on Seesaw in time": the player's bull strikes the riders;
//               the planks tilt only through their animation, towards a rider the bull comes
//               near (from level 1 on); from level 1 on a struck rider's partner jumps off and
//               runs for the way out, and its escape fails the level. On level 1 the first
//               strike is followed by a look at the runner (the follow view): the clock stops
//               and the bull is held while the camera flies to the runner, and both come back
//               once it is there (or after kFollowMostSeconds at the latest).
//   human side  "Keep Surviving against Bull in given time": a computer bull tours the riders;
//               each rider has a hold-to-tilt control that lifts it (keys 1-4 and a pad's
//               A, B, X, Y tilt seesaws 1-4 the other way), the camera watches the rider the
//               bull goes for, and surviving until the time is up wins. Level 0 pauses to
//               show the hint on the threatened rider's control until seesaw 1 is pressed.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/play/ModeSetup.h"
#include "game/play/SeesawLevel.h"
#include "game/setups/BullSetups.h"

namespace hs {

class SeesawHandler;

// Seesaw, both sides: the stadium and the set piece shown, the street hidden; the handler.
SeesawHandler* ShowSeesaw(GameManager& gm);

class SeesawBullSetup final : public BullSetup, public SeesawLevel {
 public:
  static constexpr const char kInstruction[] = "Hit all players on Seesaw in time";
  static constexpr float kFollowMoveStep = 2;     // units per physics step
  static constexpr float kFollowTurnStep = 2;     // degrees per physics step
  static constexpr float kFollowHoldSeconds = 1;  // at the stop before play comes back
  static constexpr float kFollowMostSeconds = 5;

  void Build(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  void PhysicsStep(GameManager& gm) override;
  Routine KnockDownCompletion(GameManager& gm) override;
  Routine FollowOtherPlayer(GameManager& gm, int rider, Ref<GameObject> partner) override;
  // Ends the follow view: the partner runs on, the clock and the bull's controls come back.
  void DisbaleFollowOtherPlayer(GameManager& gm);

 private:
  void BeginFollow(GameManager& gm, int rider, GameObject& partner);
  Ref<GameObject> followCaption_;  // found on level 1, the one with the follow view
  float followSeconds_ = 0;
  float heldSeconds_ = 0;
  bool partnerWasRunning_ = false;
};

class SeesawPlayerSetup final : public ModeSetup, public SeesawLevel {
 public:
  static constexpr const char kInstruction[] = "Keep Surviving against Bull in given time";
  static constexpr int kSeesaws = 4;
  static constexpr float kMaxTilt = 15;  // degrees either way
  static constexpr float kHoldLimit = 14;
  static constexpr float kCameraMoveStep = 2;  // units per physics step
  static constexpr float kCameraTurnStep = 5;  // degrees per physics step

  // The level's set-up when it is this one, else null.
  static SeesawPlayerSetup* Of(const GameManager& gm);

  void Build(GameManager& gm) override;
  void StartPlay(GameManager& gm) override;
  void PhysicsStep(GameManager& gm) override;
  bool HandleTimeUp(GameManager& gm) override;
  std::optional<int> KnockDownTarget(const GameManager&) const override { return std::nullopt; }

  // The controls of seesaw k (1..4): pressed with +1 or -1 (the way the plank tips: +1
  // lifts its B end), released with whatever value.
  void RotatorDown(GameManager& gm, int k, int targetRotation);
  void RotatorUp(GameManager& gm, int k, int targetRotation);
  // The direction that lifts rider i, and the seesaw (1..4) it sits on.
  static int LiftOf(int rider) { return rider % 2 == 0 ? -1 : 1; }
  static int SeesawOf(int rider) { return rider / 2 + 1; }

  void SetSeesawCameraStartPos(GameManager& gm, int point) override;
  void SetSeesawCamera(GameManager& gm, int point) override;
  void PromptButton(GameManager& gm, int point, bool prompting) override;
  Routine SetTutorial(GameManager& gm, int point);

  // The plank angle of seesaw k (1..4) in degrees, -15..15; positive lifts its B end.
  float Angle(int k) const;
  bool IsHeld(int k) const;
  // The per-rider controls, found by name in the scene ("SeesawButton0", ...).
  const std::vector<Ref<GameObject>>& seesawButtons() const { return seesawButtons_; }
  Ref<GameObject> currentTransform;  // the viewpoint the camera glides to

 private:
  struct Rotator {
    bool isDown = false;
    bool canUp = false;
    float value = 0;
    float angle = 0;  // kept here: reading it back from the rotation is ambiguous at the wrap
  };
  void Turn(int k, float degrees);
  void ShowHint(int point, bool shown);
  Routine Celebrate(GameManager& gm);

  std::array<Rotator, kSeesaws> rotators_{};
  std::vector<Ref<GameObject>> seesawButtons_;
  bool tutorialPaused_ = false;
};

}  // namespace hs
