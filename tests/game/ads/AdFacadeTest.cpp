// The ad facade over the two simulated networks, as the boot scene builds them: which network
// a request goes to, the vendor rule, the end-of-level sequence after the connection check, the
// check itself, and the native-ad panel's ownership of its ads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/ads/Adscaller_Vantor.h"
#include "game/ads/CheckInternetPing.h"
#include "game/ads/Native_AdsController.h"
#include "engine/platform/Network.h"
#include "tests/engine/platform/Pump.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace hs::test {
namespace {

class AdFacadeTest : public AdsTest {
 protected:
  // The connection check needs a network interface; the test machine may have none.
  AdFacadeTest() { Network::SetReachabilityOverride(true); }
  ~AdFacadeTest() override { Network::SetReachabilityOverride(std::nullopt); }
  // Which network has an ad on screen: "primary", "video" or "".
  static std::string Showing() {
    if (primaryNetwork().isShowing()) return "primary";
    if (videoNetwork().isShowing()) return "video";
    return "";
  }
};

TEST_F(AdFacadeTest, RewardedVideosComeFromThePrimaryNetworkElseTheVideoNetworkElseAToast) {
  struct Case {
    const char* fill;
    bool available;
    const char* network;
  };
  const Case cases[] = {{"fill", true, "primary"},
                        {"empty,fill", true, "video"},
                        {"fail,skip", true, "video"},
                        {"fill,empty", true, "primary"},
                        {"empty", false, ""},
                        {"fail", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    BootWithAds(c.fill);
    EXPECT_EQ(ads().IsRewardedAdAvailable(), c.available);
    ads().ShowAd(AdsType::Rewarded);
    EXPECT_EQ(Showing(), c.network);
    EXPECT_EQ(Toast::CurrentText(), c.available ? "" : "Video ad not available at this time");
    SitThroughAd();
    world.RunSeconds(5);  // the toasts of this case run out
    Destroy(AdsManager_Vantor::Instance->gameObject());
    world.RunFrames(1);
  }
}

TEST_F(AdFacadeTest, UnderTheVendorRuleEveryRequestGoesToTheVideoNetwork) {
  EXPECT_TRUE(AdsIds_Vantor::IsVendorModel("HUAWEI P30 Pro"));
  EXPECT_TRUE(AdsIds_Vantor::IsVendorModel("Honor 90"));
  EXPECT_FALSE(AdsIds_Vantor::IsVendorModel("Pixel 8"));
  EXPECT_FALSE(AdsIds_Vantor::IsVendorModel(""));

  store().SetString(content::kAdsFillKey, "fill");
  world.LoadSceneNow(content::kBootScene);
  // The device turns out to be one of the vendor's, before the adapters start.
  AdsIds_Vantor::CheckForHuwaieDevice = true;
  AdsIds_Vantor::IsHuwaieDevice = true;
  WaitForAdsStartUp(world);
  const PrimaryAds_Vantor& primary = *PrimaryAds_Vantor::Instance;
  EXPECT_FALSE(primary.interstitial || primary.rewardedAd || primary.bannerView)
      << "no primary ad object is ever made";
  EXPECT_EQ(primaryNetwork().loadRequests(adnet::AdFormat::Interstitial), 0);
  EXPECT_TRUE(ads().IsRewardedAdAvailable());
  ads().ShowAd(AdsType::Interstitial);
  EXPECT_EQ(Showing(), "video") << "an interstitial request plays a video";
  SitThroughAd();
  world.RunSeconds(1);
  ads().ShowAd(AdsType::Rewarded);
  EXPECT_EQ(Showing(), "video");
}

TEST_F(AdFacadeTest, AnUnansweredPingCountsAsOffline) {
  BootWithAds("empty");
  CheckInternetPing& check = *CheckInternetPing::_instance;
  struct Case {
    const char* address;
    bool reachable;
  };
  // A malformed address is never answered; a local port answers (a refusal is an answer).
  const Case cases[] = {{"not a host:", false}, {"127.0.0.1:9", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    check.address = c.address;
    // The check's own time-out counts game time, which a headless test runs through far faster
    // than a loaded machine schedules the ping's worker: here only the ping may end the check.
    check.timeOut = 3600;
    std::optional<bool> answer;
    int pingTime = 0;
    ASSERT_TRUE(check.CheckInternetConnection([&](bool reachable, std::shared_ptr<const Ping> ping) {
      answer = reachable;
      pingTime = ping->time();
    }));
    EXPECT_FALSE(check.CheckInternetConnection([](bool, auto) { FAIL() << "a second check"; }))
        << "a check while one runs is refused";
    ASSERT_TRUE(test::PumpUntil(world, [&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.reachable) << "ping time " << pingTime;
    EXPECT_FALSE(check.busy);
  }
}

TEST_F(AdFacadeTest, AStoppedCheckDoesNotRefuseTheNextOne) {
  BootWithAds("empty");
  CheckInternetPing& check = *CheckInternetPing::_instance;
  check.address = "127.0.0.1:9";
  bool answered = false;
  ASSERT_TRUE(check.CheckInternetConnection([&](bool, auto) { answered = true; }));
  // The ads object goes inactive mid-check (its routine stops with it).
  check.gameObject().SetActive(false);
  check.gameObject().SetActive(true);
  EXPECT_FALSE(check.busy);
  ASSERT_TRUE(check.CheckInternetConnection([&](bool, auto) { answered = true; }));
  ASSERT_TRUE(world.RunUntil([&] { return answered; }, 5));
}

// The level's end: the caller is enabled in the frame that loads the next scene, and its
// interstitial still comes once the connection check answers.
TEST_F(AdFacadeTest, TheEndOfLevelAdSurvivesTheSceneLoadThatEnabledIt) {
  BootWithAds("fill,empty");
  CheckInternetPing::_instance->address = "127.0.0.1:9";
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  world.RunSeconds(8);
  ASSERT_TRUE(missionButtonsShown());
  ClickIn(gm().missionCompletePanel, "Buttons/HomeButton");
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  ASSERT_TRUE(world.RunUntil([&] { return adScreen() != nullptr; }, 3)) << "no interstitial came";
  EXPECT_EQ(Showing(), "primary");
  EXPECT_EQ(store().GetInt("AdsShow"), 1);
  SitThroughAd();
  EXPECT_EQ(FindGameObject("AdsCallerEnd"), nullptr) << "the caller removed itself";
}

TEST_F(AdFacadeTest, TheEndOfLevelSequenceStopsAfterFourFailedAttempts) {
  BootWithAds("empty");
  CheckInternetPing::_instance->address = "127.0.0.1:9";
  GameObject& panel = CreateGameObject("EndPanel");
  panel.SetActive(false);
  Adscaller_Vantor& caller = panel.AddComponent<Adscaller_Vantor>();
  caller.adLocation = AdLocation::Video;
  panel.SetActive(true);
  ASSERT_TRUE(world.RunUntil([&] { return !CheckInternetPing::_instance->busy; }, 5));
  EXPECT_EQ(caller.count, 4);
  EXPECT_EQ(adScreen(), nullptr);

  // Offline: the interstitial step runs directly; it can still show an ad and start again.
  primaryNetwork().fill = adnet::AdFill::Fill;
  world.RunSeconds(1);  // the failed availability checks asked for a new interstitial
  CheckInternetPing::_instance->address = "not a host:";
  panel.SetActive(false);
  panel.SetActive(true);
  ASSERT_TRUE(world.RunUntil([&] { return !CheckInternetPing::_instance->busy; }, 5));
  world.RunFrames(1);
  EXPECT_NE(adScreen(), nullptr);
  EXPECT_EQ(caller.count, 0);
}

TEST_F(AdFacadeTest, TheNativePanelDestroysEachAdOnceAndNeverLoadsTwiceAtOnce) {
  BootWithAds("fill");
  GameObject& panelRoot = CreateGameObject("NativeAd");
  panelRoot.SetActive(false);
  Native_AdsController& native = panelRoot.AddComponent<Native_AdsController>();
  GameObject& shown = CreateGameObject("NativePanel", &panelRoot.transform());
  native.nativePanel = &shown;
  const int before = primaryNetwork().loadRequests(adnet::AdFormat::Native);

  panelRoot.SetActive(true);
  panelRoot.SetActive(false);
  panelRoot.SetActive(true);  // enabled again while the first load is in flight
  EXPECT_EQ(primaryNetwork().loadRequests(adnet::AdFormat::Native), before + 1);
  world.RunSeconds(1);
  ASSERT_TRUE(native.newNativeAd);
  const std::shared_ptr<adnet::NativeAd> first = native.newNativeAd;
  EXPECT_TRUE(shown.activeSelf());

  panelRoot.SetActive(false);
  panelRoot.SetActive(true);
  world.RunSeconds(1);
  ASSERT_TRUE(native.newNativeAd);
  EXPECT_NE(native.newNativeAd, first);
  EXPECT_EQ(first->timesDestroyed(), 1) << "the replaced ad is destroyed exactly once";
  EXPECT_EQ(native.newNativeAd->timesDestroyed(), 0) << "the ad on show stays";
  EXPECT_FALSE(native.nativeAd) << "one owner at a time";
}

}  // namespace
}  // namespace hs::test
