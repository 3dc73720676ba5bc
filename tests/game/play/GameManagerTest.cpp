// The gameplay hub in the real "m_game" scene, driven by the tests' own level set-up.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiImage.h"
#include "game/play/AnimatorParameters.h"
#include "game/play/DebugKeys.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {
namespace {

// Plays whole levels through the gameplay hub and checks its panels, labels, phase, saved values
// and reported events. A test fills testLevel first, then calls Enter to load the level and
// usually Play to get past the instruction panel, and then advances the world by frames or
// simulated seconds. Advertising is replaced through PlayHooks, whose callbacks run inside the
// hub's own calls. Saved progress, balances and energy carry over from one Enter to the next
// within a test, while each scene load makes a new hub, so gm() has to be asked again after a
// load.
class GameManagerTest : public PlayTest {};

TEST_F(GameManagerTest, CreationCopiesTheProfileSpendsEnergyAndReportsTheStart) {
  Boot();
  // The profile is written between Boot and Enter because the hub copies it when the scene creates
  // it.
  db().AddCoins(1234);
  db().AddCash(40000);
  db().SetCurrentBull(3);
  db().SetCurrentTeam(2);
  int banners = 0;
  // The banner is requested during creation, so the hook has to be in place before Enter.
  PlayHooks::Current().showBanner = [&] { ++banners; };
  Enter(Environment::Stadium, CharacterType::Bull, 2);

  EXPECT_EQ(gm().currentLevel, 2);
  EXPECT_EQ(gm().currentBull, 3);
  EXPECT_EQ(gm().currentPlayer, 2);
  EXPECT_EQ(gm().currentEnvironment, Environment::Stadium);
  EXPECT_EQ(gm().currentCharacterType, CharacterType::Bull);
  EXPECT_EQ(gm().startCoins, 1234);
  EXPECT_EQ(TextOf(gm().coinsTextGameplay), "1,234");
  EXPECT_EQ(TextOf(gm().cashTextGameplay), "40,000");
  EXPECT_TRUE(Shown(gm().instructionsPanel));
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  // The hub remembers the points from before the level was paid for: 10 saved, 9 left after the
  // one point it costs.
  EXPECT_EQ(gm().lastSavedEnergyPoints, 10);
  EXPECT_EQ(energy().energyPoints, 9);
  EXPECT_EQ(store().GetInt("IsInGame"), 1);
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_NE(gm().setup(), nullptr);

  const std::vector<Json> starts = Events("level_start");
  ASSERT_EQ(starts.size(), 1u);
  // Comparing the dumped text pins the names, order and values of the parameters together.
  EXPECT_EQ(starts[0]["params"].dump(), R"({"level_no":2,"player_mode":1,"game_mode":0})");

  // The next frame paints the nine points left and starts the refill countdown.
  world.RunFrames(2);
  const Transform& bar = gm().energyBar->transform();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(bar.GetChild(i)->gameObject().GetComponent<UiImage>()->sprite,
              i < 9 ? gm().energyBarUp : gm().energyBarDown)
        << "energy image " << i;
  }
  EXPECT_EQ(TextOf(gm().energyText), "Next Refill In  10 : 00");
}

TEST_F(GameManagerTest, TypingAddsOneCharacterPerTwoWaitsAndPlayKeepsThePartTyped) {
  testLevel.instruction = "Hit all civilians in given time";
  Enter(Environment::Stadium, CharacterType::Bull);
  // Each 0.01 s wait ends on the next 1/60 s frame, so a character takes two frames.
  world.RunFrames(10);
  const std::string partial = TextOf(gm().instructionText);
  // Ten frames at two frames a character give about five characters. The bounds are loose so that
  // the exact frame on which typing starts does not matter.
  EXPECT_GT(partial.size(), 2u);
  EXPECT_LT(partial.size(), testLevel.instruction.size());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(testLevel.instruction.rfind(partial, 0), 0u) << partial;

  Click(gm().instructionsPanel, "Rim/Card/PlayButton");
  EXPECT_FALSE(Shown(gm().instructionsPanel));
  // The instruction panel closes with the click, but the gameplay panel follows after a short
  // delay that 0.6 s covers.
  world.RunSeconds(0.6f);
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  const std::string stopped = TextOf(gm().instructionText);
  // The whole instruction has 31 characters, about 62 frames or just over one second, so two more
  // seconds would finish it if the typing were still running.
  world.RunSeconds(2);
  EXPECT_EQ(TextOf(gm().instructionText), stopped);
  EXPECT_LT(stopped.size(), testLevel.instruction.size());

  // Left alone, the whole instruction appears.
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunSeconds(3);
  EXPECT_EQ(TextOf(gm().instructionText), testLevel.instruction);
}

// A level time in seconds with the two labels it must produce. For 65 the first is 65 / 60 = 1 and
// 65 % 60 = 5, shown as "1 : 5"; one tick later 64 seconds give "1 : 04".
struct TimerCase {
  int levelTime;
  const char* first;
  const char* afterTick;
};

class TimerTextTest : public PlayTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTextTest, FirstDisplayIsUnpaddedThenSecondsHaveTwoDigits) {
  testLevel.levelTime = GetParam().levelTime;
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().StartGame();
  // Waiting for the label itself starts the measurement at the frame where it appears, not at
  // StartGame, which is followed by a delay. The label must then hold for 0.9 s and change within
  // the next 0.2 s, which brackets a one-second tick.
  ASSERT_TRUE(world.RunUntil([&] { return TextOf(gm().timerText) == GetParam().first; }, 1));
  world.RunSeconds(0.9f);
  EXPECT_EQ(TextOf(gm().timerText), GetParam().first);
  ASSERT_TRUE(world.RunUntil([&] { return TextOf(gm().timerText) == GetParam().afterTick; }, 0.2f))
      << TextOf(gm().timerText);
  EXPECT_EQ(gm().timeLeft, GetParam().levelTime - 1);
}

// The last row crosses a minute: 600 seconds show "10 : 0", and 599 are 9 minutes and 59 seconds.
INSTANTIATE_TEST_SUITE_P(Times, TimerTextTest,
                         ::testing::Values(TimerCase{65, "1 : 5", "1 : 04"},
                                           TimerCase{9, "0 : 9", "0 : 08"},
                                           TimerCase{600, "10 : 0", "9 : 59"}));

