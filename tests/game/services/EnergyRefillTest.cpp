/*
 * Checks the energy refill component: points kept between 0 and 10, a 600-second countdown for
 * each new point, and a catch-up at launch from the time saved at quit. Tests fill the settings
 * store, launch the component, advance simulated frames, and compare the live points with the
 * stored ones. Catch-up is measured against the real clock, while the countdown follows the
 * world's time and can be run through quickly. Quit hooks are called by hand, and what they store
 * is what the next launch reads.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/store/SettingsStore.h"
#include "game/services/EnergyRefill.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

long long Now() { return static_cast<long long>(std::time(nullptr)); }

class EnergyRefillTest : public ::testing::Test {
 protected:
  // The store is opened before any component exists, because a launch reads its points from the
  // global store.
  EnergyRefillTest() {
    SettingsStore::OpenGlobal(dir.path());
    world = std::make_unique<World>();
    world->frameTime = 0.25f;  // coarse frames: the countdown counts whole seconds anyway
  }
  // The world goes first, while the store its components use is still in place. The in-memory
  // store then takes over before the temporary folder, a member, is destroyed.
  ~EnergyRefillTest() override {
    world.reset();
    SettingsStore::SetGlobal(SettingsStore::InMemory());
  }
  SettingsStore& store() { return SettingsStore::Global(); }
  // Points are loaded and caught up during AddComponent: tests read them with no frame in between.
  // Stored values must therefore be set before this call.
  EnergyRefill& Launch() { return CreateGameObject("energy").AddComponent<EnergyRefill>(); }
  // A quit with `points` left, `secondsAgo` before now.
  void QuitEarlier(int points, long long secondsAgo) {
    // A negative `secondsAgo` puts the saved time in the future, as if the clock had been set back
    // since the quit.
    store().SetInt("EnergyPoints", points);
    store().SetString("LastSavedTime", EnergyRefill::FormatLocalTime(Now() - secondsAgo));
  }

  test::TempDir dir;
  std::unique_ptr<World> world;
};

TEST_F(EnergyRefillTest, FirstLaunchIsFullAndQuitStoresOnlyThePoints) {
  EnergyRefill& e = Launch();
  EXPECT_EQ(e.energyPoints, 10);
  world->RunFrames(2);
  EXPECT_FALSE(e.isCountingDown());
  Application::RunQuitHooks();
  EXPECT_EQ(store().GetInt("EnergyPoints", -1), 10);
  // At full there is nothing to refill, so no time is stored.
  EXPECT_FALSE(store().Has("LastSavedTime"));
}

TEST_F(EnergyRefillTest, CatchUpCreditsWholePeriodsSinceTheQuit) {
  struct Case {
    const char* what;
    int points;
    long long secondsAgo;
    int expected;
    bool countingDown;
  };
  // Credit is the elapsed time divided by 600, cut towards zero, then clamped. 25 minutes is 1500
  // s, so 2 points: 3 becomes 5. A day and ten minutes is 145 periods and fills up, where the time
  // of day alone would give one point. -700 s gives -1, so 5 becomes 4; -100000 s gives -166,
  // clamped to 0.
  const Case cases[] = {
      {"25 minutes", 3, 25 * 60, 5, true},
      {"two hours", 7, 2 * 3600, 10, false},
      {"a day and ten minutes", 2, 24 * 3600 + 600, 10, false},
      {"nine minutes", 4, 9 * 60, 4, true},
      {"clock set back 700 s", 5, -700, 4, true},
      {"clock set far back", 1, -100000, 0, true},
  };
  for (const Case& c : cases) {
    world.reset();
    world = std::make_unique<World>();
    // Without this the new component could be taken for a second copy, since the instance is
    // static and outlasts the world.
    EnergyRefill::instance.Reset();
    store().DeleteAll();
    QuitEarlier(c.points, c.secondsAgo);
    EnergyRefill& e = Launch();
    EXPECT_EQ(e.energyPoints, c.expected) << c.what;
    EXPECT_EQ(store().GetInt("EnergyPoints", -1), c.expected) << c.what;
    world->RunFrames(1);
    EXPECT_EQ(e.isCountingDown(), c.countingDown) << c.what;
    if (c.countingDown) {
      // The remainder is not carried over: after 25 minutes, 300 s are left over, yet the count
      // starts at the full 600.
      EXPECT_EQ(e.secondsForNextRefill, 600) << c.what;
    }
  }
}

TEST_F(EnergyRefillTest, UnreadableSavedTimeMeansNoCatchUpAndNothingWritten) {
  store().SetInt("EnergyPoints", 3);
  store().SetString("LastSavedTime", "yesterday-ish");
  EnergyRefill& e = Launch();
  EXPECT_EQ(e.energyPoints, 3);
  EXPECT_EQ(store().GetString("LastSavedTime"), "yesterday-ish");
}

TEST_F(EnergyRefillTest, StoredPointsOutsideTheRangeAreClampedWhereRead) {
  struct Case {
    int stored;
    int points;
  };
  // The largest int would overflow if a point were added before clamping.
  for (const Case c : {Case{2147483647, 10}, Case{11, 10}, Case{-4, 0}}) {
    world.reset();
    world = std::make_unique<World>();
    EnergyRefill::instance.Reset();
    store().DeleteAll();
    store().SetInt("EnergyPoints", c.stored);
    EnergyRefill& e = Launch();
    EXPECT_EQ(e.energyPoints, c.points) << c.stored;
    EXPECT_EQ(store().GetInt("EnergyPoints", -1), c.points) << c.stored;
    // Taking a point from 0 would leave the range, so the quit step is tried only with points to
    // spend.
    if (c.points == 0) continue;
    // What a level start does to the points, then the quit's save.
    e.energyPoints -= 1;
    Application::RunQuitHooks();
    EXPECT_EQ(store().GetInt("EnergyPoints", -1), c.points - 1) << c.stored;
  }
}

TEST_F(EnergyRefillTest, CountdownAddsAPointAndStopsAtFull) {
  EnergyRefill& e = Launch();
  e.energyPoints = 8;  // a level start takes a point without storing it
  world->RunFrames(1);
  ASSERT_TRUE(e.isCountingDown());
  world->RunSeconds(1.0f);
  EXPECT_EQ(e.secondsForNextRefill, 599) << "the display shows 10:00 for the first second";
  // With the 1.25 s already run this makes 600.75 s, past the end of the count, so no exact frame
  // matters.
  world->RunSeconds(599.5f);
  EXPECT_EQ(e.energyPoints, 9);
  EXPECT_EQ(store().GetInt("EnergyPoints", -1), 9);
  world->RunFrames(1);
  EXPECT_TRUE(e.isCountingDown()) << "still below full: a fresh countdown";
  EXPECT_EQ(e.secondsForNextRefill, 600);
  world->RunSeconds(600.5f);
  EXPECT_EQ(e.energyPoints, 10);
  EXPECT_EQ(store().GetInt("EnergyPoints", -1), 10);
  world->RunFrames(2);
  EXPECT_FALSE(e.isCountingDown());
}

TEST_F(EnergyRefillTest, PausedGameHoldsTheCountdown) {
  EnergyRefill& e = Launch();
  e.energyPoints = 9;
  world->RunSeconds(10.0f);
  const int left = e.secondsForNextRefill;
  Time::SetTimeScale(0);
  world->RunSeconds(30.0f);
  EXPECT_EQ(e.secondsForNextRefill, left);
}

TEST_F(EnergyRefillTest, AddingPointsClampsAndAbandonsTheCount) {
  EnergyRefill& e = Launch();
  e.energyPoints = 9;
  world->RunSeconds(400.0f);
  // 600 - 400 leaves 200; the tolerance covers the frame in which the count starts.
  EXPECT_NEAR(e.secondsForNextRefill, 200, 1);
  e.AddEnergyPoint(1);
  EXPECT_EQ(e.energyPoints, 10);
  EXPECT_FALSE(e.isCountingDown());
  e.energyPoints = 9;
  world->RunFrames(1);
  EXPECT_EQ(e.secondsForNextRefill, 600) << "a new countdown starts from the top";
  e.energyPoints = 8;
  // 8 + 4 would be 12 and is cut to 10. Below, 10 - 15 would be -5 and is raised to 0.
  e.AddEnergyPoint(4);
  EXPECT_EQ(e.energyPoints, 10);
  EXPECT_FALSE(e.isCountingDown());
  e.AddEnergyPoint(-15);
  EXPECT_EQ(e.energyPoints, 0);
}

TEST_F(EnergyRefillTest, QuitBelowFullStoresTheMomentForTheNextLaunch) {
  EnergyRefill& e = Launch();
  e.energyPoints = 6;
  Application::RunQuitHooks();
  EXPECT_EQ(store().GetInt("EnergyPoints", -1), 6);
  long long saved = 0;
  ASSERT_TRUE(EnergyRefill::ParseLocalTime(store().GetString("LastSavedTime"), saved));
  // Two seconds of slack cover the time between the hook and this check, and the cut to whole
  // seconds.
  EXPECT_LE(std::llabs(saved - Now()), 2);
}

TEST_F(EnergyRefillTest, SecondCopyLeavesTheFirstAlone) {
  EnergyRefill& first = Launch();
  first.energyPoints = 7;
  EnergyRefill& second = Launch();
  // The extra copy is gone after this frame, so `second` must not be used from here on.
  world->RunFrames(1);
  EXPECT_EQ(EnergyRefill::instance.Get(), &first);
  EXPECT_EQ(first.energyPoints, 7);
  EXPECT_EQ(FindObjectsOfType<EnergyRefill>().size(), 1u);
  (void)second;
}

TEST(EnergyTimeText, RoundTripsToTheSecondAndRejectsJunk) {
  const long long t = 1798000000;  // a fixed moment
  long long back = 0;
  ASSERT_TRUE(EnergyRefill::ParseLocalTime(EnergyRefill::FormatLocalTime(t), back));
  EXPECT_EQ(back, t);
  // In turn: empty, month 13, a space for the T, no seconds, a trailing zone letter, and plain
  // text. The format has to match in full.
  for (const char* junk : {"", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "2026-01-01T00:00",
                           "2026-01-01T00:00:00Z", "abc"}) {
    EXPECT_FALSE(EnergyRefill::ParseLocalTime(junk, back)) << junk;
  }
}

}  // namespace
}  // namespace hs
