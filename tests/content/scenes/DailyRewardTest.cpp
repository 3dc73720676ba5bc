// The daily reward calendar and the fortune wheel in the real home scene: which day may be
// claimed after which pause, what each day pays, the countdown, the double's button, the prize
// models, and a wheel that pays the segment it stops on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toast.h"
#include "game/services/DailyRewardStuff.h"
#include "game/services/DailyRewards.h"
#include "game/services/DailyRewardsInterface.h"
#include "game/services/FortuneWheel.h"
#include "tests/content/scenes/HomeTestSupport.h"

namespace hs::test {
namespace {

// 2026-12-24 12:00 UTC.
constexpr double kNow = 1798113600;
constexpr double kHour = 3600;

// Drives the real home scene with a clock that stands at kNow. A test first writes the last claim
// into the store, then opens the home page, and afterwards moves time by changing the calendar's
// own `now`.
class DailyRewardTest : public HomeTest {
 protected:
  DailyRewardTest() {
    DailyRewards::clockOverride = kNow;
    store().SetString(DailyRewards::kLastRewardTime, "");
    store().SetInt(DailyRewards::kLastReward, 0);
    store().SetInt("PrivacyPolicy", 1);
  }
  // The override is static and would outlive the test, so it is cleared for whatever runs next.
  ~DailyRewardTest() override { DailyRewards::clockOverride.reset(); }

