/*
 * Runs the store's purchases and keeps its balance and energy displays current. A video purchase
 * is split in two: RewardedVideo notes the reward and shows the ad, and RewardUser later pays out
 * whatever was noted. Buying energy with cash is settled in one call. Update follows the energy
 * service from frame to frame while the count is 9 or less; at a higher count the method that
 * raised it has to draw the result itself.
 */
#include "game/frontend/Store.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/frontend/BullSelection.h"
#include "game/frontend/MenuKit.h"
#include "game/play/PlayHooks.h"
#include "game/services/EnergyRefill.h"

namespace hs {

namespace {
constexpr const char kNextRefillText[] = "Next Refill In  ";
constexpr const char kColonText[] = ":";
constexpr const char kEnergyFullText[] = "Energy Full";

bool VideoAvailable() {
  return PlayHooks::Current().RewardedAdAvailable();
}

std::string_view RewardWord(Store::Reward reward) {
  namespace R = AnalyticsEvents::Reward;
  switch (reward) {
    case Store::kCoins: return R::coins;
    case Store::kCash: return R::cash;
    case Store::kEnergy: return R::energy;
    case Store::kFlag: return R::flags;
    case Store::kNone: break;
  }
  return "";
}

void FillBar(const Ref<GameObject>& bar, int points, const Sprite& up) {
  if (!bar) return;
  Transform& t = bar->transform();
  // The smaller of the two counts bounds the loop: 12 points on a bar of 10 cells stop at 10, and
  // 0 or fewer points touch nothing. Cells past the count keep the sprite they have.
  for (int i = 0; i < std::min(points, t.childCount()); ++i) {
    if (UiImage* cell = t.GetChild(i)->gameObject().GetComponent<UiImage>()) cell->sprite = up;
  }
}
}  // namespace

std::string Store::RefillText(int seconds) {
  // For 125 seconds, s is 5 and the minutes are 2; s is below 10, so a zero is put in front and
  // the text ends in 2:05.
  const int s = seconds % 60;
  return kNextRefillText + std::to_string(seconds / 60) + kColonText + (s < 10 ? "0" : "") +
         std::to_string(s);
}

void Store::Start() {
  instance = this;
  if (const DatabaseManager* db = DatabaseManager::instance.Get()) {
    menus::SetText(coinsText, MoneyText(db->GetCoins()));
    menus::SetText(cashText, MoneyText(db->GetCash()));
  }
  menus::SetText(reward1Text, "0 / 1");
  const EnergyRefill* energy = EnergyRefill::instance.Get();
  // Without the energy service the bar starts at 0 points.
  const int points = energy ? energy->energyPoints : 0;
  FillCells(points);
  // Remembers what was drawn, so Update refills the cells only when the count differs.
  lastSavedEnergyPoints_ = points;
  currentPanel = coinsPanel;
  currentButtonImage = coinsButtonImage;
}

void Store::OnDestroy() {
  // Unpublishes only itself: if another store has taken over `instance`, that one stays reachable.
  if (instance == this) instance.Reset();
}

void Store::Update() {
  const EnergyRefill* energy = EnergyRefill::instance.Get();
  // From 10 points on, the countdown is no longer written, so a text set on reaching a full bar is
  // not replaced in the next frame.
  if (!energy || energy->energyPoints > 9) return;
  if (energy->energyPoints != lastSavedEnergyPoints_) {
    lastSavedEnergyPoints_ = energy->energyPoints;
    FillCells(lastSavedEnergyPoints_);
  }
  SetEnergyTexts(RefillText(energy->secondsForNextRefill));
}

void Store::FillCells(int points) {
  FillBar(energyBar, points, energyBarUp);
  FillBar(energyBarPopup, points, energyBarUp);
}

void Store::SetEnergyTexts(const std::string& text) {
  menus::SetText(energyText, text);
  menus::SetText(energyTextPopup, text);
}

void Store::RewardedVideo(Reward reward) {
  if (!VideoAvailable()) {
    Toast::Show(kNoVideo);
    return;
  }
  // Set before the ad is shown, because RewardUser takes no argument and reads the reward from
  // here. It comes after the availability check, so a refused request leaves the earlier value
  // alone.
  currentReward_ = reward;
  // A daily double whose video was skipped left its flag set; this video is the store's.
  if (DatabaseManager* db = DatabaseManager::instance.Get()) {
    db->SetGenericInt(DatabaseManager::Keys::IsDailyReward, 0);
  }
  PlayHooks::Current().ShowRewardedAd();
  // Availability is asked again after the ad call, so the event carries the state at that moment
  // and not the result of the check above.
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::store, RewardWord(reward),
                                    VideoAvailable());
}

