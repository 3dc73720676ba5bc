// The hub's money and rewards: pick-ups, hit effects, the end screens with their counting
// labels, rewarded videos, the extra-time offer, the energy panel and the rate-us panel.
#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/controls/SteeringInput.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/core/StaticObjects.h"
#include "game/play/AnimatorParameters.h"
#include "game/play/GameManager.h"
#include "game/play/PlayHooks.h"
#include "game/services/EnergyRefill.h"
#include "game/services/SoundManager.h"

namespace hs {
namespace {
// PickCounter and the reward counts share this number, so changing it means changing kPickStep and
// kRewardStep too. CountUp would hide a mismatch by writing the exact amount last. PickCounter has
// no such last write and would stop on a wrong balance.
constexpr int kCountSteps = 50;
constexpr int kPickStep = 2;     // 50 steps of 2 make a pick-up's 100
constexpr int kRewardStep = 40;  // 50 steps of 40 make the reward's 2000
constexpr float kCameraShake = 2;

bool RewardedVideoAvailable() {
  return PlayHooks::Current().RewardedAdAvailable();
}
}  // namespace

// Without a SoundManager the counting goes on silently.
void GameManager::PlayCounting() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->coinsCounting);
}

void GameManager::StopCounting() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->StopOneShotClip();
}

// --- pick-ups and hit effects ----------------------------------------------------------------

void GameManager::CoinPick() {
  // The animation is shown before the profile is looked up, so it plays even when nothing can be
  // paid.
  Show(coinAnimator);
  Invoke("DisableCoinAnimator", 1.0f, &GameManager::DisableCoinAnimator);
  DatabaseManager* db = Profile();
  if (!db) return;
  db->AddCoins(kPickAmount);
  // The pick-up is already in the balance, so it is taken off again to get the number to start
  // from: 500 coins become 600, and the label counts from 500 to 600.
  StartRoutine(CoinsCounter(db->GetCoins() - kPickAmount));
}

void GameManager::CashPick() {
  Show(cashAnimator);
  Invoke("DisableCashAnimator", 1.0f, &GameManager::DisableCashAnimator);
  DatabaseManager* db = Profile();
  if (!db) return;
  // The whole amount is added here in one go. The counter started next changes just the label, so
  // a count cut short loses no cash.
  db->AddCash(kPickAmount);
  StartRoutine(CashCounter(db->GetCash() - kPickAmount));
}

Routine GameManager::CoinsCounter(int from) {
  return PickCounter(coinsTextGameplay, from);
}
Routine GameManager::CashCounter(int from) {
  return PickCounter(cashTextGameplay, from);
}

// The label is taken by value because the routine goes on after the pick-up method that started it
// has returned.
Routine GameManager::PickCounter(Ref<Text> label, int from) {
  int shown = from;
  for (int i = 0; i < kCountSteps; ++i) {
    shown += kPickStep;
    SetText(label, MoneyText(shown));
    co_await StaticObjects::wait_01Seconds;
  }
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
  PlayHooks::Current().ShakeCamera(kCameraShake);
  Haptics::HeavyImpact();
}

// --- end screens -----------------------------------------------------------------------------

Routine GameManager::CountUp(Ref<Text> label, std::string prefix, int steps, int step,
                             int finalValue) {
  // Writes a running total after each step and then the exact final value, which covers what the
  // steps leave out through rounding. With zero steps the loop is skipped and the final value
  // appears at once.
  PlayCounting();
  int shown = 0;
  for (int i = 0; i < steps; ++i) {
    shown += step;
    SetText(label, prefix + CounterText(shown));
    co_await StaticObjects::wait_01Seconds;
  }
  SetText(label, prefix + MoneyText(finalValue));
  StopCounting();
}