TEST_F(GameManagerTest, WithoutPlayTimeTheTimerHoldsItsTime) {
  testLevel.levelTime = 5;
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  gm().canPlayTime = false;
  world.RunSeconds(1.5f);
  const std::string held = TextOf(gm().timerText);
  const int left = gm().timeLeft;
  // Eight seconds exceed the level's whole five, so a timer that kept running would have reached
  // zero and opened the offer.
  world.RunSeconds(8);
  EXPECT_EQ(TextOf(gm().timerText), held);
  EXPECT_EQ(gm().timeLeft, left);
  EXPECT_GT(left, 0);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  gm().canPlayTime = true;
  // One second for each tick still owed, plus slack for the timer to take up again.
  world.RunSeconds(left + 1.5f);
  EXPECT_EQ(gm().timeLeft, 0);
}

// The animator state expected at ten seconds left for one pairing. The bull side gets 1 in the
// stadium and on the seesaw, the other side gets 2 on the seesaw, and the remaining rows stay at
// 0.
struct StateCase {
  Environment environment;
  CharacterType side;
  int state;
};

class TimerStateTest : public PlayTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(TimerStateTest, TenSecondsLeftSetsTheTimerState) {
  testLevel.levelTime = 12;
  Enter(GetParam().environment, GetParam().side);
  Play();
  // The level starts at 12, so only one tick has passed here and the state must still be 0. The
  // next second brings the second tick, 12 - 2 = 10, where the state may change.
  world.RunSeconds(1.5f);
  EXPECT_EQ(gm().timerAnimator->GetInteger("state"), 0);
  world.RunSeconds(1.0f);
  ASSERT_EQ(gm().timeLeft, 10);
  EXPECT_EQ(gm().timerAnimator->GetInteger("state"), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimerStateTest,
                         ::testing::Values(StateCase{Environment::Stadium, CharacterType::Bull, 1},
                                           StateCase{Environment::Seesaw, CharacterType::Bull, 1},
                                           StateCase{Environment::Seesaw, CharacterType::Player, 2},
                                           StateCase{Environment::Street, CharacterType::Bull, 0},
                                           StateCase{Environment::Stadium, CharacterType::Player,
                                                     0}));

TEST_F(GameManagerTest, TimeUpOffersExtraTimeAndDecliningFails) {
  testLevel.levelTime = 2;
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  world.RunSeconds(3.2f);
  EXPECT_TRUE(Shown(gm().addTimePanel));
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().bullControlsPanel));
  // The offer freezes the game, so it can wait for an answer for as long as the player likes.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(TextOf(gm().timerText), "0 : 00");

  // No video can be had: a toast, and the offer stays.
  ClickIn(gm().addTimePanel, "AddTimeButton");
  EXPECT_EQ(Toast::CurrentText(), "Video ad not available at this time");
  EXPECT_TRUE(Shown(gm().addTimePanel));
  // An attempt that finds no video is not reported as a rewarded video.
  EXPECT_TRUE(Events("rewarded_video_ads").empty());

  ClickIn(gm().addTimePanel, "CancelButton");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  // The level is decided at the click itself, while the fail panel comes after a delay. Code that
  // asks whether the level is over must therefore not rely on the panel being visible.
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
  world.RunSeconds(1.2f);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
  EXPECT_EQ(Events("level_finish").size(), 1u);
}

TEST_F(GameManagerTest, WatchedExtraTimeGivesThirtySecondsOnceThenTimeUpFails) {
  testLevel.levelTime = 1;
  Enter(Environment::Seesaw, CharacterType::Bull);
  int shown = 0;
  PlayHooks::Current().isRewardedAdAvailable = [] { return true; };
  // The reward arrives inside the click, so its effects can be checked as soon as ClickIn returns.
  PlayHooks::Current().showRewardedAd = [&] {
    ++shown;
    gm().RewardUser();  // the facade reports the video watched to the end
  };
  Play();
  world.RunSeconds(2.2f);
  ASSERT_TRUE(Shown(gm().addTimePanel));
  ClickIn(gm().addTimePanel, "AddTimeButton");
  EXPECT_EQ(shown, 1);
  // The reward's kind stays readable after it has been paid, so this value alone does not mean
  // that a reward is still owed.
  EXPECT_EQ(gm().currentReward(), PendingReward::ExtraTime);
  EXPECT_TRUE(gm().isTimeAdded());
  EXPECT_EQ(gm().timeLeft, 30);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  EXPECT_TRUE(Shown(gm().bullControlsPanel));
  const std::vector<Json> videos = Events("rewarded_video_ads");
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(
      videos[0]["params"].dump(),
      R"({"ad_type":"rewarded_ad","placement":"gameplay","reward":"add_time","status":true})");

  // The two waits bracket the thirty seconds granted: still playing after 29.5 s, over by 31.5 s.
  // Since time was already added once, the second time-up fails the level without another offer.
  world.RunSeconds(29.5f);
  EXPECT_FALSE(gm().isGameOver());
  world.RunSeconds(2);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_FALSE(Shown(gm().addTimePanel));
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
}

TEST_F(GameManagerTest, SurvivingTheTimeIsAWinNotAnOffer) {
  testLevel.levelTime = 2;
  testLevel.timeUpIsWin = true;
  testLevel.celebrationSeconds = 1;
  Enter(Environment::Seesaw, CharacterType::Player);
  Play();
  world.RunSeconds(3.2f);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  // The win is settled in two steps. Control is taken away when the time runs out, and the level
  // counts as over, with its 2,000 coins paid, only after the one-second celebration.
  EXPECT_FALSE(gm().canControl);
  world.RunSeconds(1);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(db().GetCoins(), 2000);
  // An empty reason shows that the failing path was not taken as well.
  EXPECT_EQ(TextOf(gm().failReasonText), "");
}

TEST_F(GameManagerTest, KnockDownsCountTowardsTheTargetAndCompleteAfterTheCelebration) {
  testLevel.target = 2;
  Enter(Environment::Street, CharacterType::Bull);
  Play();
  gm().CivilianKill();
  EXPECT_EQ(TextOf(gm().killsText), "1     2");
  // Three seconds are longer than the celebration checked below, so a level that wrongly
  // celebrated the first of two knock-downs would be over by now.
  world.RunSeconds(3);
  EXPECT_FALSE(gm().isGameOver());
  gm().CivilianKill();
  EXPECT_EQ(TextOf(gm().killsText), "2     2");
  world.RunSeconds(1.5f);
  EXPECT_FALSE(gm().isGameOver());  // still celebrating
  world.RunSeconds(1);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(db().GetCoins(), 2000);
  EXPECT_EQ(db().GetCash(), 2000);
}