  // Stores a last claim as if it had been made hoursAgo before kNow. Negative hours place it in
  // the future. Call it before OpenHome, so the page starts with these values.
  void ClaimedBefore(int day, double hoursAgo) {
    store().SetInt(DailyRewards::kLastReward, day);
    store().SetString(DailyRewards::kLastRewardTime,
                      DailyRewards::FormatRoundTrip(static_cast<int64_t>(kNow - hoursAgo * kHour)));
  }
  // Boot hands over to the home page, whose calendar starts on the frame after.
  void OpenHome() {
    Boot();
    world.RunFrames(1);
  }
  // The home page's daily reward button.
  void OpenPanel() {
    // The panel is already open when a prize waits, and then a frame is enough; the button is
    // pressed only when it is not showing.
    if (panel()) {
      world.RunFrames(1);
    } else {
      Press("DailyRewardButton");
    }
  }
  // Looked up afresh on each call, because a test may open the home page several times. A
  // reference kept across OpenHome could belong to an earlier page.
  static DailyRewards& calendar() { return *FindObjectOfType<DailyRewards>(true); }
  static GameObject* panel() { return FindGameObject("DailyRewardPanel"); }
  // A missing label gives a marker text, so a failed comparison prints something readable and no
  // null pointer is followed.
  static std::string Label(const char* name) {
    GameObject* o = FindGameObject(name);
    return o ? o->GetComponent<Text>()->text : "<hidden>";
  }
};

TEST_F(DailyRewardTest, TheDayThatMayBeClaimedFollowsThePauseSinceTheLastClaim) {
  struct Case {
    const char* name;
    int lastDay;
    double hoursAgo;  // NaN: never claimed
    int available;
  };
  constexpr double kNever = std::numeric_limits<double>::quiet_NaN();
  // After 10 hours nothing is due, after 30 or 47 the next day is, and from 48 hours on the run is
  // lost. Day 7 is followed by day 1. A stamp 30 hours in the future must not lock the player out:
  // day 2 still leads to day 3.
  const Case cases[] = {
      {"never claimed", 0, kNever, 1},
      {"day 3, 30 hours ago", 3, 30, 4},
      {"day 3, 10 hours ago", 3, 10, 0},
      {"day 6, 47 hours ago", 6, 47, 7},
      {"day 5, 48 hours ago: the run starts again", 5, 48, 1},
      {"day 5, 50 hours ago", 5, 50, 1},
      {"day 7, 30 hours ago", 7, 30, 1},
      {"a clock set back by a day", 2, -30, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NaN is unequal even to itself, so the mark for "never claimed" has to be tested with isnan.
    if (std::isnan(c.hoursAgo)) {
      store().SetString(DailyRewards::kLastRewardTime, "");
    } else {
      ClaimedBefore(c.lastDay, c.hoursAgo);
    }
    OpenHome();
    EXPECT_EQ(calendar().availableReward, c.available);
    EXPECT_EQ(panel() != nullptr, c.available > 0) << "the panel opens when a prize waits";
  }
}

TEST_F(DailyRewardTest, AnUnreadableLastClaimTimeCountsAsNeverClaimed) {
  store().SetInt(DailyRewards::kLastReward, 4);
  // The stored day 4 must not survive an unreadable time, or the calendar would offer day 5.
  store().SetString(DailyRewards::kLastRewardTime, "yesterday around noon");
  OpenHome();
  EXPECT_EQ(calendar().availableReward, 1);
  EXPECT_EQ(calendar().lastReward, 0);
  EXPECT_NE(panel(), nullptr);
}

TEST_F(DailyRewardTest, TheCountdownShowsTheWaitUntilTheNextClaim) {
  // Ten hours into a wait of 24 leaves 14, and the few frames already run bring it just under, to
  // 13:59:5x.
  ClaimedBefore(3, 10);
  OpenHome();
  OpenPanel();
  // The wait counted down by the frames since the page opened.
  EXPECT_EQ(Label("TimeDueText").rfind("Next Daily Reward in 13:59:5", 0), 0u) << Label("TimeDueText");
  EXPECT_EQ(FindGameObject("ClaimButton"), nullptr);
  world.RunSeconds(61);
  EXPECT_EQ(Label("TimeDueText").rfind("Next Daily Reward in 13:58:5", 0), 0u) << Label("TimeDueText");
  // The wait runs out: the next day opens without leaving the page.
  calendar().now += 14 * kHour;
  // Frames have to run for the page to notice the changed clock.
  world.RunFrames(2);
  EXPECT_EQ(Label("TimeDueText"), DailyRewardsInterface::kReadyText);
  EXPECT_NE(FindGameObject("ClaimButton"), nullptr);
  EXPECT_EQ(calendar().availableReward, 4);
}

TEST_F(DailyRewardTest, SevenConsecutiveDaysPayTheirPrizesThenDayOneAgainAndAfterAGap) {
  OpenHome();
  struct Day {
    int coins, cash;
    bool bull4, bull8, doubleOffered;
  };
  // Coins, cash and bulls are balances after the claim, not the prize of the day: day 4 adds 20000
  // coins to 5000, day 5 adds 30000 more. Days 2 and 7 pay a bull and offer no double.
  const Day days[] = {{5000, 0, false, false, true},      {5000, 0, true, false, false},
                      {5000, 10000, true, false, true},   {25000, 10000, true, false, true},
                      {55000, 10000, true, false, true},  {55000, 50000, true, false, true},
                      {55000, 50000, true, true, false}};
  for (int i = 0; i < 9; ++i) {
    // Nine claims go once round the week and two days into the next: i = 7 gives day 1, i = 8
    // gives day 2.
    const int day = i % 7 + 1;
    SCOPED_TRACE("claim " + std::to_string(i + 1) + ", day " + std::to_string(day));
    OpenPanel();
    ASSERT_EQ(calendar().availableReward, day);
    Click(panel(), "Rim/Card/ClaimButton");
    world.RunFrames(1);
    EXPECT_EQ(store().GetInt(DailyRewards::kLastReward), day);
    EXPECT_EQ(calendar().availableReward, 0) << "one claim a day";
    EXPECT_EQ(FindGameObject("DailyDoubleButton") != nullptr, days[day - 1].doubleOffered)
        << "the double is offered exactly on the days that pay one";
    // The balances in the table hold for the first round only; the coins of the second round are
    // checked after the loop.
    if (i < 7) {
      EXPECT_EQ(db().GetCoins(), days[day - 1].coins);
      EXPECT_EQ(db().GetCash(), days[day - 1].cash);
      EXPECT_EQ(db().GetBull(4), days[day - 1].bull4 ? 1 : 0);
      EXPECT_EQ(db().GetBull(8), days[day - 1].bull8 ? 1 : 0);
    }
    // The claim is stored as it happens: a new run of the page sees it.
    EXPECT_TRUE(DailyRewards::ParseRoundTrip(store().GetString(DailyRewards::kLastRewardTime)));
    // The pop-up's OK comes after two seconds.
    world.RunSeconds(2.1f);
    Click(panel(), "DailyRewardPopup/Rim/Card/DailyPopupCloseButton");
    // 25 hours is past the daily wait and well short of the 48 that would break the run.
    calendar().now += 25 * kHour;
    calendar().CheckRewards();
  }
  EXPECT_EQ(db().GetCoins(), 55000 + 5000) << "after day 7 the run starts again at day 1";

  // Day 2 was claimed last; two days later the run starts again.
  calendar().now += 49 * kHour;
  // The loop's last pass already added 25 hours, so the claim is now 74 hours old.
  calendar().CheckRewards();
  EXPECT_EQ(calendar().availableReward, 1);
}

TEST_F(DailyRewardTest, TheRoundTripTimeReadsBackWhatItWrote) {
  // The odd 37 seconds make sure that seconds survive the trip, which a round noon would not show.
  const int64_t t = static_cast<int64_t>(kNow) + 37;
  EXPECT_EQ(DailyRewards::ParseRoundTrip(DailyRewards::FormatRoundTrip(t)), t);
  // Noon at two hours ahead of UTC is 10:00 UTC, hence two hours less than kNow. The form with Z
  // is already UTC.
  EXPECT_EQ(DailyRewards::ParseRoundTrip("2026-12-24T12:00:00.0000000+02:00"), kNow - 2 * kHour);
  EXPECT_EQ(DailyRewards::ParseRoundTrip("2026-12-24T12:00:00Z"), kNow);
  // Each text is broken in one way: empty, no time, month 13, a cut-off offset, a point without
  // digits, trailing text. All must give nullopt and not a partly read time.
  for (const char* bad : {"", "2026-12-24", "2026-13-24T12:00:00Z", "2026-12-24T12:00:00+2",
                          "2026-12-24T12:00:00.+02:00", "2026-12-24T12:00:00Zjunk"}) {
    EXPECT_EQ(DailyRewards::ParseRoundTrip(bad), std::nullopt) << bad;
  }
}

TEST_F(DailyRewardTest, ThePrizeModelsStandAtTheirPointsAndTurn) {
  OpenHome();
  DailyRewardStuff& stuff = *panel()->GetComponent<DailyRewardStuff>();
  const Camera& cam = *stuff.cam;
  const Vec2 points[] = {{0.385f, 0.705f}, {0.385f, 0.305f}, {0.865f, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    // Projects each model's world position through the panel's own camera. The vertical coordinate
    // is turned over before comparing, so a point listed at 0.705 means a v.y of 0.295.
    const Vec3 v = cam.WorldToViewportPoint(stuff.objects[static_cast<size_t>(i)]->transform().position());
    EXPECT_NEAR(v.x, points[i].x, 0.01f) << "model " << i;
    EXPECT_NEAR(1 - v.y, points[i].y, 0.01f) << "model " << i << " (counted from the bottom)";
  }
  const float before = stuff.objects[0]->transform().localEulerAngles().y;
  world.RunFrames(1);
  const float after = stuff.objects[0]->transform().localEulerAngles().y;
  // 25 degrees a second is about 0.417 in a frame of 1/60 second. Adding 360 before fmod covers
  // the wrap: from 359.8 to 0.217 still counts as 0.417.
  EXPECT_NEAR(std::fmod(after - before + 360.0f, 360.0f), 25.0f / 60, 0.01f);
}

TEST_F(DailyRewardTest, TheWheelPaysTheSegmentUnderItsPointerOncePerDay) {
  ClaimedBefore(1, 1);  // no daily prize waiting over the page
  OpenHome();
  OpenPanel();
  Press("FortuneWheelButton");
  ASSERT_NE(FindObjectOfType<FortuneWheel>(), nullptr) << "the wheel opened";
  FortuneWheel& wheel = *FindObjectOfType<FortuneWheel>();
  const Rect pointer = FindGameObject("WheelPointer")->GetComponent<RectTransform>()->ScreenRect();
  // The middle of the pointer's edge at y + height, used below as the point the winning segment
  // must be nearest to.
  const Vec2 tip{pointer.x + pointer.width / 2, pointer.y + pointer.height};

  struct Case {
    float dec;
    int steps;
  };
  // The step counts follow 25 / dec: 0.1 gives 250, 0.05 gives 500, and 0.0731 gives about 342,
  // within the tolerance of 1. Different values stop the wheel after different turns.
  for (const Case& c : {Case{0.1f, 250}, Case{0.05f, 500}, Case{0.0731f, 343}}) {
    SCOPED_TRACE(c.dec);
    // Emptying the stored time gives back the free spin; otherwise the second case could not
    // start.
    store().SetString(FortuneWheel::kLastSpinTime, "");  // a new day
    world.RunFrames(1);
    wheel.fixedDec = c.dec;
    const int coins = db().GetCoins(), cash = db().GetCash(), energyBefore = energy().energyPoints;
    // Starting from 5 makes both outcomes visible: a prize of 3 would give 8, while one of 7 would
    // be capped at 10.
    energy().energyPoints = 5;
    Click(wheel.gameObject(), "Rim/Card/SpinButton");
    world.RunFrames(1);
    ASSERT_TRUE(wheel.isSpinning());
    wheel.Spin();  // a second press while it turns changes nothing
    ASSERT_TRUE(world.RunUntil([&] { return !wheel.isSpinning(); }, 20));
    EXPECT_NEAR(wheel.lastSteps(), c.steps, 1);

    // What the player sees: the segment label nearest the pointer's tip.
    int nearest = -1;
    float best = 1e9f;
    // Finds the winner from the labels' places on screen, independently of the wheel's own
    // arithmetic, so a wheel that pays a segment other than the one shown is caught.
    for (size_t i = 0; i < wheel.prizes.size(); ++i) {
      const Rect r = FindGameObject("Segment" + std::to_string(i))->GetComponent<RectTransform>()->ScreenRect();
      const float d = glm::distance(Vec2(r.x + r.width / 2, r.y + r.height / 2), tip);
      if (d < best) best = d, nearest = static_cast<int>(i);
    }
    ASSERT_EQ(wheel.lastPaidSegment(), nearest);
    const WheelPrize& prize = wheel.prizes[static_cast<size_t>(nearest)];
    EXPECT_EQ(db().GetCoins(), coins + prize.coins) << prize.label;
    EXPECT_EQ(db().GetCash(), cash + prize.cash) << prize.label;
    EXPECT_EQ(energy().energyPoints, std::min(10, 5 + prize.energy)) << prize.label;
    EXPECT_EQ(Label("WheelResultText"), "You won " + prize.label + "!");
    // Puts the energy back, so the next case and the rest of the test do not carry on with the
    // altered amount.
    energy().energyPoints = energyBefore;
  }
  // The free spin is used up for the day.
  const int coins = db().GetCoins();
  // The last case's spin time is still stored here, so this call has to be refused: no turning, a
  // message, and the same coins as before.
  wheel.Spin();
  EXPECT_FALSE(wheel.isSpinning());
  EXPECT_EQ(Toast::CurrentText(), "Come back tomorrow for your next spin");
  EXPECT_EQ(db().GetCoins(), coins);
}

}  // namespace
}  // namespace hs::test
