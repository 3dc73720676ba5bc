// The home scene's panels one by one, through the real scene: the main menu's start-up and
// links, the privacy policy and the quit confirmation, settings, the level grid, the store and
// the bull showcase.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "content/scenes/HomeUi.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"
#include "game/actors/FlagCloth.h"
#include "game/camera/CameraRotate.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Settings.h"
#include "game/services/SoundManager.h"
#include "tests/content/scenes/HomeTestSupport.h"

namespace hs::test {
namespace {

using content::home::Sprites;

// Shared ground for the panel tests: short ways to reach a component, a sprite, the store's tabs
// and the advertisement hooks. Tests read results from three places, the saved values, the live
// components and the texts on screen, because a panel can get one right and miss another.
class HomeMenusTest : public HomeTest {
 protected:
  template <class T>
  static T& The() {
    // A missing component throws, which googletest reports as a failure of that one test, instead
    // of leaving a null reference to be used.
    T* found = FindObjectOfType<T>(true);
    if (!found) throw std::runtime_error("no such component in the scene");
    return *found;
  }
  static int Voices() { return World::Current().GetSystem<AudioSystem>().voiceCount(); }
  // How many sounds the action started (clicks and the like).
  template <class F>
  int SoundsOf(F&& action) {
    // This is the net change in voices: one that ended during the action would be subtracted from
    // those it started.
    const int before = Voices();
    action();
    return Voices() - before;
  }
  static const Sprite& SpriteOf(const std::string& name) {
    return Named(name).GetComponent<UiImage>()->sprite;
  }
  // Without a tab the store stays on the one it opens with, which is the coins tab.
  void OpenStore(const char* tab = nullptr) {
    Press("StoreButton");
    if (tab) Press(tab);
  }
  // The reward is paid inside the call that shows the video, so a test can check the balance right
  // after the press. The store is looked up when the video is shown, not when the hook is set, so
  // the hook still finds the current one after a scene load.
  void GrantVideos() {
    PlayHooks::Current().isRewardedAdAvailable = [] { return true; };
    PlayHooks::Current().showRewardedAd = [] { Store::instance->RewardUser(); };
  }
};

TEST_F(HomeMenusTest, AFreshStartOnASoftwareRendererStoresLowQuality) {
  Quality::SetDrawnInSoftware(true);
  Boot();
  // The setting is static and would carry over into later tests, so it is put back before anything
  // is checked. The level was already stored during the boot.
  Quality::SetDrawnInSoftware(false);
  EXPECT_EQ(store().GetInt("QualityLevel"), 1);
}

TEST_F(HomeMenusTest, AFreshStartStoresTheDefaultsAndAsksForThePolicy) {
  // A stopped clock outlives the scene that stopped it, so the home scene has to start it again by
  // itself.
  Time::SetTimeScale(0);  // a level left from its pause panel
  Boot();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(IsShown("PolicyPanel"));
  EXPECT_FLOAT_EQ(store().GetFloat("Sound"), 1.0f);
  // Two answers are right, depending on the machine that runs the test: level 3 with more memory
  // than the limit, level 1 at or under it.
  EXPECT_EQ(store().GetInt("QualityLevel"),
            Application::systemMemorySize() > MainMenu::kLargeMemoryMb ? 3 : 1)
      << "no window: nothing is drawn in software";
  EXPECT_FALSE(store().Has("PrivacyPolicy"));
  const SoundManager& sm = *SoundManager::instance;
  EXPECT_EQ(sm.bgAudioSource->clip(), sm.menuBgClip);
  EXPECT_TRUE(IsShown("DailyRewardButton")) << "the daily reward is in the scene";

  Press("AcceptButton");
  EXPECT_FALSE(IsShown("PolicyPanel"));
  EXPECT_EQ(store().GetInt("PrivacyPolicy"), 1);
  // The saved values outlast the load, so this stands for a second start of the game by the same
  // player.
  world.LoadSceneNow(content::kHomeScene);
  world.RunFrames(1);
  EXPECT_FALSE(IsShown("PolicyPanel")) << "accepted once, never asked again";
}

TEST_F(HomeMenusTest, DecliningThePolicyQuitsAndStoresNothing) {
  Boot();
  Press("DeclineButton");
  EXPECT_TRUE(world.quitRequested);
  EXPECT_FALSE(store().Has("PrivacyPolicy"));
}

TEST_F(HomeMenusTest, QuitAsksFirstAndSavesTheEnergyOnYes) {
  Start();
  Press("QuitButton");
  ASSERT_TRUE(IsShown("QuitPanel"));
  Press("QuitNoButton");
  EXPECT_FALSE(IsShown("QuitPanel"));
  EXPECT_TRUE(IsShown("MainPanel"));
  EXPECT_FALSE(world.quitRequested);

  // The points are changed only in the running component. Finding 6 among the saved values
  // afterwards shows that the yes button wrote them.
  energy().energyPoints = 6;
  Press("QuitButton");
  Press("QuitYesButton");
  EXPECT_TRUE(world.quitRequested);
  EXPECT_EQ(store().GetInt("EnergyPoints"), 6);
}

TEST_F(HomeMenusTest, LinksGoThroughTheSafeOpener) {
  Start();
  const struct {
    const char* button;
    std::string link;
  } cases[] = {{"RateUsButton", "market://details?id=" + Application::identifier()},
               {"MoreGamesButton", db().moreGamesURL},
               {"PrivacyButton", db().privacyPolicyURL}};
  for (const auto& c : cases) {
    Press(c.button);
    // Only the last address is kept, so it has to be compared before the next button is pressed.
    EXPECT_EQ(Application::lastOpenedUrl(), c.link) << c.button;
  }
}

TEST_F(HomeMenusTest, SettingsApplyTheStoredQualityOnceAndVolumesAtOnce) {
  store().SetInt("QualityLevel", 1);
  Start();
  // The live quality is made to differ from the stored one, otherwise opening the panel would show
  // no difference whether it applied the stored level or not.
  Quality::Set(Quality::kHigh);
  int sounds = SoundsOf([&] { Press("SettingsButton"); });
  EXPECT_EQ(Quality::Get(), Quality::kLow);
  EXPECT_EQ(SpriteOf("LowQualityButton"), Sprites().chosen);
  EXPECT_EQ(SpriteOf("MediumQualityButton"), Sprites().notChosen);
  EXPECT_EQ(sounds, 2) << "the menu's click and the quality's click";
  Press("SettingsBackButton");
  // Moved away from the stored level again: had the second opening applied it once more, the
  // quality would fall back to low.
  Quality::Set(Quality::kHigh);
  sounds = SoundsOf([&] { Press("SettingsButton"); });
  EXPECT_EQ(Quality::Get(), Quality::kHigh) << "a second opening changes nothing";
  EXPECT_EQ(sounds, 1);

  Press("MediumQualityButton");
  EXPECT_EQ(store().GetInt("QualityLevel"), 2);
  EXPECT_EQ(Quality::Get(), Quality::kMedium);
  EXPECT_EQ(SpriteOf("MediumQualityButton"), Sprites().chosen);
  EXPECT_EQ(SpriteOf("LowQualityButton"), Sprites().notChosen);

  // Three different values, so a slider that wrote to another one's key or audio source would be
  // noticed.
  Named("SoundSlider").GetComponent<Slider>()->SetValue(0.4f);
  Named("MusicSlider").GetComponent<Slider>()->SetValue(0.3f);
  Named("EffectsSlider").GetComponent<Slider>()->SetValue(0.2f);
  EXPECT_FLOAT_EQ(store().GetFloat("Sound"), 0.4f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  EXPECT_FLOAT_EQ(store().GetFloat("MusicVolume"), 0.3f);
  EXPECT_FLOAT_EQ(SoundManager::instance->bgAudioSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(store().GetFloat("SoundVolume"), 0.2f);
  EXPECT_FLOAT_EQ(SoundManager::instance->soundsAudioSource->volume(), 0.2f);

  // The next home load applies the volume before any panel opens.
  AudioListener::SetVolume(1);
  world.LoadSceneNow(content::kHomeScene);
  world.RunFrames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
  Press("SettingsButton");
  EXPECT_FLOAT_EQ(Named("SoundSlider").GetComponent<Slider>()->value(), 0.4f);
}

TEST_F(HomeMenusTest, SettingsSwitchFullScreenAndListTheControls) {
  Start();
  Press("SettingsButton");
  // The switch is pressed twice to test both directions and to leave the static screen state
  // windowed for the tests that follow.
  Press("FullscreenToggle");
  EXPECT_TRUE(Screen::fullscreen());
  Press("FullscreenToggle");
  EXPECT_FALSE(Screen::fullscreen());
  Press("ControlsButton");
  EXPECT_NE(TextOf("KeyboardControls").find("Space"), std::string::npos);
  EXPECT_NE(TextOf("PadControls").find("Left stick"), std::string::npos);
  Press("ControlsBackButton");
  EXPECT_FALSE(IsShown("ControlsPage"));
}

// Which level buttons of the shown grid can be pressed.
std::vector<bool> OpenLevels() {
  std::vector<bool> open;
  for (const Ref<Button>& b : FindObjectOfType<LevelSelection>()->CurrentGrid()) {
    open.push_back(b->IsInteractable());
    // The lock is the button's second child. It has to be visible exactly when the button cannot
    // be pressed, so this helper checks that pairing each time a test asks for the open levels.
    const bool lockShown = b->transform().GetChild(1)->gameObject().activeSelf();
    EXPECT_EQ(lockShown, !open.back()) << b->gameObject().name();
  }
  return open;
}

TEST_F(HomeMenusTest, TheLevelGridFollowsTheArenaSideAndUnlockCounter) {
  Start();
  // Both sides of all three arenas. The street has 15 levels and the others 10. The counters cover
  // a fresh start, a grid partly open and a value beyond the grid's end.
  const struct {
    const char* arena;
    const char* side;
    Environment environment;
    CharacterType character;
    int counter;
    size_t buttons;
  } cases[] = {
      {"StadiumButton", "BullSideButton", Environment::Stadium, CharacterType::Bull, 0, 10},
      {"StreetButton", "BullSideButton", Environment::Street, CharacterType::Bull, 0, 15},
      {"SeesawButton", "BullSideButton", Environment::Seesaw, CharacterType::Bull, 0, 10},
      {"StadiumButton", "HumanSideButton", Environment::Stadium, CharacterType::Player, 4, 10},
      {"StreetButton", "HumanSideButton", Environment::Street, CharacterType::Player, 0, 15},
      {"SeesawButton", "HumanSideButton", Environment::Seesaw, CharacterType::Player, 20, 10},
  };
  for (const auto& c : cases) {
    db().SetLevelsUnlocked(c.environment, c.character, c.counter);
    OpenShowcase(c.arena, c.side);
    SelectAndOpenLevels();
    const std::vector<bool> open = OpenLevels();
    ASSERT_EQ(open.size(), c.buttons) << c.arena << " " << c.side;
    for (size_t i = 0; i < open.size(); ++i) {
      // The counter is the index of the last open level, not a number of levels: 0 opens only the
      // first button, 4 opens the first five, and 20 opens all of a grid of 10.
      EXPECT_EQ(open[i], static_cast<int>(i) <= c.counter) << c.arena << " " << c.side << " " << i;
    }
    // The next case opens its showcase from the main menu, so all four pages have to be closed
    // again.
    Press("BackButton");  // to the showcase
    Press("BackButton");  // to the side page
    Press("BackButton");  // to the arena page
    Press("BackButton");  // to the main menu
  }
}

TEST_F(HomeMenusTest, LevelButtonsScaleInAndRestAtNineTenths) {
  Start();
  OpenShowcase("StadiumButton", "BullSideButton");
  Click(Ref<GameObject>(&Named("SelectButton")));
  Transform& first = Named("Level1").transform();
  std::vector<float> scales;
  for (int frame = 0; frame < 22; ++frame) {
    const float s = first.localScale().x;
    // Equal neighbours are dropped, so frames in which the scale rests do not matter. Only
    // neighbours are compared, because the same scale rightly comes back on the way down.
    if (scales.empty() || std::abs(scales.back() - s) > 1e-4f) scales.push_back(s);
    world.RunFrames(1);
  }
  // The full size from before the effect, then 0 up to 1.2 in tenths, down to 0.8 and back to 0.9,
  // where it rests: 19 different steps out of 22 frames.
  const std::vector<float> expected = {1.0f, 0,    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f,
                                       0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.1f, 1.0f,
                                       0.9f, 0.8f, 0.9f};
  ASSERT_EQ(scales.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 1e-4f) << i;
  // The last button rests at the same size by then, so the grid does not scale in one button after
  // another for longer than this.
  EXPECT_NEAR(Named("Level10").transform().localScale().x, 0.9f, 1e-4f);
}

TEST_F(HomeMenusTest, WithoutEnergyALevelOpensTheEnergyOfferAndBuyingOneLetsItLoad) {
  Start();
  // Enough for one energy point at 100, with 50 left over to show the exact price.
  db().AddCash(150);
  energy().energyPoints = 0;
  OpenShowcase("StadiumButton", "BullSideButton");
  SelectAndOpenLevels();
  Press("Level1");
  ASSERT_TRUE(IsShown("EnergyPopup"));
  // The refused press must not record a chosen level, or a later load could start from it.
  EXPECT_FALSE(store().Has("CurrentLevel"));
  EXPECT_FALSE(IsShown("LoadingPanel"));
  Press("EnergyCashButton");
  EXPECT_EQ(energy().energyPoints, 1);
  EXPECT_EQ(db().GetCash(), 50);
  EXPECT_EQ(TextOf("CashText"), "50") << "a cash purchase writes the plain number";
  Press("EnergyCloseButton");
  Click(Ref<GameObject>(&Named("Level1")));
  EXPECT_TRUE(IsShown("LoadingPanel"));
  // The stored level counts from zero, so the button named Level1 stores 0.
  EXPECT_EQ(store().GetInt("CurrentLevel"), 0);
  ASSERT_TRUE(world.RunUntil(
      [] { return SceneManager::ActiveSceneName() == content::kGameScene; }, 2));
}

TEST_F(HomeMenusTest, EnergyForCashRefusesWhatItCannotSell) {
  Start();
  // The first two rows test each refusal alone, with 99 just short of the price and 100 just
  // enough. In the third both reasons hold and the cash message wins, so cash is checked before
  // energy. The last row is a sale that fills the energy to 10.
  const struct {
    int cash, points;
    const char* toast;
    int cashAfter, pointsAfter;
  } cases[] = {{99, 3, "Not Enough Cash", 99, 3},
               {100, 10, "Energy Already Full", 100, 10},
               {50, 10, "Not Enough Cash", 50, 10},
               {150, 9, "", 50, 10}};
  for (const auto& c : cases) {
    // Sets the balance to an exact amount whatever the case before left. From 50 to 150 the
    // difference is -100, and subtracting that adds 100.
    db().SubtractCash(db().GetCash() - c.cash);
    energy().energyPoints = c.points;
    // A message from the case before would otherwise still be there, and the last case expects
    // none.
    UiSystem::Get().toasts().Clear();
    OpenStore("EnergyTab");
    Press("EnergyCashButton");
    EXPECT_EQ(Toast::CurrentText(), c.toast) << c.cash << "/" << c.points;
    EXPECT_EQ(db().GetCash(), c.cashAfter);
    EXPECT_EQ(energy().energyPoints, c.pointsAfter);
    Press("StoreBackButton");
  }
  EXPECT_EQ(TextOf(Store::instance->energyText), "Energy Full") << "the last purchase filled it";
  EXPECT_EQ(TextOf(Store::instance->energyTextPopup), "Energy Full");
  // One more frame gives the countdown the chance to write over the text, which it must not do at
  // full energy.
  world.RunFrames(1);
  EXPECT_EQ(TextOf(Store::instance->energyText), "Energy Full") << "and the countdown stopped";
}

TEST_F(HomeMenusTest, StoreVideosPayOrSayThereIsNone) {
  Start();
  OpenStore();
  Press("CoinsVideoButton");
  EXPECT_EQ(Toast::CurrentText(), Store::kNoVideo);
  // No reward may stay pending after a refusal, or the next video to end could pay for this
  // button.
  EXPECT_EQ(Store::instance->currentReward(), Store::kNone);
  EXPECT_TRUE(Events("rewarded_video_ads").empty());

  // From here on a video is available and pays at once.
  GrantVideos();
  Press("CoinsVideoButton");
  EXPECT_EQ(db().GetCoins(), 1000);
  EXPECT_EQ(TextOf("CoinsText"), "1,000");
  Press("CashTab");
  Press("CashVideoButton");
  EXPECT_EQ(TextOf("CashText"), "1,000");
  const std::vector<Json> events = Events("rewarded_video_ads");
  ASSERT_EQ(events.size(), 2u);
  // Comparing the whole text of the parameters also catches a field too many, which checks of
  // single fields would miss.
  EXPECT_EQ(events[0]["params"].dump(),
            R"({"ad_type":"rewarded_ad","placement":"store","reward":"coins","status":true})");

  // Energy by video: 8 points end at 10, not 12; the countdown text is emptied.
  energy().energyPoints = 8;
  // The countdown writes its text as frames run, so the change in points needs a few before it
  // shows.
  world.RunFrames(2);
  Press("EnergyTab");
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // text begins with the prefix. The time after it is left open.
  EXPECT_EQ(TextOf("EnergyText").rfind("Next Refill In  ", 0), 0u);
  Press("EnergyVideoButton");
  EXPECT_EQ(energy().energyPoints, 10);
  EXPECT_EQ(TextOf("EnergyText"), "");
  EXPECT_TRUE(IsShown("EnergyAnim4"));
  // The two waits close in on the effect's length: still visible after 1.4 seconds, gone after
  // 1.6.
  world.RunSeconds(1.4f);
  EXPECT_TRUE(IsShown("EnergyAnim4"));
  world.RunSeconds(0.2f);
  EXPECT_FALSE(IsShown("EnergyAnim4"));
  Press("EnergyVideoButton");  // at full energy the video still plays
  EXPECT_EQ(energy().energyPoints, 10);
}

TEST_F(HomeMenusTest, TheRefillCountdownAndTheOnePointEffect) {
  // Works without a scene, so it is checked before the start. 125 seconds are 2 minutes and 5
  // seconds: the seconds are padded to two digits, the minutes are not.
  EXPECT_EQ(Store::RefillText(125), "Next Refill In  2:05");
  EXPECT_EQ(Store::RefillText(545), "Next Refill In  9:05");
  Start();
  db().AddCash(1000);
  energy().energyPoints = 5;
  OpenStore("EnergyTab");
  world.RunFrames(2);
  EXPECT_EQ(TextOf("EnergyText"), "Next Refill In  10:00");
  Press("EnergyCashButton");
  world.RunSeconds(0.8f);
  Press("EnergyCashButton");  // restarts the effect's second
  // This is 1.3 seconds after the first purchase but only 0.5 after the second, so the effect is
  // visible only if the second one restarted it. Another 0.6 makes 1.1 after the second, and it is
  // gone.
  world.RunSeconds(0.5f);
  EXPECT_TRUE(IsShown("EnergyAnim1"));
  world.RunSeconds(0.6f);
  EXPECT_FALSE(IsShown("EnergyAnim1"));
  // Switching to the open tab does nothing, not even a click.
  EXPECT_EQ(SoundsOf([&] { Press("EnergyTab"); }), 0);
  EXPECT_EQ(SoundsOf([&] { Press("CoinsTab"); }), 1);
}

// Adds access to the showcase. The component is looked up on each call, so a call after a scene
// load gets the new scene's one.
class ShowcaseTest : public HomeMenusTest {
 protected:
  BullSelection& selection() { return The<BullSelection>(); }
};

TEST_F(ShowcaseTest, PricesBuyingAndTheNotEnoughPanel) {
  Start();
  OpenShowcase("StadiumButton", "BullSideButton");
  EXPECT_TRUE(IsShown("SelectButton"));
  EXPECT_FALSE(IsShown("BuyButton"));
  EXPECT_FALSE(IsShown("PrevButton"));
  Press("NextButton");
  world.RunFrames(25);
  EXPECT_TRUE(IsShown("BuyButton"));
  EXPECT_EQ(TextOf("PriceText"), "2000");

  // One coin below the price of 2000. The single coin added later makes the balance exactly equal
  // to it, which has to be enough.
  db().AddCoins(1999);
  Press("BuyButton");
  EXPECT_TRUE(IsShown("NotEnoughPanel"));
  EXPECT_EQ(db().GetCoins(), 1999);
  EXPECT_FALSE(selection().bullOwned(1));
  Press("NotEnoughCloseButton");

  db().AddCoins(1);
  Press("BuyButton");
  EXPECT_EQ(db().GetCoins(), 0);
  EXPECT_EQ(store().GetInt("Vehicle1"), 1);
  EXPECT_TRUE(IsShown("SelectButton"));
  EXPECT_EQ(TextOf("CoinsText"), "000");
  const std::vector<Json> bought = Events("purchase_Item");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]["params"]["item_name"], "Bull1");
  EXPECT_EQ(bought[0]["params"]["item_price"], 2000);
  // The amount reported is the balance after the price was taken, not before.
  EXPECT_EQ(bought[0]["params"]["current_amount"], 0);

  // The not-enough panel leads to the store.
  Press("NextButton");
  world.RunFrames(25);
  Press("BuyButton");
  Press("NotEnoughStoreButton");
  EXPECT_TRUE(IsShown("StorePanel"));
  EXPECT_FALSE(IsShown("NotEnoughPanel"));
}

TEST_F(ShowcaseTest, TheHumanSideSellsTeamsForCashAndTheyWearTheFlag) {
  Start();
  OpenShowcase("StadiumButton", "HumanSideButton");
  EXPECT_TRUE(IsShown("ShowcaseTeams"));
  EXPECT_FALSE(IsShown("ShowcaseBulls"));
  EXPECT_TRUE(IsShown("TeamSpecs"));
  EXPECT_FALSE(IsShown("BullSpecs"));
  EXPECT_TRUE(IsShown("SelectButton")) << "team 0 is owned";
  // Copied by name because the lookups go by name, and only the team on show can be found.
  const std::string first = selection().teams[0]->name();
  EXPECT_TRUE(IsShown(first));
  EXPECT_EQ(The<CameraRotate>().desiredDistance, BullSelection::kTeamDistance);
  EXPECT_EQ(selection().itemCount(), 8);
  EXPECT_TRUE(selection().dataError().empty()) << selection().dataError();

  selection().Next();
  world.RunFrames(25);
  const std::string second = selection().teams[1]->name();
  EXPECT_TRUE(IsShown(second));
  EXPECT_FALSE(IsShown(first));
  EXPECT_EQ(TextOf("PriceText"), "1500");
  EXPECT_EQ(Named("CurrencyIcon").GetComponent<UiImage>()->sprite, Sprites().cash);
  db().AddCoins(5000);  // coins buy bulls, not teams
  Press("BuyButton");
  EXPECT_TRUE(IsShown("NotEnoughPanel"));
  Press("NotEnoughCloseButton");
  db().AddCash(1500);
  Press("BuyButton");
  EXPECT_EQ(db().GetCash(), 0);
  // The coins were there when the team was refused and are untouched after the sale, so neither
  // step took the wrong currency.
  EXPECT_EQ(db().GetCoins(), 5000);
  EXPECT_EQ(store().GetInt("Team1"), 1);
  const std::vector<Json> bought = Events("purchase_Item");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]["params"]["item_type"], "Player");
  EXPECT_EQ(bought[0]["params"]["item_name"], second);
  EXPECT_EQ(bought[0]["params"]["currency_type"], "cash");