// One completion and its effect on the saved counter of unlocked levels. The counter rises only
// when the level played equals it: level 0 with counter 0 gives 1, while replaying level 2 with
// counter 5 leaves 5.
struct UnlockCase {
  Environment environment;
  CharacterType side;
  int level;
  int counterBefore;
  int counterAfter;
  int maxLevels;
};

class UnlockTest : public PlayTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, CompletionRaisesTheCounterOnlyFromTheFrontier) {
  const UnlockCase& c = GetParam();
  Boot();
  // The counter, bull and team are saved before Enter so that the new hub starts from them. Bull
  // and team get different numbers, so an item name taken from the wrong side would show up below.
  db().SetLevelsUnlocked(c.environment, c.side, c.counterBefore);
  db().SetCurrentBull(2);
  db().SetCurrentTeam(3);
  Enter(c.environment, c.side, c.level);
  // Completion is accepted straight from the instruction panel, so these cases need no Play and no
  // waiting.
  gm().MissionComplete();
  EXPECT_EQ(gm().maxLevels, c.maxLevels);
  EXPECT_EQ(store().GetInt(DatabaseManager::LevelsUnlockedKey(c.environment, c.side)),
            c.counterAfter);
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  EXPECT_EQ(store().GetInt("Cash"), 2000);
  // The unlock event is tied to the counter actually moving; a replayed level reports only its
  // finish.
  EXPECT_EQ(Events("content_unlock").size(), c.counterAfter != c.counterBefore ? 1u : 0u);
  const std::vector<Json> finishes = Events("level_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0]["params"]["level_no"], c.level);
  EXPECT_EQ(finishes[0]["params"]["item_name"],
            c.side == CharacterType::Bull ? "Bull2" : "Player3");
}

// Levels count from 0, so a finished mode has a counter equal to maxLevels, one past its last
// level. The street has 15 levels where the others have 10, hence level 9 is the end in the
// stadium but raises the street's counter in mid-list.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnlockTest,
    ::testing::Values(UnlockCase{Environment::Stadium, CharacterType::Bull, 0, 0, 1, 10},
                      UnlockCase{Environment::Stadium, CharacterType::Bull, 2, 5, 5, 10},
                      UnlockCase{Environment::Stadium, CharacterType::Bull, 9, 9, 10, 10},
                      UnlockCase{Environment::Seesaw, CharacterType::Player, 9, 10, 10, 10},
                      UnlockCase{Environment::Street, CharacterType::Player, 14, 14, 15, 15},
                      UnlockCase{Environment::Street, CharacterType::Bull, 9, 9, 10, 15},
                      UnlockCase{Environment::Street, CharacterType::Bull, 14, 14, 15, 15}));

TEST_F(GameManagerTest, NextGoesToTheFollowingLevelAndHomeAfterTheLast) {
  Enter(Environment::Stadium, CharacterType::Bull, 3);
  gm().MissionComplete();
  // The buttons appear only when the complete screen has finished counting, so Next cannot be used
  // earlier.
  world.RunSeconds(6);
  ASSERT_TRUE(missionButtonsShown());
  Click(gm().missionCompletePanel, "Rim/Card/Buttons/NextButton");
  EXPECT_TRUE(Shown(gm().adsCallerEnd));
  // The scene changes on the following frame, not inside the click. From here on gm() is the hub
  // of the new level.
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kGameScene);
  EXPECT_EQ(store().GetInt("CurrentLevel"), 4);
  EXPECT_EQ(gm().currentLevel, 4);
  // Each level entered costs a point: 10 became 9 for level 3 and 8 for level 4.
  EXPECT_EQ(energy().energyPoints, 8);

  // With the counter at 9, level 9 is both the frontier and the last of the stadium's ten.
  // Completing it raises the counter to 10, but CurrentLevel stays at 9 because there is no level
  // to go on to.
  db().SetLevelsUnlocked(Environment::Stadium, CharacterType::Bull, 9);
  Enter(Environment::Stadium, CharacterType::Bull, 9);
  gm().MissionComplete();
  world.RunSeconds(6);
  Click(gm().missionCompletePanel, "Rim/Card/Buttons/NextButton");
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  EXPECT_EQ(store().GetInt("CurrentLevel"), 9);
  EXPECT_EQ(store().GetInt("BullStadiumLevelsUnlocked"), 10);
}

TEST_F(GameManagerTest, ASecondEndIsIgnored) {
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  gm().MissionFail(FailReason::LevelFailed);
  gm().MissionComplete();
  // The first end wins: the failure leaves no reason behind and the repeated completion pays
  // nothing, so the balance remains one reward.
  EXPECT_EQ(TextOf(gm().failReasonText), "");
  EXPECT_EQ(db().GetCoins(), 2000);
  world.RunSeconds(2);
  EXPECT_FALSE(Shown(gm().missionFailPanel));
  EXPECT_TRUE(Shown(gm().missionCompletePanel));

  Enter(Environment::Street, CharacterType::Player);
  gm().MissionFail(FailReason::LevelFailed);
  gm().MissionComplete();
  EXPECT_EQ(TextOf(gm().failReasonText), "Level Failed");
  // Still the 2,000 of the first level: completing after a failure neither pays nor unlocks, as
  // the single unlock event confirms.
  EXPECT_EQ(db().GetCoins(), 2000);
  EXPECT_EQ(Events("level_finish").size(), 2u);
  EXPECT_EQ(Events("content_unlock").size(), 1u);
}

