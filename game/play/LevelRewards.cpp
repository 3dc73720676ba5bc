/*
 * Pays coins, cash and energy into the profile and the EnergyRefill service, and shows the result
 * on the labels and panels of hub_, which also runs the routines and timed hides. A pick-up is
 * paid first and then counted up on its label. A rewarded video takes two calls: ShowRewardedVideo
 * records what is owed, and RewardUser later pays it once. After a win, ShowEndScreen starts the
 * completion screen directly or puts the rate-us panel first, in which case RateNow or RateLater
 * starts it. Without a profile no coins or cash are paid, but the end screens still run and count
 * to zero.
 */
#include "game/play/LevelRewards.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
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
// This times kPickStep must equal the hub's kPickAmount, because PickCounter ends on whatever its
// steps add up to.
constexpr int kCountSteps = 50;
constexpr int kPickStep = 2;     // 50 steps of 2 make a pick-up's 100
constexpr int kRewardStep = 40;  // 50 steps of 40 make the reward's 2000
constexpr float kCameraShake = 2;

bool RewardedVideoAvailable() {
  return PlayHooks::Current().RewardedAdAvailable();
}

void PlayCounting() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->coinsCounting);
}

void StopCounting() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->StopOneShotClip();
}

// These three forward to the hub's static helpers, which skip a missing object or label, so the
// code below need not test each one.
void Show(const Ref<GameObject>& object) {
  GameManager::Show(object);
}
void Hide(const Ref<GameObject>& object) {
  GameManager::Hide(object);
}
void SetText(const Ref<Text>& label, std::string text) {
  GameManager::SetText(label, std::move(text));
}
}  // namespace

// --- pick-ups and hit effects ----------------------------------------------------------------

void LevelRewards::CoinPick() {
  Show(hub_.coinAnimator);
  // The hide is scheduled on the hub, under the name of the hub's own method, because the hub is
  // the component that owns the timer.
  hub_.Invoke("DisableCoinAnimator", 1.0f, &GameManager::DisableCoinAnimator);
  DatabaseManager* db = GameManager::Profile();
  if (!db) return;
  db->AddCoins(GameManager::kPickAmount);
  // Read after the payment and reduced by it, this is the balance before the pick-up. From 250
  // coins the stored total becomes 350 while the label starts at 250.
  hub_.StartRoutine(hub_.CoinsCounter(db->GetCoins() - GameManager::kPickAmount));
}

void LevelRewards::CashPick() {
  Show(hub_.cashAnimator);
  hub_.Invoke("DisableCashAnimator", 1.0f, &GameManager::DisableCashAnimator);
  DatabaseManager* db = GameManager::Profile();
  if (!db) return;
  db->AddCash(GameManager::kPickAmount);
  hub_.StartRoutine(hub_.CashCounter(db->GetCash() - GameManager::kPickAmount));
}

Routine LevelRewards::PickCounter(Ref<Text> label, int from) {
  int shown = from;
  for (int i = 0; i < kCountSteps; ++i) {
    // Added before the first write, so the label begins at from + 2 and the fiftieth write shows
    // from + 100.
    shown += kPickStep;
    SetText(label, MoneyText(shown));
    co_await StaticObjects::wait_01Seconds;
  }
}

void LevelRewards::SpecialFXs() {
  PlayHooks::Current().ShakeCamera(kCameraShake);
  Haptics::HeavyImpact();
}

// --- end screens -----------------------------------------------------------------------------

void LevelRewards::ShowEndScreen() {
  DatabaseManager* db = GameManager::Profile();
  // A player who has rated, or a game without a profile to remember it in, goes straight to the
  // completion screen.
  if (!db || db->GetGenericInt("IsRated") != 0) {
    hub_.StartRoutine(MissionCompleteRoutine());
    return;
  }
  const int count = db->GetGenericInt("RateUsCount");
  // Counts 0 to 3 show the completion screen and 4 shows the panel, so it comes on the fifth win,
  // then the tenth, for as long as the player has not rated.
  if (count % 5 == 4) {
    // No completion routine is started on this path; the panel's buttons do that. The play panels
    // are hidden here because the routine that normally hides them has yet to run.
    Show(hub_.rateUsPanel);
    Hide(hub_.gameplayPanel);
    Hide(hub_.bullControlsPanel);
    Hide(hub_.humanTouchCanvas);
  } else {
    hub_.StartRoutine(MissionCompleteRoutine());
  }
  // A stored count at the top of the range stays there rather than wrapping negative.
  db->SetGenericInt("RateUsCount", count < std::numeric_limits<int>::max() ? count + 1 : count);
}

