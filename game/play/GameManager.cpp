/*
 * Drives one level from scene load to its outcome and on to the next scene. Awake reads the
 * profile, builds the set-up for the chosen arena and side and spends the level's energy; then
 * come the instruction, play with its countdown, and completion or failure. Steps that change the
 * level's state first ask session_ through Apply and return if it refuses, which keeps late or
 * repeated calls from acting. What differs by mode is handed to setup_, and rewards, energy and
 * end screens to rewards_. Either setup_ or the profile may be absent, so their uses are guarded.
 */
#include "game/play/GameManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/controls/SteeringInput.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/core/StaticObjects.h"
#include "game/play/AnimatorParameters.h"
#include "game/play/DebugKeys.h"
#include "game/play/IntroFly.h"
#include "game/play/ModeSetup.h"
#include "game/play/PlayHooks.h"
#include "game/services/EnergyRefill.h"
#include "game/services/SoundManager.h"

namespace hs {
namespace {
constexpr const char kHomeScene[] = "home";
constexpr const char kKillsGap[] = "     ";
}  // namespace

// --- helpers ---------------------------------------------------------------------------------

void GameManager::Show(const Ref<GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

void GameManager::SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// Gives an empty reference for a missing label or one without a parent. Show ignores empty
// references, so callers can pass the result straight on.
Ref<GameObject> GameManager::ParentOf(const Ref<Text>& label) {
  if (!label) return {};
  Transform* parent = label->transform().parent();
  return parent ? Ref<GameObject>(&parent->gameObject()) : Ref<GameObject>();
}

// Can return null after logging, so callers must test the result before using it.
DatabaseManager* GameManager::Profile() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (!db) Log::Error("GameManager: no DatabaseManager; the profile is not read or written");
  return db;
}

int GameManager::EnergyPoints() const {
  // Without the energy service nothing can refuse a level, so play stays possible.
  return EnergyRefill::instance ? EnergyRefill::instance->energyPoints : EnergyRefill::kMaxEnergy;
}

void GameManager::PlayButtonClick() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->buttonClickClip);
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// --- creation --------------------------------------------------------------------------------

void GameManager::Awake() {
  Application::SetScreenSleep(false);
  instance = this;
  // Pause and the extra-time offer set the time scale to 0, and Home and Restart load a scene
  // without restoring it. This line is what gets a new level moving after leaving from the pause
  // panel.
  Time::SetTimeScale(1);
  CheckWiring("GameManager");

  DatabaseManager* db = Profile();
  if (db) {
    // Without a profile these fields keep the values they already had, and the level is built from
    // those.
    currentLevel = db->GetCurrentLevel();
    currentBull = db->GetCurrentBull();
    currentPlayer = db->GetCurrentTeam();
    currentEnvironment = db->currentEnvironment;
    currentCharacterType = db->currentCharacterType;
    startCoins = db->GetCoins();
    SetText(coinsTextGameplay, MoneyText(db->GetCoins()));
    SetText(cashTextGameplay, MoneyText(db->GetCash()));
  }

  Show(instructionsPanel);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->ChangeBGMusic(sm->gameplayBgClip);

  // Must follow the profile read above, since the arena and side choose the set-up. Build receives
  // this object, with its level and balances already filled in.
  setup_ = ModeSetups::Create(currentEnvironment, currentCharacterType);
  if (setup_) setup_->Build(*this);

  if (EnergyRefill* energy = EnergyRefill::instance.Get()) {
    // Taken before the point is spent, so it holds the count the player arrived with.
    lastSavedEnergyPoints = energy->energyPoints;
    energy->SpendEnergyPoint();
  } else {
    Log::Warning("GameManager: no EnergyRefill; the level costs no energy");
  }

  if (db) db->SetGenericInt("IsInGame", 1);
  PlayHooks::Current().ShowBanner();
  AnalyticsEvents::LevelStart(currentLevel, currentCharacterType, currentEnvironment);
}

void GameManager::OnDestroy() {
  // Clears the shared reference only if it still points here, so a hub that has already replaced
  // this one stays published.
  if (instance.Get() == this) instance.Reset();
}

// --- instruction and intro fly ---------------------------------------------------------------