TEST_F(GameManagerTest, AWinInTheLastSecondsStaysAWin) {
  testLevel.levelTime = 3;
  testLevel.target = 1;
  testLevel.celebrationSeconds = 5;
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  // One tick has gone, so two of the three seconds remain when the target is reached, against five
  // seconds of celebration.
  world.RunSeconds(1.2f);
  gm().CivilianKill();
  const int left = gm().timeLeft;
  // The celebration outlasts the seconds that were left: the timer stopped at the target.
  world.RunSeconds(6);
  EXPECT_EQ(gm().timeLeft, left);
  EXPECT_FALSE(Shown(gm().addTimePanel)) << "no extra time offered after a win";
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(db().GetCoins(), 2000);
  EXPECT_NE(TextOf(gm().failReasonText), "Time's Up");
  EXPECT_FALSE(Shown(gm().missionFailPanel));
  EXPECT_EQ(Events("level_finish").size(), 1u);
}

TEST_F(GameManagerTest, PlayPressedTwiceStartsOneTimer) {
  testLevel.levelTime = 20;
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().StartGame();
  gm().StartGame();
  world.RunSeconds(0.7f);
  EXPECT_EQ(gm().phase(), LevelPhase::Playing);
  world.RunSeconds(4);
  // Four ticks take 20 down to 16. Two timers side by side would have taken it to 12.
  EXPECT_EQ(gm().timeLeft, 16) << "one tick a second, not two";
}

TEST_F(GameManagerTest, AnExtraTimeGrantAfterDecliningLeavesTheLevelFailed) {
  testLevel.levelTime = 1;
  Enter(Environment::Stadium, CharacterType::Bull);
  PlayHooks::Current().isRewardedAdAvailable = [] { return true; };
  PlayHooks::Current().showRewardedAd = [] {};  // the video plays on; its reward arrives later
  Play();
  world.RunSeconds(2.2f);
  ASSERT_TRUE(Shown(gm().addTimePanel));
  ClickIn(gm().addTimePanel, "AddTimeButton");
  EXPECT_EQ(gm().currentReward(), PendingReward::ExtraTime);
  ClickIn(gm().addTimePanel, "CancelButton");
  ASSERT_TRUE(gm().isGameOver());

  // The grant arrives after the level was decided and has to be dropped. Accepting it would
  // restart the clock and bring the gameplay panel back on a level already reported as failed.
  gm().RewardUser();
  EXPECT_EQ(gm().phase(), LevelPhase::Failed);
  EXPECT_FALSE(gm().isTimeAdded());
  EXPECT_FALSE(gm().timerRoutine);
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  world.RunSeconds(2);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
}

// A hub method to call while the extra time offer is open. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct OutOfTurnCase {
  const char* name;
  void (GameManager::*call)();
};

class OutOfTurnTest : public PlayTest, public ::testing::WithParamInterface<OutOfTurnCase> {};

TEST_P(OutOfTurnTest, TheExtraTimeOfferWaitsForItsAnswer) {
  testLevel.levelTime = 1;
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  world.RunSeconds(2.2f);
  ASSERT_TRUE(Shown(gm().addTimePanel));
  (gm().*GetParam().call)();
  // None of the calls may touch the offer. Each would otherwise move the level to another phase,
  // start time again or swap the panels while the question is unanswered.
  EXPECT_EQ(gm().phase(), LevelPhase::ExtraTimeOffer);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(gm().addTimePanel));
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().pausePanel));
  // A completion let through here would have paid 2,000 coins.
  EXPECT_EQ(db().GetCoins(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OutOfTurnTest,
    ::testing::Values(OutOfTurnCase{"Resume", &GameManager::Resume},
                      OutOfTurnCase{"Pause", &GameManager::Pause},
                      OutOfTurnCase{"StartGameInvoke", &GameManager::StartGameInvoke},
                      OutOfTurnCase{"MissionComplete", &GameManager::MissionComplete},
                      OutOfTurnCase{"RewardWithNoVideoStarted", &GameManager::RewardUser}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, RestartWithoutEnergyOpensTheEnergyPanelAndStays) {
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  // Emptied after Enter, because entering the level spends a point itself.
  energy().energyPoints = 0;
  Click(gm().gameplayPanel, "PauseButton");
  ASSERT_TRUE(Shown(gm().pausePanel));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The handle turns false when its hub is destroyed. It therefore tells a level that stayed,
  // checked first, from one that was reloaded, checked after the second restart.
  const Ref<GameManager> before = GameManager::instance;
  ClickIn(gm().pausePanel, "RestartButton");
  EXPECT_TRUE(Shown(gm().energyBarPanel));
  world.RunFrames(3);
  EXPECT_TRUE(before);
  EXPECT_EQ(GameManager::instance, before);
  EXPECT_TRUE(Events("level_restart").empty());

  // With a point again, the same button reloads the level.
  ClickIn(gm().energyBarPanel, "CloseButton");
  EXPECT_FALSE(Shown(gm().energyBarPanel));
  // One point is just enough: the reload spends it and leaves 0.
  energy().energyPoints = 1;
  ClickIn(gm().pausePanel, "RestartButton");
  EXPECT_FALSE(Shown(gm().adsCallerEnd));  // paused: no end-of-level ad
  world.RunFrames(1);
  EXPECT_FALSE(before);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(energy().energyPoints, 0);
  // The restart was made from the pause, so the new level must also undo the time scale of 0.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  const std::vector<Json> restarts = Events("level_restart");
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0]["params"].dump(),
            R"({"level_no":0,"environment_type":0,"character_type":1})");
}

TEST_F(GameManagerTest, PauseFreezesTheTimerAndResumeGoesOn) {
  int rectangles = 0, hidden = 0;
  Enter(Environment::Stadium, CharacterType::Bull);
  // The rectangle banner belongs to the pause: it is shown once on pausing and hidden once on
  // resuming, which the two counters check.
  PlayHooks::Current().showRectangleBanner = [&] { ++rectangles; };
  PlayHooks::Current().hideRectangleBanner = [&] { ++hidden; };
  Play();
  world.RunSeconds(2.2f);
  Click(gm().gameplayPanel, "PauseButton");
  EXPECT_TRUE(gm().isPaused());
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_EQ(rectangles, 1);
  const int left = gm().timeLeft;
  // Frames go on being run while the time scale is 0, so a timer that ignored the scale would lose
  // five seconds here.
  world.RunSeconds(5);
  EXPECT_EQ(gm().timeLeft, left);
  ClickIn(gm().pausePanel, "ResumeButton");
  EXPECT_FALSE(gm().isPaused());
  EXPECT_FALSE(Shown(gm().pausePanel));
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  EXPECT_EQ(hidden, 1);
  world.RunSeconds(2);
  EXPECT_LT(gm().timeLeft, left);
}

