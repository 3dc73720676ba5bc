// The simulated networks: loads answered by fill mode after their delay on unscaled time, and
// full-screen ads that report a reward only when watched to the end.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "kits/adnetworks/AdNetwork.h"
#include "kits/adnetworks/AdScreen.h"
#include "kits/adnetworks/PrimarySdk.h"
#include "kits/adnetworks/VideoSdk.h"
#include "tests/support/TestSupport.h"

namespace hs::adnet {
namespace {

// Gives the tests a 1280 by 720 interface, so {640, 360} is the middle of the screen wherever a
// test casts a ray. Tests build their networks through MakeNetwork and then push the world's clock
// forward by hand.
class AdNetworkTest : public test::WorldTest {
 protected:
  AdNetworkTest() { UiSystem::Get().SetScreenSize(1280, 720); }
  // The time scale is static state, and the load test leaves it at 0; without this reset the next
  // test would start with its game clock stopped.
  ~AdNetworkTest() override { Time::SetTimeScale(1); }

  // The times are chosen to be told apart: a load answers at 0.5 s, and an ad left alone runs 3 s
  // and lingers 2 s, so it is gone after 5 s. The waits in the tests sit just before or just after
  // these marks.
  AdNetwork& MakeNetwork(AdFill fill) {
    AdNetwork& n = CreateGameObject("Network").AddComponent<AdNetwork>();
    n.networkName = "Test Ads";
    n.fill = fill;
    n.loadSeconds = 0.5f;
    n.adSeconds = 3;
    n.skipAfterSeconds = 1;
    n.lingerSeconds = 2;
    return n;
  }

