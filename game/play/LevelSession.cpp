/*
 * Decides which phase a level may move to and turns phases and events into text for the log. Next
 * is a pure lookup from the current phase and an event; Apply calls it, logs a refusal, or records
 * what the move must remember and then changes the phase. Callers therefore have to check Apply's
 * result before acting on the event.
 */
#include "game/play/LevelSession.h"

#include "engine/core/Log.h"

namespace hs {

std::string_view FailReasonText(FailReason reason) {
  return reason == FailReason::TimesUp ? "Time's Up" : "Level Failed";
}

std::string_view PhaseName(LevelPhase phase) {
  switch (phase) {
    case LevelPhase::Instruction:
      return "instruction";
    case LevelPhase::IntroFly:
      return "intro fly";
    case LevelPhase::Playing:
      return "playing";
    case LevelPhase::Paused:
      return "paused";
    case LevelPhase::ExtraTimeOffer:
      return "extra-time offer";
    case LevelPhase::Celebrating:
      return "celebrating";
    case LevelPhase::Complete:
      return "complete";
    case LevelPhase::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "unknown";
}

std::string_view EventName(LevelEvent event) {
  switch (event) {
    case LevelEvent::IntroFlyStarted:
      return "intro fly started";
    case LevelEvent::IntroFlyEnded:
      return "intro fly ended";
    case LevelEvent::PlayStarted:
      return "play started";
    case LevelEvent::CelebrationStarted:
      return "celebration started";
    case LevelEvent::Paused:
      return "paused";
    case LevelEvent::Resumed:
      return "resumed";
    case LevelEvent::TimeRanOut:
      return "time ran out";
    case LevelEvent::ExtraTimeGranted:
      return "extra time granted";
    case LevelEvent::Completed:
      return "completed";
    case LevelEvent::Failed:
      return "failed";
  }
  return "unknown";
}

std::optional<LevelPhase> LevelSession::Next(LevelEvent event) const {
  using P = LevelPhase;
  using E = LevelEvent;
  const P from = phase_;
  // Tested before the switch because Completed and Failed below accept nearly any phase; without
  // it a failed level could still become complete.
  if (over()) return std::nullopt;
  switch (event) {
    case E::IntroFlyStarted:
      if (from == P::Instruction) return P::IntroFly;
      break;
    case E::IntroFlyEnded:
      // Accepted in Instruction too, where it changes nothing but still makes Apply return true.
      if (from == P::IntroFly || from == P::Instruction) return P::Instruction;
      break;
    case E::PlayStarted:
      if (from == P::Instruction || from == P::IntroFly) return P::Playing;
      break;
    case E::CelebrationStarted:
      if (from == P::Playing || from == P::Celebrating) return P::Celebrating;
      break;
    case E::Paused:
      if (from == P::Playing || from == P::Celebrating) return P::Paused;
      break;
    case E::Resumed:
      // The answer depends on history: a level paused while Celebrating resumes to Celebrating,
      // not Playing.
      if (from == P::Paused) return pausedFrom_;
      break;
    case E::TimeRanOut:
      // A celebration follows a win, and a won level cannot run out of time.
      if (from == P::Playing) return P::ExtraTimeOffer;
      break;
    case E::ExtraTimeGranted:
      // One grant per level: the offer is not made twice, and a second grant is refused.
      if (from == P::ExtraTimeOffer && !extraTimeUsed_) return P::Playing;
      break;
    case E::Completed:
      // While the offer is up the level waits for the player's answer.
      if (from != P::ExtraTimeOffer) return P::Complete;
      break;
    case E::Failed:
      return P::Failed;
  }
  return std::nullopt;
}

bool LevelSession::Apply(LevelEvent event) {
  const std::optional<LevelPhase> next = Next(event);
  if (!next) {
    Log::Info("LevelSession: '{}' refused while {}", EventName(event), PhaseName(phase_));
    return false;
  }
  // Must run before phase_ is overwritten. A second Paused is refused by Next, so pausedFrom_ can
  // never hold Paused itself.
  if (event == LevelEvent::Paused) pausedFrom_ = phase_;
  // Set only on an accepted grant and never cleared, so the next ExtraTimeGranted is refused even
  // with the offer up again.
  if (event == LevelEvent::ExtraTimeGranted) extraTimeUsed_ = true;
  phase_ = *next;
  return true;
}

}  // namespace hs