TEST_F(GameManagerTest, EscPausesAndResumesOnlyALevelInPlay) {
  testLevel.target = 1;
  // With one target and no celebration, a single knock-down below decides the level almost at
  // once.
  testLevel.celebrationSeconds = 0;
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunFrames(1);
  PressKey(kKeyEscape);
  EXPECT_FALSE(gm().isPaused()) << "the mission panel is not play";

  Play();
  PressKey(kKeyEscape);
  EXPECT_TRUE(gm().isPaused());
  EXPECT_TRUE(Shown(gm().pausePanel));
  const int left = gm().timeLeft;
  world.RunSeconds(3);
  EXPECT_EQ(gm().timeLeft, left);
  PressKey(kKeyEscape);
  EXPECT_FALSE(gm().isPaused());
  EXPECT_FALSE(Shown(gm().pausePanel));
  EXPECT_TRUE(Shown(gm().gameplayPanel));

  gm().CivilianKill();
  world.RunSeconds(1);
  ASSERT_TRUE(gm().isGameOver());
  PressKey(kKeyEscape);
  EXPECT_FALSE(gm().isPaused()) << "a decided level has nothing to pause";
  EXPECT_FALSE(Shown(gm().pausePanel));
}

TEST_F(GameManagerTest, TheMissionPanelShowsTheControlsOfTheDeviceLastUsed) {
  Input& input = Input::Get();
  // One pad serves both sides of the loop. Being connected is not enough to change the hint; a
  // device has to be used.
  const int pad = input.ConnectSyntheticGamepad();
  for (const CharacterType side : kSides) {
    SCOPED_TRACE(side == CharacterType::Bull ? "bull" : "team");
    Enter(Environment::Stadium, side);
    world.RunFrames(2);
    Transform* hint = gm().instructionsPanel->transform().Find("Rim/Card/ControlHintText");
    ASSERT_NE(hint, nullptr);
    const Text& text = *hint->gameObject().GetComponent<Text>();
    // An input made on one device and a piece of text the hint must then contain.
    struct Step {
      std::function<void()> press;
      const char* shows;
    };
    const bool bull = side == CharacterType::Bull;
    // Each step moves to another device, so the hint has to change every time. On the second side
    // the key press follows a touch, which also checks the way back to the keyboard.
    const Step steps[] = {
        {[&] { PressKey(kKeyN); }, bull ? "SPACE: charge" : "SPACE: jump"},
        {[&] {
           // The button pressed is not the one the hint names: any use of the pad makes it the
           // device last used.
           input.InjectGamepadButton(pad, GamepadButton::Y, true);
           world.RunFrames(1);
           input.InjectGamepadButton(pad, GamepadButton::Y, false);
         },
         bull ? "A: charge" : "A: jump"},
        {[&] {
           input.InjectTouch(7, TouchPhase::Began, {5, 5});
           world.RunFrames(1);
           input.InjectTouch(7, TouchPhase::Ended, {5, 5});
         },
         "II: pause"},
    };
    for (const Step& step : steps) {
      step.press();
      world.RunFrames(2);
      EXPECT_NE(text.text.find(step.shows), std::string::npos) << text.text;
    }
  }
}

TEST_F(GameManagerTest, DebugKeysCompleteFailAndPlayOnlyWhenAskedFor) {
  testLevel.target = 1;
  testLevel.celebrationSeconds = 0;
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunFrames(1);
  // Off, as in a player's game: none of them does anything.
  ASSERT_FALSE(DebugKeysEnabled());
  for (int key : {kKeyN, kKeyP, kKeyO}) PressKey(key);
  // Long enough for a start set off by the keys to have opened the gameplay panel, so the
  // unchanged instruction panel means something.
  world.RunSeconds(0.6f);
  EXPECT_TRUE(Shown(gm().instructionsPanel));
  EXPECT_FALSE(gm().isGameOver());
  EXPECT_EQ(db().GetCoins(), 0);

  SetDebugKeysEnabled(true);
  PressKey(kKeyN);
  EXPECT_FALSE(Shown(gm().instructionsPanel));
  world.RunSeconds(0.6f);
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  // This key counts a knock-down rather than ending the level directly. It completes the level
  // here because the target is 1 and there is no celebration.
  PressKey(kKeyP);
  EXPECT_EQ(gm().killsCounter, 1);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(db().GetCoins(), 2000);

  Enter(Environment::Stadium, CharacterType::Bull);
  // Failing works from the instruction panel too, without the level being played first.
  PressKey(kKeyO);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
  // The switch is not part of the hub and outlives the scene, so it is put back for the tests that
  // follow.
  SetDebugKeysEnabled(false);
}

// The saved rating state before one completion, whether the panel must appear, and the count
// afterwards.
struct RateCase {
  int isRated;
  int countBefore;
  bool panel;
  int countAfter;
};

class RateUsRuleTest : public PlayTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUsRuleTest, ThePanelComesEveryFifthCompletionUntilRated) {
  Boot();
  store().SetInt("IsRated", GetParam().isRated);
  store().SetInt("RateUsCount", GetParam().countBefore);
  Enter(Environment::Stadium, CharacterType::Bull);
  Play();
  gm().MissionComplete();
  EXPECT_EQ(Shown(gm().rateUsPanel), GetParam().panel);
  EXPECT_EQ(store().GetInt("RateUsCount"), GetParam().countAfter);
  world.RunSeconds(1.5f);
  // The rating panel holds the end screen back: the complete panel appears by itself only when no
  // rating is asked for.
  EXPECT_EQ(Shown(gm().missionCompletePanel), !GetParam().panel);
}

// The completion is counted first and the panel comes on multiples of five: 4 becomes 5 and asks,
// 5 becomes 6 and does not. Once rated, the count no longer moves. At 2147483647, the largest
// 32-bit int, it stays where it is, since adding one would overflow.
INSTANTIATE_TEST_SUITE_P(Counts, RateUsRuleTest,
                         ::testing::Values(RateCase{0, 4, true, 5}, RateCase{0, 5, false, 6},
                                           RateCase{0, 9, true, 10}, RateCase{0, 0, false, 1},
                                           RateCase{1, 4, false, 4},
                                           RateCase{0, 2147483647, false, 2147483647}));

