#pragma once
// The state of one level between its creation and its end, as the hub keeps it: the phase the
// level is in and the few facts that outlive a phase.
//
// Phases and the events that move between them (anything else is refused with a log line and
// changes nothing, so a late or doubled call cannot reopen a decided level):
//
//   from                      event               to
//   Instruction               IntroFlyStarted     IntroFly (stadium, human side)
//   Instruction, IntroFly     IntroFlyEnded       Instruction (no fly to wait for, or it ended)
//   Instruction, IntroFly     PlayStarted         Playing
//   Playing, Celebrating      CelebrationStarted  Celebrating (a knock-down past the target)
//   Playing, Celebrating      Paused              Paused
//   Paused                    Resumed             the phase that was paused
//   Playing                   TimeRanOut          ExtraTimeOffer
//   ExtraTimeOffer            ExtraTimeGranted    Playing (once per level)
//   all but the offer         Completed           Complete
//   all                       Failed              Failed
//
// Complete and Failed are final: the scene is left from there.
#include <optional>
#include <string_view>

namespace hs {

// Why a level failed; it chooses the line on the fail screen.
enum class FailReason {
  LevelFailed,  // caught, hit, or a civilian reached the finish
  TimesUp,      // the time ran out with the extra time used, or the offer declined
};

std::string_view FailReasonText(FailReason reason);

// The rewarded video the player started last in this level; a reward reported later pays
// that kind. Nothing is owed before the first video of the level.
enum class PendingReward {
  None,
  DoubleReward,
  Energy,
  ExtraTime,
};

enum class LevelPhase {
  Instruction,  // the mission is typed; the play button waits
  IntroFly,     // the camera flies over the level before the typing
  Playing,
  Paused,          // the pause panel is open, time stands still
  ExtraTimeOffer,  // the time ran out; time stands still until the player answers
  Celebrating,     // the outcome is won; a celebration runs before MissionComplete
  Complete,
  Failed,
};

enum class LevelEvent {
  IntroFlyStarted,
  IntroFlyEnded,
  PlayStarted,
  CelebrationStarted,
  Paused,
  Resumed,
  TimeRanOut,
  ExtraTimeGranted,
  Completed,
  Failed,
};

std::string_view PhaseName(LevelPhase phase);
std::string_view EventName(LevelEvent event);

class LevelSession {
 public:
  LevelPhase phase() const { return phase_; }
  // Complete or Failed: the level's outcome is final.
  bool over() const { return phase_ == LevelPhase::Complete || phase_ == LevelPhase::Failed; }
  // The one extra-time grant of the level was used.
  bool extraTimeUsed() const { return extraTimeUsed_; }

  // Where `event` leads from the current phase; empty when it is refused there.
  std::optional<LevelPhase> Next(LevelEvent event) const;
  // The only place the phase changes. False (with a log line) when the event is refused.
  bool Apply(LevelEvent event);

 private:
  LevelPhase phase_ = LevelPhase::Instruction;
  LevelPhase pausedFrom_ = LevelPhase::Playing;
  bool extraTimeUsed_ = false;
};

}  // namespace hs