void GameManager::WriteText(const std::string& text) {
  // The handle is kept so that StartGameInvoke can cut the typing short.
  writeTextRoutine = StartRoutine(TypeInstruction(text));
}

// Takes the text by value because the coroutine goes on across many waits, when a caller's string
// may be gone.
Routine GameManager::TypeInstruction(std::string text) {
  // One character at a time: a UTF-8 sequence goes in whole, never as a broken half.
  for (size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue a character. For the two bytes C3 A9, i stands on C3, A9
    // & C0 gives 80, and end moves to i + 2, so both are appended together.
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    if (instructionText) instructionText->text.append(text, i, end - i);
    i = end;
    co_await StaticObjects::wait_01Seconds;
    co_await StaticObjects::wait_01Seconds;
  }
}

void GameManager::StartCameraFly() {
  IntroFly* fly = humanCamera ? humanCamera->GetComponent<IntroFly>() : nullptr;
  if (!fly) {
    Log::Warning("GameManager: the human camera has no intro fly; typing the mission at once");
    StartWriting();
    return;
  }
  if (const auto* record = CurrentRecord<StadiumPlayerLevelInfo>()) {
    // The path is set before the fly is enabled, so it does not start from old positions. Modes
    // without a stadium-player record keep the positions already on the component.
    fly->startPos = record->cameraFlyStartPos;
    fly->endPos = record->cameraFlyEndPos;
  }
  // If the session refuses, the fly stays disabled and the skip button is not shown.
  if (!session_.Apply(LevelEvent::IntroFlyStarted)) return;
  fly->SetEnabled(true);
  Show(skipButtonStadiumPlayer);
}

void GameManager::SkipCameraFly() {
  if (IntroFly* fly = humanCamera ? humanCamera->GetComponent<IntroFly>() : nullptr) fly->EndFly();
}

void GameManager::StartWriting() {
  // A call refused here types nothing, which keeps two typing routines from mixing their
  // characters in the same label.
  if (!session_.Apply(LevelEvent::IntroFlyEnded)) return;
  // Runs before instructionString is read below, so a text that the set-up changes here is the one
  // that gets typed.
  if (setup_) setup_->OnStartWriting(*this);
  Show(instructionsPanel);
  WriteText(instructionString);
}

// --- start of play and the timer -------------------------------------------------------------

void GameManager::StartGame() {
  Hide(instructionsPanel);
  // The session is asked only when the delay ends. Pressing play twice can therefore schedule two
  // calls, and each has to pass the check in StartGameInvoke.
  Invoke("StartGameInvoke", 0.5f, &GameManager::StartGameInvoke);
}

void GameManager::StartGameInvoke() {
  if (!session_.Apply(LevelEvent::PlayStarted)) return;
  // The player may press play while the instruction is still being typed.
  StopRoutine(writeTextRoutine);
  Show(gameplayPanel);
  if (setup_) setup_->StartPlay(*this);
}

// Does not stop an earlier countdown, and two running together would both take seconds from
// timeLeft. For extra time this holds because TimerRoutine has ended by the time the offer is
// made.
void GameManager::StartTimer(int seconds) {
  timeLeft = seconds;
  timerRoutine = StartRoutine(TimerRoutine());
}

// With timeLeft at 2 the label shows 2, then 1, then 0 at one-second steps, and TimeUp runs one
// second after the 0 appears. The zero is thus on screen for a full second before the level is
// decided.
Routine GameManager::TimerRoutine() {
  co_await StaticWaits::frame;
  SetText(timerText, TimerText(timeLeft, false));
  co_await StaticObjects::waitOneSecond;
  while (true) {
    if (timeLeft <= 0) {
      SetText(timerText, TimerText(timeLeft));
      // This routine ends here; nothing should stop it again through a stale handle.
      timerRoutine = {};
      TimeUp();
      co_return;
    }
    // While canPlayTime is false the loop keeps running and rewrites the same number, so the
    // countdown resumes by itself once the flag is set.
    if (canPlayTime) --timeLeft;
    SetText(timerText, TimerText(timeLeft));
    if (timeLeft == 10 && timerAnimator) {
      const bool seesaw = currentEnvironment == Environment::Seesaw;
      // State 1 is for the bull in the seesaw and stadium arenas, state 2 for the human in the
      // seesaw. In the other combinations the timer label's state is left as it was.
      if (currentCharacterType == CharacterType::Bull &&
          (seesaw || currentEnvironment == Environment::Stadium)) {
        timerAnimator->SetInteger("state", 1);
      } else if (currentCharacterType == CharacterType::Player && seesaw) {
        timerAnimator->SetInteger("state", 2);
      }
    }
    co_await StaticObjects::waitOneSecond;
  }
}