Routine LevelRewards::CountUp(Ref<Text> label, std::string prefix, int steps, int step,
                              int finalValue) {
  // The sound plays for the length of one count and is stopped after the final value is written,
  // so counts have to follow one another rather than overlap.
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

Routine LevelRewards::MissionCompleteRoutine() {
  // The reference is used again after every wait, so the routine must not outlive the hub.
  // Starting it on the hub ties the two together.
  GameManager& h = hub_;
  SetText(h.coinsEarnedTextGameComplete, "");
  SetText(h.cashEarnedTextGameComplete, "");
  SetText(h.totalCoinsGameComplete, "");
  SetText(h.totalCashTextGameComplete, "");
  co_await StaticObjects::waitOneSecond;

  Hide(h.gameplayPanel);
  Hide(h.humanTouchCanvas);
  Hide(h.bullControlsPanel);
  SteeringInput::Current().Clear();
  Show(h.missionCompletePanel);
  PlayHooks::Current().ShowRectangleBanner();
  co_await StaticObjects::waitOneSecond;

  co_await CountUp(h.coinsEarnedTextGameComplete, "Coins Reward: ", kCountSteps, kRewardStep,
                   GameManager::kCompletionCoins);
  co_await CountUp(h.cashEarnedTextGameComplete, "Cash Reward: ", kCountSteps, kRewardStep,
                   GameManager::kCompletionCash);
  // The balance is read after the reward lines have counted, and the cash after the coins, so
  // changes made during the earlier counts are included.
  const DatabaseManager* db = GameManager::Profile();
  const int coins = db ? db->GetCoins() : 0;
  co_await CountUp(h.totalCoinsGameComplete, "Coins: ", kCountSteps, coins / kCountSteps, coins);
  const int cash = db ? db->GetCash() : 0;
  co_await CountUp(h.totalCashTextGameComplete, "Cash: ", kCountSteps, cash / kCountSteps, cash);

  // Set last, so the animation starts once all four numbers stand at their final values.
  if (h.missionCompleteAnimator) h.missionCompleteAnimator->SetBool("flag", true);
  co_await StaticObjects::waitOneSecond;
}

Routine LevelRewards::MissionFailRoutine() {
  GameManager& h = hub_;
  co_await StaticObjects::waitOneSecond;
  SetText(h.coinsTextGameover, "");
  SetText(h.cashTextGameover, "");
  Show(h.missionFailPanel);
  PlayHooks::Current().ShowRectangleBanner();

  // Small balances count one by one; larger ones in fifty equal steps.
  const DatabaseManager* db = GameManager::Profile();
  // A missing profile reads as a balance of 0: no steps are made and the label goes straight to
  // its final text.
  const int coins = db ? db->GetCoins() : 0;
  co_await CountUp(h.coinsTextGameover, "Coins: ", std::min(coins, kCountSteps),
                   coins < kCountSteps ? 1 : coins / kCountSteps, coins);
  const int cash = db ? db->GetCash() : 0;
  co_await CountUp(h.cashTextGameover, "Cash: ", std::min(cash, kCountSteps),
                   cash < kCountSteps ? 1 : cash / kCountSteps, cash);
}

// --- rewarded videos -------------------------------------------------------------------------

void LevelRewards::ShowRewardedVideo(PendingReward reward, const char* rewardName) {
  if (!RewardedVideoAvailable()) {
    Toast::Show("Video ad not available at this time");
    return;
  }
  // The kind and the debt are recorded before the ad is shown, because a reward reported from
  // within that call would otherwise be turned away. Starting another video replaces the kind;
  // debts do not add up.
  pending_ = reward;
  owed_ = true;
  PlayHooks::Current().ShowRewardedAd();
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::gameplay, rewardName,
                                    RewardedVideoAvailable());
}

void LevelRewards::RewardUser() {
  // One video pays once: a repeated callback, or one with no video started in this level, ends
  // here.
  if (!owed_) {
    Log::Warning("GameManager: a reward arrived with no video owed in this level; ignored");
    return;
  }
  // Cleared before paying, so the debt is spent even if the hub refuses the extra time because the
  // level has moved on.
  owed_ = false;
  switch (pending_) {
    case PendingReward::ExtraTime:
      hub_.PlayOnWithExtraTime();
      break;
    case PendingReward::Energy:
      if (EnergyRefill* energy = EnergyRefill::instance.Get()) {
        energy->AddEnergyPoint(GameManager::kVideoEnergy);
        energy->energyPoints = std::clamp(energy->energyPoints, 0, EnergyRefill::kMaxEnergy);
        PaintEnergyBar(energy->energyPoints);
        // UpdateEnergyBar returns early at the maximum and would leave the last refill countdown
        // standing, so it is removed here.
        if (energy->energyPoints == EnergyRefill::kMaxEnergy) SetText(hub_.energyText, "");
      }
      Show(hub_.energyAnim4);
      hub_.Invoke("DisableEnergyAnim4", 1.5f, &GameManager::DisableEnergyAnim4);
      break;
    case PendingReward::DoubleReward:
      if (DatabaseManager* db = GameManager::Profile()) {
        // A second completion reward is added to the balance: 2000 here, and 4000 on the earned
        // labels, which include the first.
        db->AddCoins(GameManager::kCompletionCoins);
        db->AddCash(GameManager::kCompletionCash);
        SetText(hub_.coinsEarnedTextGameComplete,
                "Coins Earned: " + MoneyText(2 * GameManager::kCompletionCoins));
        SetText(hub_.cashEarnedTextGameComplete,
                "Cash Earned: " + MoneyText(2 * GameManager::kCompletionCash));
        SetText(hub_.totalCoinsGameComplete, "Coins: " + MoneyText(db->GetCoins()));
        SetText(hub_.totalCashTextGameComplete, "Cash: " + MoneyText(db->GetCash()));
      }
      Hide(hub_.doubleRewardButton);
      break;
    case PendingReward::None:
      break;
  }
}