TEST_F(GameManagerTest, RatingOpensTheStorePageForFourStarsOrMore) {
  // A small script takes the place of the system's opener and appends its argument to a file, so
  // the test sees which page was asked for without starting a browser.
  const std::filesystem::path record = dir.path() / "opened.txt";
  const std::filesystem::path opener = dir.path() / "opener.sh";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << record.string() << "'\n";
  // The script must be executable to be run as the opener.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application::SetOpener(opener.string());

  for (int stars : {2, 5}) {
    Boot();
    // The first round saves IsRated as 1, which would keep the panel away in the second. The count
    // of 4 makes the next completion the fifth.
    store().SetInt("IsRated", 0);
    store().SetInt("RateUsCount", 4);
    Enter(Environment::Stadium, CharacterType::Bull);
    gm().MissionComplete();
    ASSERT_TRUE(Shown(gm().rateUsPanel));
    EXPECT_FALSE(gm().rateNowButton->interactable);
    ClickIn(gm().rateUsPanel, "Star" + std::to_string(stars));
    EXPECT_EQ(gm().rateStars(), stars);
    EXPECT_TRUE(gm().rateNowButton->interactable);
    for (int j = 0; j < 5; ++j) {
      // The stars fill from the left: for 2, images 0 and 1 are yellow and 2 to 4 gray.
      EXPECT_EQ(gm().starsImage[j]->sprite, j < stars ? gm().yellowStar : gm().grayStar);
    }
    ClickIn(gm().rateUsPanel, "RateNowButton");
    EXPECT_FALSE(Shown(gm().rateUsPanel));
    EXPECT_EQ(store().GetInt("IsRated"), 1);
    world.RunSeconds(1.5f);
    EXPECT_TRUE(Shown(gm().missionCompletePanel));
  }
  Application::SetOpener("xdg-open");

  const std::vector<Json> rates = Events("rate_us");
  ASSERT_EQ(rates.size(), 2u);
  // A low rating is reported like a high one, although only four stars or more lead to the store
  // page.
  EXPECT_EQ(rates[0]["params"].dump(), R"({"action":true,"rate_result":2})");
  EXPECT_EQ(rates[1]["params"].dump(), R"({"action":true,"rate_result":5})");
  // The opener runs on its own; wait for its one line.
  std::string opened;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // The file is opened anew on each try because it does not exist until the script has
        // written to it.
        std::ifstream in(record);
        return static_cast<bool>(std::getline(in, opened));
      },
      10));
  EXPECT_EQ(opened, "https://play.google.com/store/apps/details?id=" + Application::identifier());
}

TEST_F(GameManagerTest, RateLaterShowsTheEndScreenAndAsksAgainLater) {
  Boot();
  // Completion raises 9 to 10, a multiple of five, so the panel appears.
  store().SetInt("RateUsCount", 9);
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  ClickIn(gm().rateUsPanel, "LaterButton");
  EXPECT_FALSE(Shown(gm().rateUsPanel));
  // Left at 0, so the panel can return when the count reaches the next multiple of five.
  EXPECT_EQ(store().GetInt("IsRated"), 0);
  world.RunSeconds(1.5f);
  EXPECT_TRUE(Shown(gm().missionCompletePanel));
  const std::vector<Json> rates = Events("rate_us");
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0]["params"].dump(), R"({"action":false,"rate_result":0})");
}

TEST_F(GameManagerTest, TheCompleteScreenCountsUpAndThenShowsItsButtons) {
  Boot();
  // Starting with 500 makes the total, 2,500, differ from the reward of 2,000, so mixed-up labels
  // would be noticed.
  db().AddCoins(500);
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  world.RunSeconds(1.5f);
  EXPECT_TRUE(Shown(gm().missionCompletePanel));
  EXPECT_FALSE(missionButtonsShown());
  world.RunSeconds(0.8f);
  const std::string counting = TextOf(gm().coinsEarnedTextGameComplete);
  // In mid-count the label already has its final wording and only the number is short of 2,000.
  EXPECT_EQ(counting.rfind("Coins Reward: ", 0), 0u);
  EXPECT_NE(counting, "Coins Reward: 2,000");
  world.RunSeconds(6);
  EXPECT_EQ(TextOf(gm().coinsEarnedTextGameComplete), "Coins Reward: 2,000");
  EXPECT_EQ(TextOf(gm().cashEarnedTextGameComplete), "Cash Reward: 2,000");
  EXPECT_EQ(TextOf(gm().totalCoinsGameComplete), "Coins: 2,500");
  EXPECT_EQ(TextOf(gm().totalCashTextGameComplete), "Cash: 2,000");
  EXPECT_TRUE(gm().missionCompleteAnimator->GetBool("flag"));
  EXPECT_TRUE(missionButtonsShown());
}

// A coin balance and the label the fail screen must end on.
struct FailCountCase {
  int coins;
  const char* finalText;
};

class FailScreenTest : public PlayTest, public ::testing::WithParamInterface<FailCountCase> {};

TEST_P(FailScreenTest, TheFailScreenCountsToTheBalance) {
  Boot();
  db().AddCoins(GetParam().coins);
  Enter(Environment::Street, CharacterType::Bull);
  gm().MissionFail(FailReason::LevelFailed);
  // Before the count starts the label holds the plain number, without padding or thousands
  // separator: 5000 reads "Coins: 5000" here and "Coins: 5,000" at the end.
  EXPECT_EQ(TextOf(gm().coinsTextGameover), "Coins: " + std::to_string(GetParam().coins));
  world.RunSeconds(1.2f);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
  world.RunSeconds(3);
  EXPECT_EQ(TextOf(gm().coinsTextGameover), GetParam().finalText);
  EXPECT_EQ(TextOf(gm().cashTextGameover), "Cash: 000");
}

// The counted number has at least three digits, so 0 becomes "000" and 30 becomes "030", while
// larger balances get their separator.
INSTANTIATE_TEST_SUITE_P(Balances, FailScreenTest,
                         ::testing::Values(FailCountCase{0, "Coins: 000"},
                                           FailCountCase{30, "Coins: 030"},
                                           FailCountCase{5000, "Coins: 5,000"}));