Routine GameManager::MissionCompleteRoutine() {
  // The labels are emptied before the panel appears, so that it does not open with old or
  // placeholder text and each line stays blank until its count begins.
  SetText(coinsEarnedTextGameComplete, "");
  SetText(cashEarnedTextGameComplete, "");
  SetText(totalCoinsGameComplete, "");
  SetText(totalCashTextGameComplete, "");
  co_await StaticObjects::waitOneSecond;

  Hide(gameplayPanel);
  Hide(humanTouchCanvas);
  Hide(bullControlsPanel);
  // Cleared together with hiding the controls, so that no steering input is carried into the end
  // screen.
  SteeringInput::Current().Clear();
  Show(missionCompletePanel);
  PlayHooks::Current().ShowRectangleBanner();
  co_await StaticObjects::waitOneSecond;

  // Each count is awaited before the next begins. Run side by side, the first one to finish would
  // stop the counting sound for the others.
  co_await CountUp(coinsEarnedTextGameComplete, "Coins Reward: ", kCountSteps, kRewardStep,
                   kCompletionCoins);
  co_await CountUp(cashEarnedTextGameComplete, "Cash Reward: ", kCountSteps, kRewardStep,
                   kCompletionCash);
  const DatabaseManager* db = Profile();
  const int coins = db ? db->GetCoins() : 0;
  // The step is a whole-number division: 2345 coins give steps of 46, which reach 2300 before the
  // last write shows 2345. Below 50 coins the step is 0, so the label stays at zero until that
  // last write.
  co_await CountUp(totalCoinsGameComplete, "Coins: ", kCountSteps, coins / kCountSteps, coins);
  const int cash = db ? db->GetCash() : 0;
  co_await CountUp(totalCashTextGameComplete, "Cash: ", kCountSteps, cash / kCountSteps, cash);

  if (missionCompleteAnimator) missionCompleteAnimator->SetBool("flag", true);
  co_await StaticObjects::waitOneSecond;
}

Routine GameManager::MissionFailRoutine() {
  co_await StaticObjects::waitOneSecond;
  SetText(coinsTextGameover, "");
  SetText(cashTextGameover, "");
  Show(missionFailPanel);
  PlayHooks::Current().ShowRectangleBanner();

  // Small balances count one by one; larger ones in fifty equal steps.
  const DatabaseManager* db = Profile();
  const int coins = db ? db->GetCoins() : 0;
  // With 30 coins this makes 30 steps of 1. With 120 it makes 50 steps of 2, reaching 100, and the
  // final write shows 120. With none there are no steps, and the step size of 1 goes unused.
  co_await CountUp(coinsTextGameover, "Coins: ", std::min(coins, kCountSteps),
                   coins < kCountSteps ? 1 : coins / kCountSteps, coins);
  const int cash = db ? db->GetCash() : 0;
  co_await CountUp(cashTextGameover, "Cash: ", std::min(cash, kCountSteps),
                   cash < kCountSteps ? 1 : cash / kCountSteps, cash);
}

// --- rewarded videos -------------------------------------------------------------------------

void GameManager::ShowRewardedVideo(PendingReward reward, const char* rewardName) {
  if (!RewardedVideoAvailable()) {
    Toast::Show("Video ad not available at this time");
    return;
  }
  // Noted before the ad is shown, so that a reward reported during the show call already finds its
  // kind.
  currentReward = reward;
  PlayHooks::Current().ShowRewardedAd();
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::gameplay, rewardName,
                                    RewardedVideoAvailable());
}

void GameManager::DoubleReward() {
  ShowRewardedVideo(PendingReward::DoubleReward, AnalyticsEvents::Reward::double_coins);
}
void GameManager::EnergyWithVideo() {
  ShowRewardedVideo(PendingReward::Energy, AnalyticsEvents::Reward::energy);
}
void GameManager::AddTimeWithVideo() {
  ShowRewardedVideo(PendingReward::ExtraTime, AnalyticsEvents::Reward::add_time);
}

void GameManager::RewardUser() {
  // Pays according to the video started last; the callback itself does not say which kind it is
  // for.
  switch (currentReward) {
    case PendingReward::ExtraTime:
      // A grant arriving after the offer was answered (or a second one) would restart the
      // clock of a decided level.
      if (!session_.Apply(LevelEvent::ExtraTimeGranted)) break;
      Time::SetTimeScale(1);
      StartTimer(kExtraTime);
      Hide(addTimePanel);
      Show(gameplayPanel);
      Show(bullControlsPanel);
      break;
    case PendingReward::Energy:
      if (EnergyRefill* energy = EnergyRefill::instance.Get()) {
        energy->AddEnergyPoint(kVideoEnergy);
        // The four added points may pass the maximum, so the total is brought back into range
        // before the bar is painted from it.
        energy->energyPoints = std::clamp(energy->energyPoints, 0, EnergyRefill::kMaxEnergy);
        PaintEnergyBar(energy->energyPoints);
        if (energy->energyPoints == EnergyRefill::kMaxEnergy) SetText(energyText, "");
      }
      Show(energyAnim4);
      Invoke("DisableEnergyAnim4", 1.5f, &GameManager::DisableEnergyAnim4);
      break;
    case PendingReward::DoubleReward:
      if (DatabaseManager* db = Profile()) {
        // Adds one more completion reward to the balance. The earned labels show twice the amount,
        // 4000, because they count the reward for finishing the level as well.
        db->AddCoins(kCompletionCoins);
        db->AddCash(kCompletionCash);
        SetText(coinsEarnedTextGameComplete, "Coins Earned: " + MoneyText(2 * kCompletionCoins));
        SetText(cashEarnedTextGameComplete, "Cash Earned: " + MoneyText(2 * kCompletionCash));
        SetText(totalCoinsGameComplete, "Coins: " + MoneyText(db->GetCoins()));
        SetText(totalCashTextGameComplete, "Cash: " + MoneyText(db->GetCash()));
      }
      // The button goes away once the doubling is paid, so that it is not offered again on this
      // end screen.
      Hide(doubleRewardButton);
      break;
    case PendingReward::None:
      Log::Warning("GameManager: a reward arrived with no video started in this level; ignored");
      break;
  }
}