void GameManager::TimeUp() {
  // The mode has first say: if its set-up returns true, time-up is settled and neither the failure
  // nor the offer below follows.
  if (setup_ && setup_->HandleTimeUp(*this)) return;
  // Extra time is offered once: a level that has already had it fails when the clock runs out
  // again.
  if (isTimeAdded()) {
    MissionFail(FailReason::TimesUp);
    return;
  }
  if (!session_.Apply(LevelEvent::TimeRanOut)) return;
  Show(addTimePanel);
  Hide(gameplayPanel);
  Hide(bullControlsPanel);
  // Freezes play behind the offer. PlayOnWithExtraTime and CancelAddTime are the two answers, and
  // both set the scale back to 1.
  Time::SetTimeScale(0);
}

// --- every frame -----------------------------------------------------------------------------

void GameManager::Update() {
  switch (DebugKeyDown()) {
    case DebugKey::Complete:
      // Counts a knock-down first, so the level is completed with at least one.
      CivilianKill();
      MissionComplete();
      break;
    case DebugKey::Fail:
      MissionFail(FailReason::TimesUp);
      break;
    case DebugKey::Play:
      StartGame();
      break;
    case DebugKey::None:
      break;
  }

  rewards_.UpdateEnergyBar();
}

void GameManager::FixedUpdate() {
  if (setup_) setup_->PhysicsStep(*this);
}

// --- knock-downs and checkpoints -------------------------------------------------------------

void GameManager::CivilianKill() {
  ++killsCounter;
  // The target is empty when there is no set-up or the mode has no knock-down goal. The knock-down
  // is still counted and SpecialFXs still runs.
  if (const std::optional<int> target = setup_ ? setup_->KnockDownTarget(*this) : std::nullopt) {
    SetText(killsText, CounterText(killsCounter) + kKillsGap + CounterText(*target));
    // Uses >= because knock-downs can go on past the target; StartCompletionRoutine asks the
    // session before starting another celebration.
    if (killsCounter >= *target) StartCompletionRoutine(setup_->KnockDownCompletion(*this));
  }
  SpecialFXs();
}

RoutineHandle GameManager::StartCompletionRoutine(Routine routine) {
  // A refused start returns an empty handle and leaves the timer running.
  if (!session_.Apply(LevelEvent::CelebrationStarted)) return {};
  // Won: the seconds still left must not run out during the celebration and turn the win
  // into "Time's Up".
  StopRoutine(timerRoutine);
  timerRoutine = {};
  return StartRoutine(std::move(routine));
}

bool GameManager::CheckEnd(int counter) const {
  const auto* record = CurrentRecord<StadiumPlayerLevelInfo>();
  const int checkpoints = record ? static_cast<int>(record->checkPointPos.size()) : 0;
  // With 3 checkpoints, counter 2 gives false and 3 gives true. Without a stadium-player record
  // the number is 0, so a counter of 0 already counts as the end.
  return counter >= checkpoints;
}

void GameManager::SetNextCheckPoint(int counter) {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->CrowdCheer();
  const auto* record = CurrentRecord<StadiumPlayerLevelInfo>();
  // The counter is tested for below zero before the cast to size_t, which would turn -1 into a
  // huge index. When a test fails the end point stays put, but the message is still shown.
  if (record && endPointStadium && counter >= 0 &&
      counter < static_cast<int>(record->checkPointPos.size())) {
    const Pose& pose = record->checkPointPos[static_cast<size_t>(counter)];
    endPointStadium->transform().SetPositionAndRotation(pose.position, pose.rotation());
  }
  SetText(infoText, "Move to Next CheckPoint");
  Show(ParentOf(infoText));
  Invoke("DisableInfoText", 3.0f, &GameManager::DisableInfoText);
}

