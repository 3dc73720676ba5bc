#pragma once
// A player that plays a bull level by itself, through the inputs a person uses: it presses
// PLAY on the instruction panel with a real pointer press and release, steers with the move
// axes the stick reads when no finger holds it ("Horizontal", "Vertical"), presses the attack
// button with the pointer, and answers the extra-time offer by clicking one of its buttons;
// when that brings up a rewarded video it sits through it and closes it once it has run.
// It never writes into the bull or the people; it only reads where they are.
//
// Each frame it picks the standing person it can reach soonest (distance plus the turn to
// face them) — on a course with a finish line, whoever would cross it first unless chased
// now comes first — aims where that person will be when it arrives, slows down when they are
// inside its turning circle and turns on the spot for someone behind, sweeps the way ahead
// with the bull's width and fans out to the nearest open direction when it is closed, and
// backs off turning when it has been stuck against something for a moment.
//
// On the human side (stadium and street) it skips the intro fly with its button, presses
// PLAY, and runs the person with the same move axes, holding "Sprint" and pressing the jump
// key as HumanRunner decides (HumanRunner.h); the stick is turned into the camera's frame, as
// a person holding it sees the level. Idle, it sits through the fly and only presses PLAY.
//
// On the seesaw's bull side the riders are the people: a runner for the way out comes first.
// On its human side the bot watches which rider's control prompts (the bull is coming for
// that one) and holds that control until the rider is lifted all the way, waiting while the
// bull still stands under the other end of the same plank; a tutorial hint is answered by
// holding the control it points at.
//
// It lives across scene loads (put its object in DontDestroyOnLoad when the level is reached
// through other scenes) and finds the level through GameManager::instance. Once the level is
// decided it lets go of every control and reports `result()`.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/autoplay/HumanRunner.h"

namespace hs {

class CharacterControl;
class GameManager;
class GameObject;
class HumanController;

enum class AutoplayOutcome { Won, Lost, TimedOut };
// "won", "lost", "timed-out".
const char* ToString(AutoplayOutcome outcome);

struct AutoplayResult {
  AutoplayOutcome outcome = AutoplayOutcome::TimedOut;
  float secondsUsed = 0;  // level time (scaled) from the start of play until it was decided
  int knockDowns = 0;     // the hub's killsCounter at the end
  int charges = 0;        // presses of the attack button
  std::string failReason;  // the fail screen's reason, or why the bot gave up; empty on a win
};

struct AutoplaySettings {
  bool idle = false;  // only press play (and answer the extra-time offer and the tutorial's pause)
  bool acceptExtraTime = false;  // take the +30 s offer; without a rewarded video it declines
  bool attack = true;            // charge with the attack button when lined up and touching
  float playDelay = 0.5f;        // seconds (unscaled) the instruction stays before PLAY
  float timeoutSeconds = 300;    // seconds of play (scaled) before giving up as TimedOut
  float levelWaitSeconds = 10;   // seconds (unscaled) to wait for a level to appear

  // The buttons, by object name, under the hub's panels.
  std::string playButton = "PlayButton";
  std::string attackButton = "AttackButton";
  std::string addTimeButton = "AddTimeButton";
  std::string cancelAddTimeButton = "CancelButton";
  std::string skipButton = "SkipButton";
};

// What the bot does with the stick on one frame.
struct StickCommand {
  float x = 0;  // sideways, right positive, -1..1
  float z = 0;  // forward, -1..1
};

class AutoplayBot : public Component {
 public:
  AutoplaySettings settings;
  // The pointer the bot presses buttons with: a finger of its own, so it never takes over
  // the mouse of a person watching a windowed run.
  static constexpr int kPointerId = 9000;

  bool finished() const { return phase_ == Phase::Done; }
  const AutoplayResult& result() const { return result_; }
  // The person (or seesaw rider) being chased this frame (empty when none).
  const Ref<GameObject>& target() const { return target_; }
  // The stick as the bot last set it (zero while it lets go).
  StickCommand stick() const { return stick_; }

  void Update() override;
  void OnDisable() override;

 private:
  enum class Phase { WaitLevel, Instruction, Playing, Deciding, Done };

  void WaitForLevel();
  void PressPlay(GameManager& gm);
  void Play(GameManager& gm);
  bool AnswerExtraTime(GameManager& gm);
  // While an ad is on screen: waits it out and closes it. False when there is none.
  bool WatchAd();
  void CheckOutcome(GameManager& gm);
  void Finish(AutoplayOutcome outcome, std::string reason);

  void PlayHuman(GameManager& gm);
  void ReleaseHumanControls();

  void Drive(GameManager& gm, CharacterControl& bull);
  GameObject* ChooseTarget(const CharacterControl& bull) const;
  Vec3 AimPoint(const CharacterControl& bull, GameObject& person) const;
  StickCommand SteerTo(const CharacterControl& bull, Vec3 aim);
  // `aim`, or, when something stands in the way there, a point in the nearest open direction.
  Vec3 ClearWay(const CharacterControl& bull, Vec3 aim);
  bool Stuck(const CharacterControl& bull, const StickCommand& command);
  bool LinedUpToHit(const CharacterControl& bull, GameObject& person) const;
  // The seesaw's human side: the plank controls held and let go through the bot's pointers.
  void PilotSeesaw(GameManager& gm);
  // An idle bot still answers the tutorial's pause (nothing else ends it) with one tap of the
  // control its hint points at; the tap alone lifts a rider by one degree, not out of reach.
  void TapTutorialHint(GameManager& gm);
  void HoldControl(int seesaw, GameObject* button);
  void SetStick(StickCommand command);
  void ReleaseStick();

  // Presses the named button under `root` over two frames (down, then up at its centre).
  // False when it is not there, not interactable, or something else is on top of it.
  bool Press(const Ref<GameObject>& root, const std::string& name);
  void FinishPress();

  Phase phase_ = Phase::WaitLevel;
  AutoplayResult result_;
  Ref<GameManager> level_;
  Ref<GameObject> target_;
  std::vector<Ref<GameObject>> heldControls_;  // per seesaw: the control a pointer holds
  double phaseStartedAt_ = -1;  // unscaled
  float playSeconds_ = 0;      // scaled, since play started
  bool decidedTimeKept_ = false;
  bool pressing_ = false;
  Vec2 pressAt_{0, 0};
  int extraTimeTries_ = 0;
  double lastAttackAt_ = -1e9;

  // Stuck detection and the back-off that follows it.
  Vec3 stuckFrom_{0};
  float stuckSeconds_ = 0;
  float backOffLeft_ = 0;
  float backOffTurn_ = 1;
  float avoidSide_ = 1;
  float turnSign_ = 1;
  bool turningAround_ = false;
  bool stickSet_ = false;
  HumanRunner runner_;
  bool sprintHeld_ = false;
  bool jumpHeld_ = false;
  StickCommand stick_;
};

}  // namespace hs