void Store::RewardUser() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  switch (currentReward_) {
    case kCoins:
      if (!db) return;
      db->AddCoins(kVideoCoins);
      menus::SetText(coinsText, MoneyText(db->GetCoins()));
      return;
    case kCash:
      if (!db) return;
      db->AddCash(kVideoCash);
      menus::SetText(cashText, MoneyText(db->GetCash()));
      return;
    case kEnergy: {
      EnergyRefill* energy = EnergyRefill::instance.Get();
      if (!energy) return;
      energy->AddEnergyPoint(kVideoEnergy);
      // Whatever the grant adds, the count ends between 0 and kMaxEnergy before the cells are
      // drawn from it.
      energy->energyPoints = std::clamp(energy->energyPoints, 0, EnergyRefill::kMaxEnergy);
      FillCells(energy->energyPoints);
      if (energy->energyPoints == EnergyRefill::kMaxEnergy) SetEnergyTexts("");
      menus::Show(energyAnim4);
      menus::Show(energyAnim4Popup);
      Invoke("DisableEnergyAnim4", 1.5f, &Store::DisableEnergyAnim4);
      return;
    }
    case kFlag:
      // The store does not know which flag was chosen; the selection panel grants it.
      if (BullSelection* selection = FindObjectOfType<BullSelection>(true)) selection->RewardUser();
      return;
    default:
      return;
  }
}

void Store::EnergyWithCash() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  EnergyRefill* energy = EnergyRefill::instance.Get();
  if (!db || !energy) return;
  // Both refusals come before the charge, so a player with 99 cash or a full bar pays nothing.
  // When both apply, the cash message is the one shown.
  if (db->GetCash() < kEnergyPrice) {
    Toast::Show(kNotEnoughCash);
    return;
  }
  if (energy->energyPoints > 9) {
    Toast::Show(kEnergyFull);
    return;
  }
  db->SubtractCash(kEnergyPrice);
  menus::SetText(cashText, std::to_string(db->GetCash()));
  energy->AddEnergyPoint(1);
  menus::Show(energyAnim1);
  menus::Show(energyAnim1Popup);
  // Drops the hide still pending from an earlier purchase. Otherwise two purchases 0.8 seconds
  // apart would have the second effect hidden after 0.2 seconds.
  CancelInvoke("DisableEnergyAnim1");
  Invoke("DisableEnergyAnim1", 1.0f, &Store::DisableEnergyAnim1);
  // Below the maximum, Update redraws the cells in a later frame. It returns early once the count
  // passes 9, so the full bar and its text are set here.
  if (energy->energyPoints == EnergyRefill::kMaxEnergy) {
    FillCells(EnergyRefill::kMaxEnergy);
    SetEnergyTexts(kEnergyFullText);
  }
}

void Store::ActivePanel(const Ref<GameObject>& panel, const Ref<UiImage>& buttonImage) {
  if (panel == currentPanel) return;
  // The old panel must be hidden before currentPanel is overwritten, as that field is the only
  // record of which one is open. The button image below follows the same order.
  menus::Hide(currentPanel);
  currentPanel = panel;
  menus::Show(currentPanel);
  if (currentButtonImage) currentButtonImage->sprite = notSelectedSprite;
  currentButtonImage = buttonImage;
  if (currentButtonImage) currentButtonImage->sprite = selectedSprite;
  menus::Click();
}

void Store::Back() {
  menus::Hide(storePanel);
}

void Store::DisableEnergyAnim1() {
  menus::Hide(energyAnim1);
  menus::Hide(energyAnim1Popup);
}

void Store::DisableEnergyAnim4() {
  menus::Hide(energyAnim4);
  menus::Hide(energyAnim4Popup);
}

}  // namespace hs
