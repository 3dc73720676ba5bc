// The level's phase machine: every event from every phase, against the written table.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/play/LevelSession.h"

namespace hs::test {
namespace {

using P = LevelPhase;
using E = LevelEvent;

// Listed by hand: a phase or event added to the enums goes untested until it is added here too.
// The 8 phases and 10 events give 80 combinations, of which the table below allows 23.
constexpr P kPhases[] = {P::Instruction,    P::IntroFly,    P::Playing,  P::Paused,
                         P::ExtraTimeOffer, P::Celebrating, P::Complete, P::Failed};
constexpr E kEvents[] = {
    E::IntroFlyStarted, E::IntroFlyEnded, E::PlayStarted,      E::CelebrationStarted, E::Paused,
    E::Resumed,         E::TimeRanOut,    E::ExtraTimeGranted, E::Completed,          E::Failed};

// One allowed move. The target may equal the start, as when IntroFlyEnded arrives in Instruction:
// the event is accepted and the phase stays. Complete and Failed never appear as a start, so both
// must refuse every event.
struct Row {
  P from;
  E event;
  P to;
};

// Every allowed move; whatever is not here is refused.
const Row kAllowed[] = {
    {P::Instruction, E::IntroFlyStarted, P::IntroFly},
    {P::Instruction, E::IntroFlyEnded, P::Instruction},
    {P::Instruction, E::PlayStarted, P::Playing},
    {P::Instruction, E::Completed, P::Complete},
    {P::Instruction, E::Failed, P::Failed},
    {P::IntroFly, E::IntroFlyEnded, P::Instruction},
    {P::IntroFly, E::PlayStarted, P::Playing},
    {P::IntroFly, E::Completed, P::Complete},
    {P::IntroFly, E::Failed, P::Failed},
    {P::Playing, E::CelebrationStarted, P::Celebrating},
    {P::Playing, E::Paused, P::Paused},
    {P::Playing, E::TimeRanOut, P::ExtraTimeOffer},
    {P::Playing, E::Completed, P::Complete},
    {P::Playing, E::Failed, P::Failed},
    {P::Paused, E::Resumed, P::Playing},  // paused from Playing, see the path below
    {P::Paused, E::Completed, P::Complete},
    {P::Paused, E::Failed, P::Failed},
    {P::ExtraTimeOffer, E::ExtraTimeGranted, P::Playing},
    {P::ExtraTimeOffer, E::Failed, P::Failed},
    {P::Celebrating, E::CelebrationStarted, P::Celebrating},
    {P::Celebrating, E::Paused, P::Paused},
    {P::Celebrating, E::Completed, P::Complete},
    {P::Celebrating, E::Failed, P::Failed},
};

// A session brought to `phase` the way a level gets there.
LevelSession SessionIn(P phase) {
  // Paths use only moves from the table. Paused is reached from Playing here, which is why the
  // table's Resumed row expects Playing; resuming into a celebration is checked by the path tests
  // below.
  static const std::map<P, std::vector<E>> kPaths = {
      {P::Instruction, {}},
      {P::IntroFly, {E::IntroFlyStarted}},
      {P::Playing, {E::PlayStarted}},
      {P::Paused, {E::PlayStarted, E::Paused}},
      {P::ExtraTimeOffer, {E::PlayStarted, E::TimeRanOut}},
      {P::Celebrating, {E::PlayStarted, E::CelebrationStarted}},
      {P::Complete, {E::Completed}},
      {P::Failed, {E::Failed}},
  };
  LevelSession session;
  // at() throws for a phase that has no path, so a new phase in kPhases needs an entry above. Each
  // step must be accepted, or the session would be in the wrong phase for the real check.
  for (E e : kPaths.at(phase)) {
    EXPECT_TRUE(session.Apply(e)) << EventName(e);
  }
  // For Instruction the path is empty, so this also checks the phase a new session starts in.
  EXPECT_EQ(session.phase(), phase);
  return session;
}

// An empty result means the move must be refused, which differs from a move that is accepted and
// keeps the phase: Playing with Resumed gives nullopt, Celebrating with CelebrationStarted gives
// Celebrating.
std::optional<P> Expected(P from, E event) {
  for (const Row& row : kAllowed) {
    if (row.from == from && row.event == event) return row.to;
  }
  return std::nullopt;
}

TEST(LevelSessionTest, EveryEventFromEveryPhaseFollowsTheTable) {
  for (P from : kPhases) {
    for (E event : kEvents) {
      // All combinations share one test body, so the trace is what tells which phase and event a
      // failure belongs to.
      SCOPED_TRACE(std::string(PhaseName(from)) + " + " + std::string(EventName(event)));
      // A fresh session for each combination keeps an accepted event from changing the start of
      // the next one.
      LevelSession session = SessionIn(from);
      const std::optional<P> expected = Expected(from, event);
      // Created after SessionIn, so that the log checks below concern the one event under test and
      // not the steps leading up to it.
      LogCapture log;
      EXPECT_EQ(session.Apply(event), expected.has_value());
      // A refused event must leave the phase untouched, hence the fallback to the starting phase.
      EXPECT_EQ(session.phase(), expected.value_or(from));
      if (!expected) {
        const std::string line =
            "'" + std::string(EventName(event)) + "' refused while " + std::string(PhaseName(from));
        EXPECT_TRUE(log.Contains(line)) << line;
      } else {
        // An accepted event must log nothing, even when it keeps the phase.
        EXPECT_TRUE(log.Lines().empty());
      }
    }
  }
}

// A sequence of events and the state expected after the last one. Unlike the table, it can show
// behaviour that depends on how a phase was reached.
struct PathCase {
  const char* name;
  std::vector<E> path;
  P phase;
  bool over;
  bool extraTimeUsed;
};

class LevelSessionPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(LevelSessionPathTest, EndsInItsPhase) {
  LevelSession session;
  // Results are ignored because some paths contain refused events on purpose. In
  // AFailDuringTheCelebrationEndsTheLevel, TimeRanOut is refused while celebrating, Failed ends
  // the level, and the late Completed changes nothing.
  for (E e : GetParam().path) session.Apply(e);
  EXPECT_EQ(session.phase(), GetParam().phase);
  EXPECT_EQ(session.over(), GetParam().over);
  EXPECT_EQ(session.extraTimeUsed(), GetParam().extraTimeUsed);
}

// Two cases go beyond the table. Resumed returns to Celebrating when the pause began there, and
// ExtraTimeGranted works once: the second offer still opens, but granting it is refused and the
// session stays in ExtraTimeOffer.
INSTANTIATE_TEST_SUITE_P(
    Paths, LevelSessionPathTest,
    ::testing::Values(PathCase{"ResumeReturnsToTheCelebration",
                               {E::PlayStarted, E::CelebrationStarted, E::Paused, E::Resumed},
                               P::Celebrating,
                               false,
                               false},
                      PathCase{"TheSecondOfferCannotBeGranted",
                               {E::PlayStarted, E::TimeRanOut, E::ExtraTimeGranted, E::TimeRanOut,
                                E::ExtraTimeGranted},
                               P::ExtraTimeOffer,
                               false,
                               true},
                      PathCase{"AFailDuringTheCelebrationEndsTheLevel",
                               {E::PlayStarted, E::CelebrationStarted, E::TimeRanOut, E::Failed,
                                E::Completed},
                               P::Failed,
                               true,
                               false},
                      PathCase{"AGrantedOfferPlaysOnToTheCompletion",
                               {E::PlayStarted, E::TimeRanOut, E::ExtraTimeGranted,
                                E::CelebrationStarted, E::Completed},
                               P::Complete,
                               true,
                               true},
                      PathCase{"AWonLevelCannotRunOutOfTime",
                               {E::PlayStarted, E::CelebrationStarted, E::TimeRanOut},
                               P::Celebrating,
                               false,
                               false},
                      PathCase{"TheFlyEndsIntoTheInstruction",
                               {E::IntroFlyStarted, E::IntroFlyEnded, E::PlayStarted},
                               P::Playing,
                               false,
                               false},
                      PathCase{"PlayCannotStartTwice",
                               {E::PlayStarted, E::Paused, E::PlayStarted},
                               P::Paused,
                               false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hs::test