TEST_F(GameManagerTest, CheckpointsMoveTheMarkerAndShowTheMessageForThreeSeconds) {
  Enter(Environment::Stadium, CharacterType::Player);
  Play();
  StadiumPlayerLevelInfo record;
  // Two checkpoints, each a position and a rotation. Their z values differ so that the marker's
  // place shows which one was used.
  record.checkPointPos = {Pose{{1, 0, 2}, {0, 0, 0}}, Pose{{5, 0, 9}, {0, 90, 0}}};
  gm().levelRecord = record;
  GameObject& marker = CreateGameObject("EndPointStadium");
  gm().endPointStadium = &marker;

  // CheckEnd takes a number of checkpoints and not an index: with two in the record, 1 is not the
  // end and 2 is.
  EXPECT_FALSE(gm().CheckEnd(1));
  gm().SetNextCheckPoint(1);
  // SetNextCheckPoint does take an index, so 1 means the second pose, whose z is 9.
  EXPECT_NEAR(marker.transform().position().z, 9, 1e-4);
  EXPECT_EQ(TextOf(gm().infoText), "Move to Next CheckPoint");
  EXPECT_TRUE(Shown(GameManager::ParentOf(gm().infoText)));
  // The checks at 2.8 s and 3.2 s bracket the three seconds. It is the label's parent that is
  // shown and hidden, not the label.
  world.RunSeconds(2.8f);
  EXPECT_TRUE(Shown(GameManager::ParentOf(gm().infoText)));
  world.RunSeconds(0.4f);
  EXPECT_FALSE(Shown(GameManager::ParentOf(gm().infoText)));
  EXPECT_TRUE(gm().CheckEnd(2));
}

TEST_F(GameManagerTest, TheIntroFlyComesBeforeTheTypingAndCanBeSkipped) {
  testLevel.introFly = true;
  Enter(Environment::Stadium, CharacterType::Player);
  StadiumPlayerLevelInfo record;
  record.cameraFlyStartPos = Pose{{0, 20, -30}, {20, 0, 0}};
  record.cameraFlyEndPos = Pose{{0, 5, -8}, {10, 0, 0}};
  // The record is put in after Enter but before the fly starts, which happens within the next 1.1
  // s, so the fly takes its poses from here.
  gm().levelRecord = record;
  IntroFly& fly = *gm().humanCamera->GetComponent<IntroFly>();
  EXPECT_FALSE(Shown(gm().instructionsPanel));
  world.RunSeconds(1.1f);
  EXPECT_TRUE(fly.enabled());
  EXPECT_EQ(fly.endPos, record.cameraFlyEndPos);
  EXPECT_EQ(fly.startPos, record.cameraFlyStartPos);
  ASSERT_TRUE(Shown(gm().skipButtonStadiumPlayer));
  EXPECT_EQ(TextOf(gm().instructionText), "");

  // Skipping must do all that the end of the fly would: stop it, hide the button and open the
  // instruction panel so that the typing can begin.
  Click(gm().skipButtonStadiumPlayer);
  EXPECT_FALSE(fly.enabled());
  EXPECT_FALSE(Shown(gm().skipButtonStadiumPlayer));
  EXPECT_TRUE(Shown(gm().instructionsPanel));
  world.RunSeconds(3);
  EXPECT_EQ(TextOf(gm().instructionText), testLevel.instruction);
}

TEST_F(GameManagerTest, EnergyBoughtWithCash) {
  Boot();
  // A point costs 100 cash. Of 199, one purchase leaves 99, one short of the next.
  db().AddCash(199);
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunFrames(2);
  gm().OpenEnergyBarPanel();
  ClickIn(gm().energyBarPanel, "EnergyWithCashButton");
  EXPECT_EQ(db().GetCash(), 99);
  EXPECT_EQ(energy().energyPoints, 10);
  EXPECT_EQ(TextOf(gm().energyText), "Energy Full");
  EXPECT_EQ(gm().energyBar->transform().GetChild(9)->gameObject().GetComponent<UiImage>()->sprite,
            gm().energyBarUp);
  EXPECT_TRUE(Shown(gm().energyAnim1));
  world.RunSeconds(1.2f);
  EXPECT_FALSE(Shown(gm().energyAnim1));

  // Short of cash comes first, whatever the energy.
  ClickIn(gm().energyBarPanel, "EnergyWithCashButton");
  EXPECT_EQ(Toast::CurrentText(), "Not Enough Cash");
  EXPECT_EQ(db().GetCash(), 99);

  // Now 99 + 1 covers the price, so the full energy is what refuses the purchase, and the cash
  // must stay at 100.
  db().AddCash(1);
  world.RunSeconds(2.5f);  // the first toast has gone
  ClickIn(gm().energyBarPanel, "EnergyWithCashButton");
  EXPECT_EQ(Toast::CurrentText(), "Energy Already Full");
  EXPECT_EQ(db().GetCash(), 100);

  energy().energyPoints = 3;
  ClickIn(gm().energyBarPanel, "EnergyWithCashButton");
  EXPECT_EQ(db().GetCash(), 0);
  EXPECT_EQ(energy().energyPoints, 4);
}

TEST_F(GameManagerTest, APairWithoutASetUpBuildsNothingAndStartsNoTimer) {
  ModeSetups::Unregister(Environment::Street, CharacterType::Player);
  Enter(Environment::Street, CharacterType::Player);
  EXPECT_EQ(gm().setup(), nullptr);
  // The start is reported and the point spent by the hub itself, whether or not the mode has a
  // set-up.
  EXPECT_EQ(Events("level_start").size(), 1u);
  EXPECT_EQ(energy().energyPoints, 9);
  Play();
  world.RunSeconds(2);
  EXPECT_FALSE(gm().timerRoutine);
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  // The knock-down is counted, but without a set-up there is no target for it to complete.
  gm().CivilianKill();
  EXPECT_EQ(gm().killsCounter, 1);
  EXPECT_FALSE(gm().isGameOver());
}

}  // namespace
}  // namespace hs::test