// --- energy ----------------------------------------------------------------------------------

void LevelRewards::UpdateEnergyBar() {
  EnergyRefill* energy = EnergyRefill::instance.Get();
  // At full energy there is no refill to count down to, and the text set by whoever filled the bar
  // is kept.
  if (!energy || energy->energyPoints >= EnergyRefill::kMaxEnergy) return;
  // The bar is repainted when the points differ from the last painted number, while the countdown
  // text below is written on every call.
  if (energy->energyPoints != hub_.lastSavedEnergyPoints) {
    hub_.lastSavedEnergyPoints = energy->energyPoints;
    PaintEnergyBar(energy->energyPoints);
  }
  const int seconds = energy->secondsForNextRefill;
  SetText(hub_.energyText, std::string(StaticObjects::nextRefillText) + TimerText(seconds));
}

void LevelRewards::PaintEnergyBar(int points) {
  // Three points light segments 0, 1 and 2; the segments above are left as they are.
  for (int i = 0; i < points; ++i) SetEnergyBarImageUp(i);
}

void LevelRewards::SetEnergyBarImageUp(int index) {
  const Ref<GameObject>& bar = hub_.energyBar;
  // Checking the index here lets PaintEnergyBar pass more points than the bar has segments.
  if (!bar || index < 0 || index >= bar->transform().childCount()) return;
  if (auto* image = bar->transform().GetChild(index)->gameObject().GetComponent<UiImage>()) {
    image->sprite = hub_.energyBarUp;
  }
}

void LevelRewards::EnergyWithCash() {
  DatabaseManager* db = GameManager::Profile();
  EnergyRefill* energy = EnergyRefill::instance.Get();
  if (!db || !energy) return;
  // Both tests come before any change, so a refused purchase costs nothing and leaves the energy
  // as it was.
  if (db->GetCash() < GameManager::kEnergyPrice || energy->energyPoints > 9) {
    Toast::Show(db->GetCash() < GameManager::kEnergyPrice ? "Not Enough Cash"
                                                          : "Energy Already Full");
    return;
  }
  db->SubtractCash(GameManager::kEnergyPrice);
  SetText(hub_.cashTextGameover, CounterText(db->GetCash()));
  SetText(hub_.totalCashTextGameComplete, CounterText(db->GetCash()));
  energy->AddEnergyPoint(1);
  Show(hub_.energyAnim1);
  hub_.CancelInvoke("DisableEnergyAnim1");
  hub_.Invoke("DisableEnergyAnim1", 1.0f, &GameManager::DisableEnergyAnim1);
  // The purchase that fills the bar has to light the last segment and set the text itself, since
  // UpdateEnergyBar does nothing at the maximum. Below it, UpdateEnergyBar notices the new number
  // and repaints.
  if (energy->energyPoints == EnergyRefill::kMaxEnergy) {
    SetEnergyBarImageUp(EnergyRefill::kMaxEnergy - 1);
    SetText(hub_.energyText, "Energy Full");
  }
}

// --- rating ----------------------------------------------------------------------------------

void LevelRewards::RateStars(int stars) {
  rateStars_ = stars;
  // The button becomes usable with the first choice of stars, so RateNow has a number to work
  // with.
  if (hub_.rateNowButton) hub_.rateNowButton->SetInteractable(true);
  const int shown = std::min(static_cast<int>(hub_.starsImage.size()), 5);
  for (int j = 0; j < shown; ++j) {
    if (const Ref<UiImage>& image = hub_.starsImage[static_cast<size_t>(j)]) {
      image->sprite = j < stars ? hub_.yellowStar : hub_.grayStar;
    }
  }
}

void LevelRewards::RateNow() {
  if (rateStars_ > 3) Application::OpenURL("market://details?id=" + Application::identifier());
  Hide(hub_.rateUsPanel);
  // From now on ShowEndScreen skips the panel, whether or not the store was opened.
  if (DatabaseManager* db = GameManager::Profile()) db->SetGenericInt("IsRated", 1);
  hub_.StartRoutine(MissionCompleteRoutine());
  AnalyticsEvents::RateUs(true, rateStars_);
}

void LevelRewards::RateLater() {
  Hide(hub_.rateUsPanel);
  // Starts the screen that ShowEndScreen held back. The stored win count has already moved on, so
  // the next request is five wins away.
  hub_.StartRoutine(MissionCompleteRoutine());
  AnalyticsEvents::RateUs(false, 0);
}

}  // namespace hs