  // The flag row dresses the team's chest badge through the humans' flag material.
  Press("Flag1");
  // The cloth takes over the shared flag material while frames run, so the badge is read one frame
  // after the press.
  world.RunFrames(1);
  const MeshRenderer* badge =
      Named(second).transform().Find("Model/Body/Flag")->gameObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(badge->material.texture, FlagMaterials::Get().playerFlagMat.atlas);
  EXPECT_NEAR(badge->material.textureOffset.x, 0.2f, 1e-6f);
  EXPECT_NEAR(badge->material.textureOffset.y, 0.8f, 1e-6f);

  Press("SelectButton");
  EXPECT_EQ(store().GetInt("CurrentTeam"), 1);
  // Select stores the choice of both sides, so the bull is written too although only teams were
  // looked at.
  EXPECT_EQ(store().GetInt("CurrentBull"), 0);
}

TEST_F(ShowcaseTest, SteppingGlidesOneItemAtATimeAndStopsAtTheEnds) {
  Start();
  OpenShowcase("StadiumButton", "BullSideButton");
  CameraRotate& cam = The<CameraRotate>();
  Press("NextButton");
  EXPECT_TRUE(cam.isMoving);
  // The request is dropped, not queued: the index stays at 1 and the glide ends at Bull1.
  selection().Next();  // arrives while the glide runs
  EXPECT_EQ(selection().currentBull(), 1);
  world.RunFrames(25);
  EXPECT_FALSE(cam.isMoving);
  EXPECT_EQ(cam.targetObject.Get(), &Named("Bull1"));
  // Seven steps would reach the last bull, index 8, from index 1. The other three test that
  // stepping stops at the end instead of wrapping round.
  for (int i = 0; i < 10; ++i) {
    selection().Next();
    world.RunFrames(25);
  }
  EXPECT_EQ(selection().currentBull(), 8);
  EXPECT_FALSE(IsShown("NextButton"));
  EXPECT_TRUE(IsShown("PrevButton"));
  EXPECT_EQ(FindGameObject("Bull7"), nullptr) << "only the item showcased stands";
}

