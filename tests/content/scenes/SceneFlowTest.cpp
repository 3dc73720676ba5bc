// The game's scenes played as a player would: boot, the home page's buttons, the gameplay
// scene from creation through typing and play to completion and failure, and back out
// through next, home and restart, with the profile, the energy and the analytics file checked
// along the way.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/services/SoundManager.h"
#include "tests/content/scenes/HomeTestSupport.h"

namespace hs::test {
namespace {

class SceneFlowTest : public HomeTest {
 protected:
  static std::string HomeLabel(const char* name) { return TextOf(std::string(name)); }
  std::vector<std::string> Params(const char* event, const char* key) {
    std::vector<std::string> values;
    for (const Json& j : Events(event)) values.push_back(j["params"][key].dump());
    return values;
  }
};

TEST_F(SceneFlowTest, BootKeepsTheManagersAndHandsOverToHome) {
  Boot();
  ASSERT_TRUE(DatabaseManager::instance);
  ASSERT_TRUE(EnergyRefill::instance);
  ASSERT_TRUE(SoundManager::instance);
  SoundManager& sm = *SoundManager::instance;
  EXPECT_TRUE(sm.bgAudioSource && sm.soundsAudioSource && sm.crowdAudioSource);
  EXPECT_TRUE(sm.gameplayBgClip && sm.menuBgClip && sm.buttonClickClip && sm.coinsCounting);
  EXPECT_FALSE(sm.civilianDeadMale.empty());
  EXPECT_FALSE(sm.civilianDeadFemale.empty());
  EXPECT_EQ(sm.bgAudioSource->clip(), sm.menuBgClip);
  EXPECT_TRUE(sm.bgAudioSource->isPlaying());
  EXPECT_TRUE(sm.crowdAudioSource->isPlaying());
  EXPECT_EQ(HomeLabel("CoinsText"), "000");
  EXPECT_EQ(HomeLabel("EnergyCountText"), "10/10");

  // A second boot (the scene loaded again) leaves the first managers in charge.
  const Ref<DatabaseManager> db = DatabaseManager::instance;
  const Ref<SoundManager> sound = SoundManager::instance;
  Boot();
  world.RunFrames(1);
  EXPECT_EQ(DatabaseManager::instance, db);
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_EQ(FindObjectsOfType<DatabaseManager>().size(), 1u);
}

TEST_F(SceneFlowTest, APlayerCompletesFailsAndLeavesLevels) {
  testLevel.levelTime = 20;
  testLevel.target = 2;
  testLevel.celebrationSeconds = 1;
  Start();

  // Home: the stadium on the bull side, level 0.
  EnterByMenus("StadiumButton", "BullSideButton");
  ASSERT_EQ(SceneManager::ActiveSceneName(), content::kGameScene);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(gm().currentEnvironment, Environment::Stadium);
  EXPECT_EQ(gm().currentCharacterType, CharacterType::Bull);
  EXPECT_EQ(energy().energyPoints, 9);
  EXPECT_EQ(store().GetInt("IsInGame"), 1);
  EXPECT_EQ(SoundManager::instance->bgAudioSource->clip(), SoundManager::instance->gameplayBgClip);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"level_start"});

  // The mission is typed, then played.
  world.RunSeconds(2.5f);
  EXPECT_EQ(TextOf(gm().instructionText), testLevel.instruction);
  ClickIn(gm().instructionsPanel, "PlayButton");
  world.RunSeconds(0.6f);
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  EXPECT_TRUE(Shown(gm().bullControlsPanel));
  EXPECT_TRUE(Shown(GameManager::ParentOf(gm().timerText)));
  world.RunSeconds(3);
  EXPECT_EQ(TextOf(gm().timerText), "0 : 17");