void GameManager::DisableInfoText() {
  Hide(ParentOf(infoText));
}

void GameManager::StadiumPlayerMissionComplete() {
  if (setup_) setup_->PlayerMissionComplete(*this);
}

void GameManager::StreetPlayerMissionComplete() {
  if (setup_) setup_->PlayerMissionComplete(*this);
}

void GameManager::Attack() {
  if (setup_) setup_->Attack(*this);
}

// --- outcome ---------------------------------------------------------------------------------

void GameManager::MissionComplete() {
  // Comes before the payment, so a refused completion adds no coins or cash and unlocks nothing.
  if (!session_.Apply(LevelEvent::Completed)) return;
  DatabaseManager* db = Profile();
  if (db) {
    db->AddCoins(kCompletionCoins);
    db->AddCash(kCompletionCash);
  }
  StopRoutine(timerRoutine);
  timerRoutine = {};

  if (db) {
    const Environment environment = db->currentEnvironment;
    const CharacterType side = db->currentCharacterType;
    // Next compares the level with maxLevels, so it is set here and also in the branch without a
    // profile.
    maxLevels = LevelCounts::For(environment, side);
    const int counter = db->GetLevelsUnlocked(environment, side);
    // With counter 3 and maxLevels 10, finishing level 3 stores 4, while replaying level 2 stores
    // nothing. Once counter reaches maxLevels it grows no further.
    if (currentLevel >= counter && counter < maxLevels) {
      db->SetLevelsUnlocked(environment, side, counter + 1);
      AnalyticsEvents::ContentUnlock(side, environment);
    }
  } else {
    maxLevels = LevelCounts::For(currentEnvironment, currentCharacterType);
  }
  rewards_.ShowEndScreen();
  AnalyticsEvents::LevelFinish(currentLevel, currentCharacterType, currentEnvironment, currentBull,
                               currentPlayer);
}

void GameManager::MissionFail(FailReason reason) {
  if (!session_.Apply(LevelEvent::Failed)) return;
  SteeringInput::Current().Clear();
  Hide(gameplayPanel);
  Hide(humanTouchCanvas);
  Hide(bullControlsPanel);
  // Stops the countdown so that it cannot reach TimeUp after the level has failed. When the
  // failure comes from TimeUp itself, TimerRoutine has already emptied the handle.
  StopRoutine(timerRoutine);
  timerRoutine = {};

  const DatabaseManager* db = Profile();
  SetText(coinsTextGameover, "Coins: " + CounterText(db ? db->GetCoins() : 0));
  SetText(cashTextGameover, "Cash: " + CounterText(db ? db->GetCash() : 0));
  SetText(failReasonText, std::string(FailReasonText(reason)));
  StartRoutine(MissionFailRoutine());
  AnalyticsEvents::LevelFinish(currentLevel, currentCharacterType, currentEnvironment, currentBull,
                               currentPlayer);
}

// --- leaving ---------------------------------------------------------------------------------

void GameManager::Pause() {
  if (!session_.Apply(LevelEvent::Paused)) return;
  Time::SetTimeScale(0);
  Show(pausePanel);
  Hide(gameplayPanel);
  PlayButtonClick();
  PlayHooks::Current().ShowRectangleBanner();
}

void GameManager::Resume() {
  if (!session_.Apply(LevelEvent::Resumed)) return;
  Time::SetTimeScale(1);
  Hide(pausePanel);
  Show(gameplayPanel);
  PlayButtonClick();
  PlayHooks::Current().HideRectangleBanner();
}

void GameManager::Home() {
  // Leaving from the pause panel does not show adsCallerEnd; leaving from elsewhere, such as an
  // end screen, does.
  if (!isPaused()) Show(adsCallerEnd);
  SceneManager::LoadScene(kHomeScene);
  PlayButtonClick();
  PlayHooks::Current().HideRectangleBanner();
}