namespace hs::test {
namespace {

// Covers what the hub pays out for pick-ups and watched videos, and how the labels catch up with
// the saved balance.
class RewardsTest : public PlayTest {
 protected:
  // A rewarded video that is always there and always watched to the end.
  void VideosWatched() {
    PlayHooks::Current().isRewardedAdAvailable = [] { return true; };
    // The hub is looked up when the video ends and not captured beforehand, so the hook always
    // pays the current scene's hub.
    PlayHooks::Current().showRewardedAd = [] { GameManager::instance->RewardUser(); };
  }
};

// A hub method that starts a video, with the coins and energy expected after one payment. The
// coins include the 2,000 already won by completing the level.
struct RepeatCase {
  const char* name;
  void (GameManager::*video)();
  int coins;
  int energy;
};

class RewardRepeatTest : public RewardsTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RewardRepeatTest, AVideoReportedTwicePaysOnce) {
  Enter(Environment::Stadium, CharacterType::Bull);
  PlayHooks::Current().isRewardedAdAvailable = [] { return true; };
  PlayHooks::Current().showRewardedAd = [] {
    GameManager::instance->RewardUser();
    GameManager::instance->RewardUser();  // the network reports the same video again
  };
  // Low enough that the four points of an energy video show in full, 2 + 4 = 6, and that a second
  // payment would be seen as 10.
  energy().energyPoints = 2;
  gm().MissionComplete();
  world.RunSeconds(8);
  (gm().*GetParam().video)();
  EXPECT_EQ(db().GetCoins(), GetParam().coins);
  EXPECT_EQ(energy().energyPoints, GetParam().energy);

  // The next video started pays again.
  (gm().*GetParam().video)();
  // Each video adds coins - 2000 to the level's 2,000. The double reward thus ends at 2 * 4000 -
  // 2000 = 6000, and the energy video leaves 2 * 2000 - 2000 = 2000.
  EXPECT_EQ(db().GetCoins(), 2 * GetParam().coins - 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Videos, RewardRepeatTest,
    ::testing::Values(RepeatCase{"DoubleReward", &GameManager::DoubleReward, 4000, 2},
                      RepeatCase{"Energy", &GameManager::EnergyWithVideo, 2000, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, PickUpsCountTheLabelUpToTheNewBalance) {
  Enter(Environment::Street, CharacterType::Bull);
  Play();
  gm().CoinPick();
  EXPECT_TRUE(Shown(gm().coinAnimator));
  // The second pick-up arrives while the label is still counting towards 100, so the count has to
  // be turned to the new balance of 200.
  world.RunSeconds(0.2f);
  gm().CoinPick();
  gm().CashPick();
  // The balance is saved at the pick-up; only the label lags behind, so it must never be read as
  // the amount owned.
  EXPECT_EQ(store().GetInt("Coins"), 200);
  EXPECT_EQ(store().GetInt("Cash"), 100);
  world.RunSeconds(0.5f);
  EXPECT_NE(TextOf(gm().coinsTextGameplay), "200");  // still counting
  world.RunSeconds(1.0f);
  EXPECT_EQ(TextOf(gm().coinsTextGameplay), "200");
  EXPECT_EQ(TextOf(gm().cashTextGameplay), "100");
  EXPECT_FALSE(Shown(gm().coinAnimator));
  EXPECT_FALSE(Shown(gm().cashAnimator));
}

TEST_F(RewardsTest, TheDoubleRewardPaysAgainAndRewritesTheEndScreen) {
  Enter(Environment::Stadium, CharacterType::Bull);
  gm().MissionComplete();
  world.RunSeconds(8);
  ASSERT_TRUE(missionButtonsShown());
  Click(gm().missionCompletePanel, "Rim/Card/Buttons/DoubleRewardButton");
  EXPECT_EQ(Toast::CurrentText(), "Video ad not available at this time");
  EXPECT_EQ(db().GetCoins(), 2000);

  // Set only now, so that the first click above met no video and paid nothing.
  VideosWatched();
  Click(gm().missionCompletePanel, "Rim/Card/Buttons/DoubleRewardButton");
  EXPECT_EQ(gm().currentReward(), PendingReward::DoubleReward);
  EXPECT_EQ(store().GetInt("Coins"), 4000);
  EXPECT_EQ(store().GetInt("Cash"), 4000);
  // The label changes from the reward to the sum of both payments, 2,000 + 2,000.
  EXPECT_EQ(TextOf(gm().coinsEarnedTextGameComplete), "Coins Earned: 4,000");
  EXPECT_EQ(TextOf(gm().cashEarnedTextGameComplete), "Cash Earned: 4,000");
  EXPECT_EQ(TextOf(gm().totalCoinsGameComplete), "Coins: 4,000");
  EXPECT_EQ(TextOf(gm().totalCashTextGameComplete), "Cash: 4,000");
  // The button goes away once used, so the reward can't be doubled again from this screen.
  EXPECT_FALSE(Shown(gm().doubleRewardButton));
  const std::vector<Json> videos = Events("rewarded_video_ads");
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0]["params"]["reward"], "double_coins");
}

TEST_F(RewardsTest, AnEnergyVideoGivesFourPointsUpToTheFull) {
  Enter(Environment::Stadium, CharacterType::Bull);
  VideosWatched();
  world.RunFrames(2);
  gm().OpenEnergyBarPanel();
  energy().energyPoints = 5;
  ClickIn(gm().energyBarPanel, "EnergyWithVideoButton");
  EXPECT_EQ(energy().energyPoints, 9);
  EXPECT_TRUE(Shown(gm().energyAnim4));
  world.RunSeconds(1.6f);
  EXPECT_FALSE(Shown(gm().energyAnim4));
  // 5 + 4 = 9 is still short of ten, so the refill countdown carries on.
  EXPECT_EQ(TextOf(gm().energyText).rfind("Next Refill In  ", 0), 0u);

  energy().energyPoints = 8;
  ClickIn(gm().energyBarPanel, "EnergyWithVideoButton");
  // 8 + 4 would be 12, but energy stops at ten. Being full also ends the countdown and clears its
  // text.
  EXPECT_EQ(energy().energyPoints, 10);
  EXPECT_FALSE(energy().isCountingDown());
  EXPECT_EQ(TextOf(gm().energyText), "");
  const Transform& bar = gm().energyBar->transform();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(bar.GetChild(i)->gameObject().GetComponent<UiImage>()->sprite, gm().energyBarUp);
  }
  // Both videos are reported, including the one whose points were partly cut off by the limit.
  EXPECT_EQ(Events("rewarded_video_ads").size(), 2u);
}

}  // namespace
}  // namespace hs::test