TEST_F(ShowcaseTest, StatsClimbFromZeroTowardTheItem) {
  Start();
  Press("PlayButton");
  Press("StadiumButton");
  EXPECT_EQ(TextOf("PowerText"), "<none>");
  Click(Ref<GameObject>(&Named("BullSideButton")));
  // Read before the test runs a frame, to catch the value the climb starts from.
  EXPECT_EQ(TextOf("PowerText"), "0 %");
  world.RunFrames(1);
  // Each frame covers a twentieth of the way still to go. Toward 40 the first adds 2, and the
  // second adds 38 * 0.05 = 1.9, giving 3.9.
  EXPECT_NEAR(selection().shownStats()[0], 40 * 0.05f, 1e-4f);
  EXPECT_EQ(TextOf("PowerText"), "2 %");
  world.RunFrames(1);
  EXPECT_NEAR(selection().shownStats()[0], 2 + 38 * 0.05f, 1e-4f);
  // The steps shrink with the distance: by the same rule 40 * 0.95^202, about 0.001, is left after
  // 202 frames, which the text must still show as 40.
  world.RunFrames(200);
  EXPECT_EQ(TextOf("PowerText"), "40 %");
  EXPECT_EQ(TextOf("ControlText"), "55 %");
}

TEST_F(ShowcaseTest, FreeFlagsDressTheBullAndLockedOnesAreOfferedForAVideo) {
  Start();
  OpenShowcase("StadiumButton", "BullSideButton");
  FlagMaterials& flags = FlagMaterials::Get();
  EXPECT_EQ(flags.bullFlagMat.textureOffset, Vec2(0, 0.8f));
  Press("Flag2");
  EXPECT_NEAR(flags.bullFlagMat.textureOffset.x, 0.4f, 1e-6f);
  EXPECT_NEAR(flags.playerFlagMat.textureOffset.y, 0.8f, 1e-6f);

  Press("Flag7");
  ASSERT_TRUE(IsShown("FlagVideoPanel"));
  EXPECT_EQ(Named("TargetFlag").GetComponent<UiImage>()->sprite, SpriteOf("Flag7"));
  GrantVideos();
  Press("FlagVideoButton");
  EXPECT_FALSE(IsShown("FlagVideoPanel"));
  EXPECT_EQ(store().GetInt("Flag7"), 1);
  // A flag button's first child is its lock.
  EXPECT_FALSE(Named("Flag7").transform().GetChild(0)->gameObject().activeSelf());
  // The video only unlocks the flag. The bull goes on wearing Flag2 until the unlocked button is
  // pressed a second time.
  EXPECT_NEAR(flags.bullFlagMat.textureOffset.x, 0.4f, 1e-6f) << "the flag is not worn yet";
  EXPECT_NEAR(flags.bullFlagMat.textureOffset.y, 0.8f, 1e-6f);
  Press("Flag7");
  // The offsets tested here fit an atlas of five flags to a row, with the first row at y 0.8 and
  // 0.2 between neighbours. Flag 7 is in column 2 of the second row, so x is 2 * 0.2 = 0.4 and y
  // is 0.8 - 0.2 = 0.6.
  EXPECT_NEAR(flags.bullFlagMat.textureOffset.x, 0.4f, 1e-6f);
  EXPECT_NEAR(flags.bullFlagMat.textureOffset.y, 0.6f, 1e-6f);
  // The showcased bull's cloth wears it.
  const MeshRenderer* cloth =
      Named("Bull0").transform().Find("Model/Body/Flag")->gameObject().GetComponent<MeshRenderer>();
  world.RunFrames(1);
  EXPECT_EQ(cloth->material.texture, flags.bullFlagMat.atlas);
  EXPECT_NEAR(cloth->material.textureOffset.y, 0.6f, 1e-6f);

  // Unlocked for good: the next home load shows no lock.
  world.LoadSceneNow(content::kHomeScene);
  world.RunFrames(1);
  OpenShowcase("StadiumButton", "BullSideButton");
  EXPECT_FALSE(Named("Flag7").transform().GetChild(0)->gameObject().activeSelf());
  // A flag that was not unlocked still has its lock, so the reload did not simply hide them all.
  EXPECT_TRUE(Named("Flag8").transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(ShowcaseTest, SelectStoresBothChoicesAndClosingResetsTheCamera) {
  Start();
  // Makes bull 2 owned without a purchase. Bull 1 stays for sale in between, and stepping past it
  // must still be possible.
  db().SetBull(2);
  OpenShowcase("StadiumButton", "BullSideButton");
  selection().Next();
  world.RunFrames(25);
  selection().Next();
  world.RunFrames(25);
  ASSERT_TRUE(IsShown("SelectButton")) << "bull 2 is owned";
  CameraRotate& cam = The<CameraRotate>();
  // Turned away from its resting angle first, so that the -15 and 10 degrees below can only come
  // from the reset.
  cam.xDeg = 70;
  Press("SelectButton");
  EXPECT_EQ(store().GetInt("CurrentBull"), 2);
  EXPECT_EQ(store().GetInt("CurrentTeam"), 0) << "the human side was never opened";
  EXPECT_TRUE(IsShown("LevelPanel"));
  EXPECT_EQ(cam.xDeg, -15.0f);
  EXPECT_EQ(cam.yDeg, 10.0f);
}

}  // namespace
}  // namespace hs::test
