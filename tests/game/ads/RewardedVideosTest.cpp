// All eight rewarded videos of the game through the real facade and the simulated networks, for
// each fill: watched to the end it pays once with its "rewarded_video_ads" event; with no ad
// the toast and nothing reported; skipped nothing paid and the offer still open; with failing
// networks the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "game/ads/Data_Vantor.h"
#include "game/services/DailyRewards.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace hs::test {
namespace {

constexpr const char kNoVideo[] = "Video ad not available at this time";

class RewardedVideosTest : public AdsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool fills() const { return std::string(GetParam()) != "empty" && std::string(GetParam()) != "fail"; }
  bool watched() const { return std::string(GetParam()) == "fill"; }

  // Presses a video button, then plays the ad out as the fill has it; returns whether an ad
  // came on screen.
  bool AskAndSitThrough(const std::function<void()>& press) {
    press();
    if (!adScreen()) return false;
    if (watched()) {
      WatchAd();
    } else {
      SitThroughAd();
    }
    world.RunSeconds(3);  // long enough for a second payment, were there one
    return true;
  }

  void ExpectVideoReport(const std::string& placement, const char* reward) {
    const std::vector<Json> videos = Events("rewarded_video_ads");
    if (!fills()) {
      EXPECT_TRUE(videos.empty()) << "no video, nothing reported";
      EXPECT_EQ(Toast::CurrentText(), kNoVideo);
      return;
    }
    ASSERT_FALSE(videos.empty());
    const Json& last = videos.back();
    EXPECT_EQ(last["params"]["placement"], placement);
    if (reward) {
      EXPECT_EQ(last["params"]["reward"], reward);
    }
  }
};

TEST_P(RewardedVideosTest, TheLevelsVideosPayOnceWhenWatched) {
  BootWithAds(GetParam());

  // Double reward, on the mission-complete panel.
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  world.RunSeconds(8);
  ASSERT_TRUE(missionButtonsShown());
  EXPECT_EQ(AskAndSitThrough([&] { Click(gm().missionCompletePanel, "Rim/Card/Buttons/DoubleRewardButton"); }),
            fills());
  EXPECT_EQ(db().GetCoins(), watched() ? 4000 : 2000);
  EXPECT_EQ(db().GetCash(), watched() ? 4000 : 2000);
  EXPECT_EQ(Shown(gm().doubleRewardButton), !watched());
  ExpectVideoReport("gameplay", "double_coins");
  const size_t afterDouble = Events("rewarded_video_ads").size();
  EXPECT_EQ(afterDouble, fills() ? 1u : 0u);

  // Energy, on the energy panel.
  gm().OpenEnergyBarPanel();
  energy().energyPoints = 5;
  EXPECT_EQ(AskAndSitThrough([&] { ClickIn(gm().energyBarPanel, "EnergyWithVideoButton"); }),
            fills());
  EXPECT_EQ(energy().energyPoints, watched() ? 9 : 5);
  ExpectVideoReport("gameplay", "energy");
  EXPECT_EQ(Events("rewarded_video_ads").size(), afterDouble + (fills() ? 1 : 0));

  // Extra time, on the offer when the clock runs out; the ad runs while the game is stopped.
  testLevel.levelTime = 2;
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunSeconds(1);  // the new level's rewarded ad loads
  Play();
  world.RunSeconds(3);
  ASSERT_TRUE(Shown(gm().addTimePanel));
  EXPECT_EQ(AskAndSitThrough([&] { ClickIn(gm().addTimePanel, "AddTimeButton"); }), fills());
  EXPECT_EQ(gm().isTimeAdded(), watched());
  EXPECT_EQ(Shown(gm().addTimePanel), !watched()) << "an unpaid offer stays open";
  ExpectVideoReport("gameplay", "add_time");
  if (watched()) {
    EXPECT_EQ(gm().timeLeft, 30 - 3);
    EXPECT_FALSE(gm().isGameOver());
  } else {
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ClickIn(gm().addTimePanel, "CancelButton");
    EXPECT_TRUE(gm().isGameOver()) << "declining still ends the level";
  }
}