  // Clicks the ad's close button the way a pointer does.
  static void ClickClose() {
    GameObject* button = FindGameObject(AdScreen::kCloseButtonName);
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
    // after a missing button.
    ASSERT_NE(button, nullptr);
    const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    UiSystem::Get().PointerDown(1, centre);
    UiSystem::Get().PointerUp(1, centre);
  }
};

// With a 0.5 s delay, 0.4 s must bring no answer and 0.6 s in total exactly one. The game clock
// stands at 0 all the while, so a load timed on scaled time would never answer and the second
// check would fail.
TEST_F(AdNetworkTest, LoadsAnswerByFillModeAfterTheirDelayEvenWhileTheGameIsPaused) {
  struct Case {
    AdFill fill;
    bool loads;
    std::string message;
  };
  const Case cases[] = {{AdFill::Fill, true, ""},
                        {AdFill::Skip, true, ""},
                        {AdFill::Empty, false, "No fill"},
                        {AdFill::Fail, false, "Network error: the request could not be completed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.fill));
    AdNetwork& net = MakeNetwork(c.fill);
    Time::SetTimeScale(0);
    int loaded = 0, failed = 0;
    // The callbacks hold references to these locals, so a load has to be answered before the turn
    // of the loop ends.
    std::string message;
    net.Load(AdFormat::Rewarded, [&] { ++loaded; },
             [&](const std::string& m) { ++failed, message = m; });
    world.RunSeconds(0.4f);
    EXPECT_EQ(loaded + failed, 0) << "answered before its delay";
    world.RunSeconds(0.2f);
    EXPECT_EQ(loaded, c.loads ? 1 : 0);
    EXPECT_EQ(failed, c.loads ? 0 : 1);
    EXPECT_EQ(message, c.message);
    // One more second would show up a repeated answer: the sum of both counters has to stay at 1.
    world.RunSeconds(1);
    EXPECT_EQ(loaded + failed, 1) << "a load answers once";
    Destroy(net.gameObject());
    world.RunFrames(1);
  }
}

// Upper and lower case are treated alike, and an unknown word gives nullopt instead of falling
// back to some mode, so the caller can tell a bad setting from a real one.
TEST_F(AdNetworkTest, ParsesFillModes) {
  EXPECT_EQ(ParseAdFill("fill"), AdFill::Fill);
  EXPECT_EQ(ParseAdFill("EMPTY"), AdFill::Empty);
  EXPECT_EQ(ParseAdFill("fail"), AdFill::Fail);
  EXPECT_EQ(ParseAdFill("Skip"), AdFill::Skip);
  EXPECT_EQ(ParseAdFill("always"), std::nullopt);
  EXPECT_EQ(ParseAdFill(""), std::nullopt);
}

// A rewarded ad on the primary SDK, loaded and shown; returns (rewards, closes) afterwards.
struct RewardedRun {
  int rewards = 0;
  int closes = 0;
  int failedToShow = 0;
};

TEST_F(AdNetworkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
  enum class Viewer { Waits, ClosesAtOnce, ClosesAfterTheEnd };
  struct Case {
    const char* name;
    AdFill fill;
    Viewer viewer;
    int rewards;
  };
  // A reward needs the whole 3 s ad, whoever closes it afterwards. The last case leaves the screen
  // alone like the first, but its fill mode ends the ad early, so it pays nothing.
  const Case cases[] = {
      {"left alone, the finished ad closes itself", AdFill::Fill, Viewer::Waits, 1},
      {"closed early", AdFill::Fill, Viewer::ClosesAtOnce, 0},
      {"closed after the countdown", AdFill::Fill, Viewer::ClosesAfterTheEnd, 1},
      {"the skipping viewer", AdFill::Skip, Viewer::Waits, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdNetwork& net = MakeNetwork(c.fill);
    auto ad = RewardedAd::Create(&net, "unit");
    RewardedRun run;
    ad->OnUserEarnedReward = [&](const RewardItem&) { ++run.rewards; };
    ad->OnAdClosed = [&] { ++run.closes; };
    ad->LoadAd({});
    // The load takes 0.5 s, so at 0.6 s the ad is ready; showing it earlier would test something
    // else.
    world.RunSeconds(0.6f);
    ASSERT_TRUE(ad->IsLoaded());
    // The ad runs on unscaled time: an extra-time offer has stopped the game's clock.
    Time::SetTimeScale(0);
    ad->Show();
    ASSERT_TRUE(net.isShowing());
    EXPECT_NE(FindGameObject(AdScreen::kObjectName), nullptr);
    if (c.viewer == Viewer::ClosesAtOnce) {
      // Two frames are far short of the 3 s countdown, so this click counts as leaving early.
      world.RunFrames(2);
      ClickClose();
    } else if (c.viewer == Viewer::ClosesAfterTheEnd) {
      // 3.1 s lies past the end of the ad at 3 s but before it closes itself at 5 s, so the button
      // is still there to click and the reward has not been paid yet.
      world.RunSeconds(3.1f);
      EXPECT_EQ(run.rewards, 0) << "the reward comes when the ad closes";
      ClickClose();
    }
    // Six seconds outlast the 5 s of an untouched ad. In the cases that clicked, the same wait
    // proves that the automatic close does not report a second time.
    world.RunSeconds(6);
    EXPECT_EQ(run.rewards, c.rewards);
    EXPECT_EQ(run.closes, 1);
    EXPECT_FALSE(net.isShowing());
    EXPECT_EQ(FindGameObject(AdScreen::kObjectName), nullptr);
    EXPECT_FALSE(ad->IsLoaded()) << "a rewarded ad plays once";
    Time::SetTimeScale(1);
    Destroy(net.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(AdNetworkTest, TheAdScreenCoversTheGameAndSurvivesASceneChange) {
  AdNetwork& net = MakeNetwork(AdFill::Fill);
  // The network has to outlive the scene loaded below, because it still has to report the end of
  // the ad.
  DontDestroyOnLoad(net.gameObject());
  // Something of the game under the ad that would take a press.
  Canvas& game = CreateCanvas("GameCanvas");
  RectTransform& button = CreateUiObject("GameButton", *game.gameObject().GetComponent<RectTransform>());
  button.StretchToParent();
  button.gameObject().AddComponent<UiImage>();
  // Proves that the game's button takes a press at this point before the ad opens; otherwise
  // finding the backdrop there later would say nothing about covering.
  ASSERT_EQ(UiSystem::Get().Raycast({640, 360}), &button.gameObject());
  bool closed = false;
  ASSERT_TRUE(net.Show(AdFormat::Interstitial, [&](ShowResult) { closed = true; }));
  // A second ad is turned down through the return value alone, and its callback must not run at
  // all.
  EXPECT_FALSE(net.Show(AdFormat::Interstitial, [](ShowResult) { FAIL() << "two ads at once"; }));
  GameObject* top = UiSystem::Get().Raycast({640, 360});
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name(), "Backdrop");
  SceneManager::Register("another", [](Scene&) {});
  world.LoadSceneNow("another");
  ASSERT_NE(FindGameObject(AdScreen::kObjectName), nullptr);
  world.RunSeconds(6);
  EXPECT_TRUE(closed);
}

// Hide comes while the load is still pending, so the answer at 0.5 s arrives at a hidden banner.
// It must count as loaded without creating its picture, which appears only after Show.
TEST_F(AdNetworkTest, RectangleBannerLoadedWhileHiddenStaysHiddenUntilShown) {
  AdNetwork& net = MakeNetwork(AdFill::Fill);
  auto banner = BannerView::Create(&net, "unit", AdSize::Custom(200, 240), AdPosition::BottomLeft);
  banner->LoadAd({});
  banner->Hide();
  world.RunSeconds(1);
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(FindGameObject("AdBannerCreative"), nullptr);
  banner->Show();
  world.RunFrames(1);
  EXPECT_NE(FindGameObject("AdBannerCreative"), nullptr);
  banner->Destroy();
  world.RunFrames(1);
  EXPECT_EQ(FindGameObject("AdBannerCreative"), nullptr);
}

TEST_F(AdNetworkTest, ABannersCopyIsDrawnWholeOnEveryScreen) {
  AdNetwork& net = MakeNetwork(AdFill::Fill);
  net.networkName = "Primary Ads";  // the game's, whose name the copy carries
  const struct {
    int width, height;
    AdSize size;
  } cases[] = {{1280, 720, AdSize::Custom(200, 240)}, {800, 600, AdSize::Custom(200, 240)},
               {720, 1280, AdSize::Custom(200, 240)}, {1280, 720, AdSize::Banner()},
               {720, 1280, AdSize::Banner()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " ad " << c.size.width
                                    << "x" << c.size.height);
    UiSystem::Get().SetScreenSize(c.width, c.height);
    // The interface and the screen are given the same size, so the banner is laid out and drawn
    // for one consistent screen.
    Screen::SetHeadlessSize(c.width, c.height);
    auto banner = BannerView::Create(&net, "unit", c.size, AdPosition::BottomLeft);
    banner->LoadAd({});
    world.RunSeconds(1);
    banner->Show();
    world.RunFrames(1);
    GameObject* copy = FindGameObject("AdBannerText");
    ASSERT_NE(copy, nullptr);
    // Lines that do not fit the box are dropped from the picture; letting them overflow must
    // draw nothing more.
    const size_t drawn = UiSystem::Get().drawList().quads.size();
    // Truncated text draws no quads for lines that do not fit. If overflow raises the quad count
    // above the one noted before, part of the copy was missing.
    copy->GetComponent<Text>()->verticalOverflow = VerticalWrapMode::Overflow;
    world.RunFrames(1);
    EXPECT_EQ(UiSystem::Get().drawList().quads.size(), drawn) << "lines of the copy are cut off";
    banner->Destroy();
    world.RunFrames(1);
  }
  Screen::SetHeadlessSize(1280, 720);
}

TEST_F(AdNetworkTest, VideoPlacementsReloadAfterShowingAndRetryAfterFailing) {
  AdNetwork& net = MakeNetwork(AdFill::Fill);
  VideoNetwork& video = net.gameObject().AddComponent<VideoNetwork>();
  video.network = &net;
  video.retrySeconds = 2;
  EXPECT_FALSE(video.IsReady());
  video.Initialize("game", false);
  world.RunSeconds(0.6f);
  EXPECT_TRUE(video.IsReady());
  EXPECT_TRUE(video.IsReady("rewardedVideo"));

  std::optional<ShowResult> result;
  video.Show("rewardedVideo", [&](ShowResult r) { result = r; });
  // Showing uses up the loaded ad at once, before a frame has run.
  EXPECT_FALSE(video.IsReady("rewardedVideo"));
  world.RunSeconds(3 + 2 + 0.2f);
  EXPECT_EQ(result, ShowResult::Finished);
  // The next load begins once the ad is over and needs 0.5 s, so 0.6 s is enough.
  world.RunSeconds(0.6f);
  EXPECT_TRUE(video.IsReady("rewardedVideo")) << "the placement loads its next ad";

  // A network without fill: the placement is asked for again every retrySeconds.
  net.fill = AdFill::Empty;
  video.Show("video", [](ShowResult) {});
  world.RunSeconds(6);
  // The total already includes earlier loads, so only the difference counts: 4.2 s with a 2 s
  // retry wait must hold two more requests.
  const int asked = net.loadRequests(AdFormat::Video);
  world.RunSeconds(4.2f);
  EXPECT_EQ(net.loadRequests(AdFormat::Video), asked + 2);
  EXPECT_FALSE(video.IsReady());
  // The value still holds Finished from the first showing. Clearing it, and running no frame
  // before the check, proves that Failed was reported from inside this Show call.
  result.reset();
  video.Show("video", [&](ShowResult r) { result = r; });
  EXPECT_EQ(result, ShowResult::Failed) << "an unready placement fails at once";
}

}  // namespace
}  // namespace hs::adnet
