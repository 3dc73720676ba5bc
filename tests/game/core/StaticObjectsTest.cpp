/*
 * Guards shared constants whose exact value matters, and shows how the shared waits follow the
 * time scale. Texts and enum numbers are compared one by one, so a rename or a reordering fails
 * here. For the waits, a component runs four endless routines that each raise one counter whenever
 * their wait ends, while the test runs the world and changes the time scale in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Enums.h"
#include "game/core/StaticObjects.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Blanks count: nextRefillText ends in two and colonText has one on either side, as other text is
// joined to them.
TEST(StaticObjects, TagsParametersAndTextsReadExactly) {
  const std::pair<std::string, std::string> members[] = {
      {StaticObjects::Player, "Player"},
      {StaticObjects::Gift, "Gift"},
      {StaticObjects::Human, "Human"},
      {StaticObjects::Head, "Head"},
      {StaticObjects::Exploder, "Exploder"},
      {StaticObjects::Seesaw, "Seesaw"},
      {StaticObjects::AIBull, "AIBull"},
      {StaticObjects::Checkpoint, "Checkpoint"},
      {StaticObjects::PathTrigger, "PathTrigger"},
      {StaticObjects::FailPoint, "FailPoint"},
      {StaticObjects::isIdle, "isIdle"},
      {StaticObjects::attack, "attack"},
      {StaticObjects::walk, "walk"},
      {StaticObjects::nextRefillText, "Next Refill In  "},
      {StaticObjects::colonText, " : "},
      {StaticObjects::percentage, " %"},
  };
  for (const auto& [actual, expected] : members) EXPECT_EQ(actual, expected);
}

// The numbers also go into analytics events, for example player_mode 1 for Bull, so inserting an
// enumerator in the middle would change what those events mean.
TEST(SharedEnums, IntegerValuesAreFixed) {
  EXPECT_EQ(ToInt(CharacterType::Player), 0);
  EXPECT_EQ(ToInt(CharacterType::Bull), 1);
  EXPECT_EQ(ToInt(Environment::Stadium), 0);
  EXPECT_EQ(ToInt(Environment::Street), 1);
  EXPECT_EQ(ToInt(Environment::Seesaw), 2);
  EXPECT_EQ(ToInt(Gender::Male), 0);
  EXPECT_EQ(ToInt(Gender::Female), 1);
}

// Counts how many times each shared wait comes round.
struct WaitCounter : Component {
  int seconds = 0, halves = 0, hundredths = 0, steps = 0;
  // The coroutine keeps references, not copies, so the wait and the counter must outlive it. The
  // waits are shared constants and the counters belong to the component that starts the routine.
  template <class Wait>
  Routine Count(const Wait& wait, int& counter) {
    for (;;) {
      co_await wait;
      ++counter;
    }
  }
  void Start() override {
    StartRoutine(Count(StaticObjects::waitOneSecond, seconds));
    StartRoutine(Count(StaticObjects::waitHalfSecond, halves));
    StartRoutine(Count(StaticObjects::wait_01Seconds, hundredths));
    StartRoutine(Count(StaticObjects::waitPhysicsStep, steps));
  }
};

class SharedWaits : public test::WorldTest {};

TEST_F(SharedWaits, FollowScaledTimeStretchingAtHalfSpeedAndStoppingAtZero) {
  auto& counter = CreateGameObject("counter").AddComponent<WaitCounter>();
  // One frame first, so that the routines are started before time is measured.
  world.RunFrames(1);
  world.RunSeconds(2.0f);
  EXPECT_EQ(counter.seconds, 2);
  EXPECT_EQ(counter.halves, 4);
  EXPECT_NEAR(counter.hundredths, 120, 2) << "at most one hundredth-wait ends per frame at 60 Hz";
  // 100 steps in 2 s means a physics step of 0.02 s. The margin allows for where in a step the run
  // begins and ends.
  EXPECT_NEAR(counter.steps, 100, 2);

  Time::SetTimeScale(0.5f);
  world.RunSeconds(2.0f);
  EXPECT_EQ(counter.seconds, 3) << "one scaled second takes two real ones at half speed";

  Time::SetTimeScale(0.0f);
  // Compared with themselves, since the exact counts at this point depend on how frames and waits
  // lined up.
  const int halves = counter.halves, steps = counter.steps;
  world.RunSeconds(5.0f);
  EXPECT_EQ(counter.seconds, 3);
  EXPECT_EQ(counter.halves, halves);
  EXPECT_EQ(counter.steps, steps) << "no physics step runs while the time scale is 0";
}

}  // namespace
}  // namespace hs
