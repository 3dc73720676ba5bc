// The front end's components in small scenes of their own: the showcase's data check, the
// daily prize handler's lifetime, and the level load behind its progress bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/DatabaseManager.h"
#include "game/frontend/BullSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Store.h"
#include "game/services/EnergyRefill.h"
#include "kits/analytics/AnalyticsService.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

class FrontendTest : public WorldTest {
 protected:
  FrontendTest() {
    SettingsStore::OpenGlobal(dir.path());
    AnalyticsService::Instance().Initialize({dir.path(), {}});
    CreateGameObject("db").AddComponent<DatabaseManager>();
    CreateGameObject("energy").AddComponent<EnergyRefill>();
  }
  ~FrontendTest() override {
    AnalyticsService::Instance().Shutdown();
    SettingsStore::SetGlobal(nullptr);
  }
  static DatabaseManager& db() { return *DatabaseManager::instance; }

  // A showcase of `bulls` items whose price and stat arrays have the given lengths, on an
  // object created hidden so that its fields are in place when it wakes.
  BullSelection& Showcase(size_t bulls, size_t prices, size_t stats, size_t flags) {
    GameObject& o = CreateGameObject("selection");
    o.SetActive(false);
    BullSelection& s = o.AddComponent<BullSelection>();
    for (size_t i = 0; i < bulls; ++i) {
      s.bulls.emplace_back(&CreateGameObject("Bull" + std::to_string(i)));
    }
    s.priceBulls.assign(prices, 100);
    for (auto* stat : {&s.powerBull, &s.staminaBull, &s.speedBull, &s.controlBull}) {
      stat->assign(stats, 50);
    }
    for (size_t i = 0; i < flags; ++i) {
      RectTransform& rt = CreateUiObject("Flag" + std::to_string(i));
      CreateUiObject("Lock", rt);
      s.flagButtons.emplace_back(&rt.gameObject().AddComponent<Button>());
    }
    s.buyButton = &CreateGameObject("buy");
    s.selectButton = &CreateGameObject("select");
    s.nextButton = &CreateGameObject("next");
    s.prevButton = &CreateGameObject("prev");
    return s;
  }

  TempDir dir;
};

TEST_F(FrontendTest, ShowcaseArraysThatDisagreeAreReportedOnceAndCut) {
  db().SetCurrentCharacterType(CharacterType::Bull);
  LogCapture capture;
  BullSelection& s = Showcase(5, 4, 5, 27);
  s.gameObject().SetActive(true);
  ASSERT_FALSE(s.dataError().empty());
  EXPECT_NE(s.dataError().find("bulls 5, prices 4"), std::string::npos) << s.dataError();
  EXPECT_NE(s.dataError().find("27 flags"), std::string::npos) << s.dataError();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_EQ(s.bulls.size(), 4u);
  EXPECT_EQ(s.flagButtons.size(), 25u);
  EXPECT_EQ(s.itemCount(), 4);

  // Stepping to the end never reads past the arrays; without a store nothing writes labels.
  ASSERT_FALSE(Store::instance);
  for (int i = 0; i < 6; ++i) s.Next();
  EXPECT_EQ(s.currentBull(), 3);
  db().AddCoins(100);
  s.BuyBull();
  EXPECT_TRUE(s.bullOwned(3));
  EXPECT_EQ(db().GetCoins(), 0);
  s.SetFlag(24);
  s.SetFlag(25);  // cut away: ignored
}

TEST_F(FrontendTest, ArraysThatAgreeRaiseNothing) {
  LogCapture capture;
  BullSelection& s = Showcase(3, 3, 3, 5);
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.dataError().empty());
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(FrontendTest, TheDailyPrizeHandlerGoesWithTheMenuWhetherDisabledOrDestroyed) {
  GameObject& o = CreateGameObject("menu");
  o.AddComponent<MainMenu>();
  ASSERT_EQ(ClaimPrizeEvent::handlerCount(), 1);
  o.SetActive(false);
  EXPECT_EQ(ClaimPrizeEvent::handlerCount(), 0);
  o.SetActive(true);
  ASSERT_EQ(ClaimPrizeEvent::handlerCount(), 1);
  ClaimPrizeEvent::Raise(1);
  EXPECT_EQ(db().GetCoins(), 5000);

  // Destroyed while enabled (a scene unloading): the calendar can raise safely afterwards.
  Destroy(o);
  world.RunFrames(1);
  EXPECT_EQ(ClaimPrizeEvent::handlerCount(), 0);
  ClaimPrizeEvent::Raise(1);
  EXPECT_EQ(db().GetCoins(), 5000);
}

TEST_F(FrontendTest, EachCalendarDayPaysItsPrize) {
  MainMenu& menu = CreateGameObject("menu").AddComponent<MainMenu>();
  const struct {
    int day, coins, cash, bull;
  } cases[] = {{1, 5000, 0, -1},  {2, 0, 0, 4},  {3, 0, 10000, -1}, {4, 20000, 0, -1},
               {5, 30000, 0, -1}, {6, 0, 40000, -1}, {7, 0, 0, 8},  {8, 0, 0, -1},
               {0, 0, 0, -1}};
  for (const auto& c : cases) {
    const int coins = db().GetCoins(), cash = db().GetCash();
    menu.OnClaimPrizeDailyRewards(c.day);
    EXPECT_EQ(db().GetCoins() - coins, c.coins) << c.day;
    EXPECT_EQ(db().GetCash() - cash, c.cash) << c.day;
    if (c.bull >= 0) {
      EXPECT_EQ(db().GetBull(c.bull), 1) << c.day;
    }
  }
  EXPECT_EQ(db().GetBull(5), 0);
}

TEST_F(FrontendTest, TheLoadingBarFollowsTheLoadUntilTheLevelOpens) {
  int prepared = 0;
  SceneManager::Register("m_game", SceneDefinition{[](Scene&) { CreateGameObject("level"); },
                                                   {[&] { ++prepared; }, [&] { ++prepared; },
                                                    [&] { ++prepared; }}});
  GameObject& panel = CreateGameObject("levels");
  panel.SetActive(false);
  LevelSelection& levels = panel.AddComponent<LevelSelection>();
  RectTransform& sliderRect = CreateUiObject("slider");
  levels.loadingSlider = &sliderRect.gameObject().AddComponent<Slider>();
  levels.loadingPanel = &CreateGameObject("loading");
  levels.loadingPanel->SetActive(false);
  panel.SetActive(true);

  levels.SelectLevel(2);
  EXPECT_EQ(db().GetCurrentLevel(), 2);
  EXPECT_TRUE(levels.loadingPanel->activeSelf());
  // The scene switch destroys the selection with its panel: only the bar's own handle is read.
  const Ref<Slider> bar = levels.loadingSlider;
  std::vector<float> seen;
  for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != "m_game"; ++i) {
    world.RunFrames(1);
    if (bar) seen.push_back(bar->value());
  }
  ASSERT_EQ(SceneManager::ActiveSceneName(), "m_game");
  EXPECT_EQ(prepared, 3);
  // One step is prepared per frame, and the bar shows each third of the work in turn.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NEAR(seen[seen.size() - 2], 0.3f, 1e-4f);
  EXPECT_NEAR(seen[seen.size() - 1], 0.6f, 1e-4f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace hs::test
