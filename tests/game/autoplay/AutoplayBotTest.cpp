// The bot through the real bull levels: what it does when it only presses play, how it answers
// the extra-time offer, and how it drives round what stands in its way.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Text.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "kits/adnetworks/AdScreen.h"
#include "content/scenes/AdsObject.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/ads/AdsStartUp.h"
#include "tests/game/autoplay/AutoplayLevelTest.h"

namespace hs::test {
namespace {

AutoplaySettings Idle() {
  AutoplaySettings s;
  s.idle = true;
  return s;
}

TEST_F(AutoplayLevelTest, DoingNothingInTheStadiumIsTimesUpOnceTheExtraTimeIsDeclined) {
  AutoplayBot& bot = Enter(Environment::Stadium, 0, Idle());
  const int levelTime = gm().CurrentRecord<StadiumBullLevelInfo>()->levelTime;
  bool offered = false;
  const Ref<AutoplayBot> ref = &bot;
  world.RunUntil(
      [&] {
        offered = offered || (gm().addTimePanel && gm().addTimePanel->activeInHierarchy());
        return ref->finished();
      },
      levelTime + 20.0f);
  ASSERT_TRUE(ref->finished());
  const AutoplayResult& r = ref->result();
  EXPECT_EQ(r.outcome, AutoplayOutcome::Lost) << Describe(r);
  EXPECT_EQ(r.failReason, "Time's Up");
  // A wanderer may run into the standing bull's head, but not everyone does.
  EXPECT_LT(r.knockDowns, 3);
  EXPECT_EQ(r.charges, 0);
  EXPECT_TRUE(offered) << "the offer came before the end";
  EXPECT_FALSE(gm().isTimeAdded());
  EXPECT_NEAR(r.secondsUsed, levelTime + 1, 1.0f) << "the whole clock ran, and no more";
  EXPECT_FALSE(gm().addTimePanel->activeInHierarchy()) << "declined by its button";
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AutoplayLevelTest, DoingNothingInTheStreetLetsARunnerReachTheFinishLine) {
  AutoplayBot& bot = Enter(Environment::Street, 0, Idle());
  const AutoplayResult& r = PlayOut(bot, 60);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Lost) << Describe(r);
  EXPECT_EQ(r.failReason, "Level Failed");
  EXPECT_EQ(r.knockDowns, 0);
  const float finishZ = gm().finishLine->transform().position().z;
  float furthest = -1e9f;
  for (HumanController* p : FindObjectsOfType<HumanController>())
    furthest = std::max(furthest, p->transform().position().z);
  EXPECT_NEAR(furthest, finishZ, 2.0f) << "someone crossed the line";
  // The bull never left its start: the bot did not touch the stick.
  EXPECT_NEAR(gm().bullObj->transform().position().z,
              gm().CurrentRecord<LevelInfo>()->bullPos.position.z, 0.1f);
}

// Accepting the offer: with a watched video the level gets its 30 s and runs out again, then
// it is over; with none, or with a video the viewer skips, the offer stays up and the bot
// declines it instead.
struct ExtraTimeCase {
  const char* name;
  const char* adsFill;
  bool timeAdded;
  int extraSeconds;
};

class AutoplayExtraTimeTest : public AutoplayLevelTest,
                              public ::testing::WithParamInterface<ExtraTimeCase> {};

TEST_P(AutoplayExtraTimeTest, AcceptingTheOfferAddsTimeOnlyWhenAVideoPays) {
  const ExtraTimeCase& c = GetParam();
  SettingsStore::Global().SetString(content::kAdsFillKey, c.adsFill);
  AutoplaySettings s = Idle();
  s.acceptExtraTime = true;
  AutoplayBot& bot = Enter(Environment::Stadium, 0, s);
  WaitForAdsStartUp(world);
  const int levelTime = gm().CurrentRecord<StadiumBullLevelInfo>()->levelTime;
  bool adSeen = false;
  const Ref<AutoplayBot> ref = &bot;
  world.RunUntil(
      [&] {
        adSeen = adSeen || FindGameObject(adnet::AdScreen::kObjectName);
        return ref->finished();
      },
      levelTime + 120.0f);
  ASSERT_TRUE(ref->finished());
  const AutoplayResult& r = ref->result();
  EXPECT_EQ(r.outcome, AutoplayOutcome::Lost) << Describe(r);
  EXPECT_EQ(r.failReason, "Time's Up");
  EXPECT_EQ(gm().isTimeAdded(), c.timeAdded);
  EXPECT_EQ(adSeen, std::string(c.adsFill) != "empty") << "the video was on screen";
  EXPECT_NEAR(r.secondsUsed, levelTime + c.extraSeconds + 1, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Offers, AutoplayExtraTimeTest,
                         ::testing::Values(ExtraTimeCase{"WithAVideo", "fill", true, 30},
                                           ExtraTimeCase{"WithoutAVideo", "empty", false, 0},
                                           ExtraTimeCase{"WithASkippedVideo", "skip", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall across the road between the bull and the runners: the look-ahead rays take it round.
TEST_F(AutoplayLevelTest, AWallAcrossTheRoadIsDrivenRound) {
  AutoplayBot& bot = Enter(Environment::Street, 0);
  const Vec3 start = gm().CurrentRecord<LevelInfo>()->bullPos.position;
  GameObject& wall = CreateGameObject("Roadblock");
  wall.transform().SetPosition(start + Vec3(0, 1, 9));
  wall.AddComponent<BoxCollider>(Vec3(8, 2, 1));
  bool reversed = false;
  const AutoplayResult& r = PlayOutWatchingReverse(bot, reversed, wall.transform().position(), 6);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
  EXPECT_FALSE(reversed) << "it never ran into the wall and had to back off";
}

// A wall the look-ahead cannot see (it is on the layer rays skip): the bull runs into it,
// finds it is getting nowhere, backs off turning, and finds its way past.
TEST_F(AutoplayLevelTest, ABullStuckAgainstAnUnseenWallBacksOffAndStillWins) {
  AutoplayBot& bot = Enter(Environment::Street, 0);
  const Vec3 start = gm().CurrentRecord<LevelInfo>()->bullPos.position;
  GameObject& wall = CreateGameObject("UnseenWall");
  wall.SetLayer(Layers::IgnoreRaycast);
  wall.transform().SetPosition(start + Vec3(0, 1, 7));
  wall.AddComponent<BoxCollider>(Vec3(6, 2, 1));
  bool reversed = false;
  const AutoplayResult& r = PlayOutWatchingReverse(bot, reversed, wall.transform().position(), 6);
  EXPECT_TRUE(reversed) << "it backed off from the wall";
  EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
}

// A runner coming straight at the bull: lined up and touching, the bot presses the attack
// button, and the charge still knocks them down.
TEST_F(AutoplayLevelTest, ARunnerComingStraightOnIsChargedWithTheAttackButton) {
  AutoplayBot& bot = Enter(Environment::Street, 0);
  Transform& b = gm().bullObj->transform();
  // In the runners' middle lane (x = -3 from the road's centre), well up the road, facing
  // back down it.
  b.SetPosition({197, 0, 60});
  b.SetRotation(LookRotation({0, 0, -1}));
  const AutoplayResult& r = PlayOut(bot, 60);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
  EXPECT_GE(r.charges, 1);
}

}  // namespace
}  // namespace hs::test