void GameManager::Restart() {
  // The reloaded scene spends a point in Awake, so one must be left. With none, the energy panel
  // opens and the current scene stays.
  if (EnergyPoints() < 1) {
    OpenEnergyBarPanel();
    return;
  }
  if (!isPaused()) Show(adsCallerEnd);
  SceneManager::LoadScene(SceneManager::ActiveSceneName());
  PlayButtonClick();
  AnalyticsEvents::LevelRestart(currentLevel, currentEnvironment, currentCharacterType);
  PlayHooks::Current().HideRectangleBanner();
}

void GameManager::Next() {
  if (EnergyPoints() < 1) {
    OpenEnergyBarPanel();
    return;
  }
  // Levels count from 0: with maxLevels 10, level 8 leads to 9, and level 9 leads back to the home
  // scene.
  if (currentLevel < maxLevels - 1) {
    ++currentLevel;
    // Stored before the scene is loaded, because the new hub's Awake takes its level from the
    // profile. Without one, the raised number would be lost with this object.
    if (DatabaseManager* db = Profile()) db->SetCurrentLevel(currentLevel);
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
  } else {
    SceneManager::LoadScene(kHomeScene);
  }
  PlayButtonClick();
  Show(adsCallerEnd);
  PlayHooks::Current().HideRectangleBanner();
}

// --- rewards, end screens, energy and rating --------------------------------------------------

void GameManager::PlayOnWithExtraTime() {
  // A grant arriving after the offer was answered (or a second one) would restart the clock of
  // a decided level.
  if (!session_.Apply(LevelEvent::ExtraTimeGranted)) return;
  Time::SetTimeScale(1);
  // The earlier countdown has run out, so a new one starts from kExtraTime instead of adding to
  // timeLeft.
  StartTimer(kExtraTime);
  Hide(addTimePanel);
  Show(gameplayPanel);
  Show(bullControlsPanel);
}

void GameManager::CancelAddTime() {
  // MissionFail does not touch the time scale, so the freeze set by TimeUp has to be lifted here.
  Time::SetTimeScale(1);
  Hide(addTimePanel);
  MissionFail(FailReason::TimesUp);
}

void GameManager::CoinPick() {
  rewards_.CoinPick();
}
void GameManager::CashPick() {
  rewards_.CashPick();
}
Routine GameManager::CoinsCounter(int from) {
  return rewards_.PickCounter(coinsTextGameplay, from);
}
Routine GameManager::CashCounter(int from) {
  return rewards_.PickCounter(cashTextGameplay, from);
}
void GameManager::DisableCoinAnimator() {
  Hide(coinAnimator);
}
void GameManager::DisableCashAnimator() {
  Hide(cashAnimator);
}
void GameManager::DisableEnergyAnim1() {
  Hide(energyAnim1);
}
void GameManager::DisableEnergyAnim4() {
  Hide(energyAnim4);
}
void GameManager::SpecialFXs() {
  rewards_.SpecialFXs();
}
void GameManager::DoubleReward() {
  // The PendingReward value tells rewards_ what this video is for. RewardUser is called without an
  // argument, so the purpose has to be handed over here.
  rewards_.ShowRewardedVideo(PendingReward::DoubleReward, AnalyticsEvents::Reward::double_coins);
}
void GameManager::EnergyWithVideo() {
  rewards_.ShowRewardedVideo(PendingReward::Energy, AnalyticsEvents::Reward::energy);
}
void GameManager::AddTimeWithVideo() {
  rewards_.ShowRewardedVideo(PendingReward::ExtraTime, AnalyticsEvents::Reward::add_time);
}
void GameManager::RewardUser() {
  rewards_.RewardUser();
}
void GameManager::OpenEnergyBarPanel() {
  // Restart and Next end up here when no energy point is left for another level.
  Show(energyBarPanel);
}
void GameManager::EnergyWithCash() {
  rewards_.EnergyWithCash();
}
void GameManager::RateStars(int i) {
  rewards_.RateStars(i);
}
void GameManager::RateNow() {
  rewards_.RateNow();
}
void GameManager::RateLater() {
  rewards_.RateLater();
}
Routine GameManager::MissionCompleteRoutine() {
  return rewards_.MissionCompleteRoutine();
}
// Only passes on the routine; MissionFail is what hands it to StartRoutine.
Routine GameManager::MissionFailRoutine() {
  return rewards_.MissionFailRoutine();
}

}  // namespace hs