  // Two knock-downs, the celebration, the reward and the unlock.
  gm().CivilianKill();
  gm().CivilianKill();
  EXPECT_EQ(TextOf(gm().killsText), "2     2");
  world.RunSeconds(1.2f);
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  EXPECT_EQ(store().GetInt("Cash"), 2000);
  EXPECT_EQ(store().GetInt("BullStadiumLevelsUnlocked"), 1);
  EXPECT_EQ(store().GetInt("RateUsCount"), 1);
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"level_start", "content_unlock", "level_finish"}));
  world.RunSeconds(6);
  ASSERT_TRUE(missionButtonsShown());
  EXPECT_EQ(TextOf(gm().totalCoinsGameComplete), "Coins: 2,000");

  // Next: level 1, one more point of energy.
  Click(gm().missionCompletePanel, "Rim/Card/Buttons/NextButton");
  world.RunFrames(1);
  EXPECT_EQ(store().GetInt("CurrentLevel"), 1);
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(energy().energyPoints, 8);
  EXPECT_EQ(Params("level_start", "level_no"), (std::vector<std::string>{"0", "1"}));

  // Pause and go home: the balance shows there.
  Play();
  Click(gm().gameplayPanel, "PauseButton");
  ClickIn(gm().pausePanel, "HomeButton");
  world.RunFrames(1);
  ASSERT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  world.RunFrames(1);
  EXPECT_EQ(HomeLabel("CoinsText"), "2,000");
  EXPECT_EQ(HomeLabel("EnergyCountText"), "8/10");

  // Street, bull side, level 0: the time runs out and the player declines the extra time.
  testLevel.levelTime = 2;
  EnterByMenus("StreetButton", "BullSideButton");
  ASSERT_EQ(SceneManager::ActiveSceneName(), content::kGameScene);
  EXPECT_EQ(store().GetInt("CurrentLevel"), 0);
  Play();
  world.RunSeconds(3.2f);
  ASSERT_TRUE(Shown(gm().addTimePanel));
  ClickIn(gm().addTimePanel, "CancelButton");
  world.RunSeconds(3);
  ASSERT_TRUE(Shown(gm().missionFailPanel));
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
  EXPECT_EQ(TextOf(gm().coinsTextGameover), "Coins: 2,000");
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  EXPECT_EQ(store().GetInt("BullStreetLevelsUnlocked"), 0);
  const std::vector<Json> finishes = Events("level_finish");
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_EQ(finishes[1]["params"].dump(),
            R"({"level_no":0,"player_mode":1,"game_mode":1,"item_name":"Bull0"})");

  // Restart from the fail panel: the same level again, one more point spent.
  const int before = energy().energyPoints;
  ClickIn(gm().missionFailPanel, "RestartButton");
  EXPECT_TRUE(Shown(gm().adsCallerEnd));
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kGameScene);
  EXPECT_FALSE(gm().isGameOver());
  EXPECT_EQ(energy().energyPoints, before - 1);
  EXPECT_EQ(EventNames().back(), "level_start");
  const std::vector<Json> restarts = Events("level_restart");
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0]["params"].dump(),
            R"({"level_no":0,"environment_type":1,"character_type":1})");

  // Leaving by the fail panel's home button.
  gm().MissionFail(FailReason::LevelFailed);
  world.RunSeconds(3);
  ClickIn(gm().missionFailPanel, "HomeButton");
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
}

TEST_F(SceneFlowTest, HomeRefusesALevelWithoutEnergy) {
  Start();
  energy().energyPoints = 0;
  OpenShowcase("SeesawButton", "HumanSideButton");
  SelectAndOpenLevels();
  Press("Level1");
  world.RunFrames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  EXPECT_TRUE(IsShown("EnergyPopup"));
  EXPECT_TRUE(Events("level_start").empty());
  energy().energyPoints = 1;
  Press("EnergyCloseButton");
  PlayLevelButton(1);
  EXPECT_EQ(gm().currentEnvironment, Environment::Seesaw);
  EXPECT_EQ(gm().currentCharacterType, CharacterType::Player);
  EXPECT_EQ(energy().energyPoints, 0);
}

}  // namespace
}  // namespace hs::test