TEST_P(RewardedVideosTest, TheDailyDoublePaysOnceWhenWatched) {
  store().SetString(DailyRewards::kLastRewardTime, "");
  store().SetInt(DailyRewards::kLastReward, 0);
  store().SetInt("PrivacyPolicy", 1);  // the policy is answered before the calendar shows
  BootWithAds(GetParam());
  GameObject* panel = FindGameObject("DailyRewardPanel");
  ASSERT_NE(panel, nullptr) << "a first claim opens the panel by itself";
  Click(panel, "Rim/Card/ClaimButton");
  world.RunSeconds(2.2f);
  EXPECT_EQ(db().GetCoins(), 5000);
  GameObject* popup = FindGameObject("DailyRewardPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(AskAndSitThrough([&] { Click(popup, "Rim/Card/DailyDoubleButton"); }), fills());
  EXPECT_EQ(db().GetCoins(), watched() ? 10000 : 5000);
  EXPECT_EQ(FindGameObject("DailyDoubleButton") != nullptr, !watched());
  ExpectVideoReport("double_daily_reward", "coins");
  // Pending only while a started video has not paid.
  EXPECT_EQ(store().GetInt(Data_Vantor::kIsDailyReward), fills() && !watched() ? 1 : 0);
  if (watched()) {
    EXPECT_EQ(FindGameObject("DailyRewardText")->GetComponent<Text>()->text, "You Got 10000 Coins");
  }
}

// The store's four: coins, cash, energy, and the flag the showcase offers. A daily double
// left pending by a skipped video does not take the store's reward.
TEST_P(RewardedVideosTest, TheStoresVideosPayOnceWhenWatched) {
  store().SetInt("PrivacyPolicy", 1);
  store().SetInt(Data_Vantor::kIsDailyReward, 1);
  BootWithAds(GetParam());
  const auto press = [&](const char* name) {
    GameObject* o = FindGameObject(name);
    ASSERT_NE(o, nullptr) << name;
    Click(Ref<GameObject>(o));
    world.RunFrames(1);
  };
  struct Video {
    const char* tab;
    const char* button;
    const char* reward;
  };
  const Video videos[] = {{nullptr, "CoinsVideoButton", "coins"},
                          {"CashTab", "CashVideoButton", "cash"},
                          {"EnergyTab", "EnergyVideoButton", "energy"}};
  press("StoreButton");
  energy().energyPoints = 5;
  size_t reports = 0;
  for (const Video& v : videos) {
    SCOPED_TRACE(v.button);
    if (v.tab) press(v.tab);
    EXPECT_EQ(AskAndSitThrough([&] { press(v.button); }), fills());
    ExpectVideoReport("store", v.reward);
    reports += fills() ? 1 : 0;
    EXPECT_EQ(Events("rewarded_video_ads").size(), reports);
  }
  EXPECT_EQ(db().GetCoins(), watched() ? 1000 : 0);
  EXPECT_EQ(db().GetCash(), watched() ? 1000 : 0);
  EXPECT_EQ(energy().energyPoints, watched() ? 9 : 5);
  EXPECT_EQ(store().GetInt(Data_Vantor::kIsDailyReward), fills() ? 0 : 1);

  press("StoreBackButton");
  press("PlayButton");
  press("StadiumButton");
  press("BullSideButton");
  press("Flag7");
  ASSERT_NE(FindGameObject("FlagVideoPanel"), nullptr);
  EXPECT_EQ(AskAndSitThrough([&] { press("FlagVideoButton"); }), fills());
  ExpectVideoReport("store", "flags");
  EXPECT_EQ(store().GetInt("Flag7"), watched() ? 1 : 0);
  EXPECT_EQ(FindGameObject("FlagVideoPanel") != nullptr, !watched()) << "an unpaid offer stays open";
}

// The back key while an ad covers the store closes nothing under it.
TEST_F(AdsTest, TheBackKeyLeavesThePanelUnderAnAdOpen) {
  const auto escape = [&] {
    Input::Get().InjectKey(Key::Escape, true);
    world.RunFrames(1);
    Input::Get().InjectKey(Key::Escape, false);
    world.RunFrames(1);
  };
  store().SetInt("PrivacyPolicy", 1);
  BootWithAds("fill");
  Click(Ref<GameObject>(FindGameObject("StoreButton")));
  world.RunFrames(1);
  Click(Ref<GameObject>(FindGameObject("CoinsVideoButton")));
  world.RunFrames(1);
  ASSERT_NE(adScreen(), nullptr);
  escape();
  EXPECT_NE(FindGameObject("StorePanel"), nullptr);
  EXPECT_NE(adScreen(), nullptr);
  WatchAd();
  escape();
  EXPECT_EQ(FindGameObject("StorePanel"), nullptr) << "with the ad gone the key closes the store";
}

INSTANTIATE_TEST_SUITE_P(Fills, RewardedVideosTest,
                         ::testing::Values("fill", "empty", "skip", "fail"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hs::test