void GameManager::CancelAddTime() {
  // Declining the offer puts the time scale back to 1 and removes the panel before the level is
  // failed as out of time.
  Time::SetTimeScale(1);
  Hide(addTimePanel);
  MissionFail(FailReason::TimesUp);
}

// --- energy panel ----------------------------------------------------------------------------

void GameManager::OpenEnergyBarPanel() {
  Show(energyBarPanel);
}

void GameManager::EnergyWithCash() {
  DatabaseManager* db = Profile();
  EnergyRefill* energy = EnergyRefill::instance.Get();
  if (!db || !energy) return;
  // Ten or more points count as full, and exactly 100 cash is enough. When both conditions fail,
  // the message is about the cash, since that is tested first.
  if (db->GetCash() < kEnergyPrice || energy->energyPoints > 9) {
    Toast::Show(db->GetCash() < kEnergyPrice ? "Not Enough Cash" : "Energy Already Full");
    return;
  }
  db->SubtractCash(kEnergyPrice);
  // Both end screens show a cash total, and the panel may be open over either, so both labels are
  // brought up to date.
  SetText(cashTextGameover, CounterText(db->GetCash()));
  SetText(totalCashTextGameComplete, CounterText(db->GetCash()));
  energy->AddEnergyPoint(1);
  Show(energyAnim1);
  // A second purchase within the second drops the earlier hide, which would otherwise cut the new
  // animation short.
  CancelInvoke("DisableEnergyAnim1");
  Invoke("DisableEnergyAnim1", 1.0f, &GameManager::DisableEnergyAnim1);
  if (energy->energyPoints == EnergyRefill::kMaxEnergy) {
    // Segments are numbered from 0, so the last one is the maximum less one.
    SetEnergyBarImageUp(EnergyRefill::kMaxEnergy - 1);
    SetText(energyText, "Energy Full");
  }
}

// --- rate-us panel ---------------------------------------------------------------------------

void GameManager::RateStars(int i) {
  rateStars = i;
  if (rateNowButton) rateNowButton->SetInteractable(true);
  // Choosing 3 stars turns images 0 to 2 yellow and 3 and 4 gray. The size test allows for a scene
  // with fewer than five images, and an empty entry is skipped.
  for (int j = 0; j < static_cast<int>(starsImage.size()) && j < 5; ++j) {
    if (starsImage[static_cast<size_t>(j)]) {
      starsImage[static_cast<size_t>(j)]->sprite = j < i ? yellowStar : grayStar;
    }
  }
}

void GameManager::RateNow() {
  // Four or five stars open the game's page in the Android store app; fewer just close the panel.
  if (rateStars > 3) Application::OpenURL("market://details?id=" + Application::identifier());
  Hide(rateUsPanel);
  // Stored whatever the number of stars, since this flag is what keeps LevelRewards::ShowEndScreen
  // from asking again.
  if (DatabaseManager* db = Profile()) db->SetGenericInt("IsRated", 1);
  StartRoutine(MissionCompleteRoutine());
  AnalyticsEvents::RateUs(true, rateStars);
}

void GameManager::RateLater() {
  // "IsRated" is left alone, so the panel can come back after a later level.
  Hide(rateUsPanel);
  StartRoutine(MissionCompleteRoutine());
  AnalyticsEvents::RateUs(false, 0);
}

}  // namespace hs
