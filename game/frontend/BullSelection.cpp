/*
 * Drives the shop panel where the player browses, buys and selects bulls or teams, and picks a
 * flag. The character type held by the database decides which of two parallel sets of arrays,
 * indices and ownership flags nearly every method works on. Awake trims the arrays and sizes the
 * flags to match, and the later methods index them relying on that. OnEnable then reloads
 * ownership from the database, Step moves the current index and starts the camera glide, and
 * Update eases the stat bars toward the current item. Purchases go to the database first, and the
 * balance shown is read back from it.
 */
#include "game/frontend/BullSelection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/FlagCloth.h"
#include "game/camera/CameraRotate.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/frontend/MenuKit.h"
#include "game/frontend/Store.h"

namespace hs {

namespace {
constexpr float kStatEase = 0.05f;
constexpr float kGlideStep = 0.05f;

// Cuts every array to `n` entries.
template <class... V>
void CutTo(size_t n, V&... arrays) {
  ((arrays.size() > n ? arrays.resize(n) : void()), ...);
}

// The smallest length is the number of entries for which every parallel array has data: five bulls
// with four prices give 4.
template <class... V>
size_t Shortest(const V&... arrays) {
  return std::min({arrays.size()...});
}

template <class... V>
bool AllEqual(size_t n, const V&... arrays) {
  return ((arrays.size() == n) && ...);
}

// Rounds to the nearest whole number, halves away from zero, so 79.5 reads "80 %".
std::string StatText(float value) {
  return std::to_string(static_cast<int>(std::lround(value))) + " %";
}

// An index outside the array is ignored, so callers may pass the current index even when the list
// is empty.
void ShowItem(const std::vector<Ref<GameObject>>& items, int index, bool shown) {
  if (index >= 0 && index < static_cast<int>(items.size())) menus::SetShown(items[index], shown);
}
}  // namespace

// Makes the parallel arrays safe to index with one shared number by cutting each group to its
// shortest member. A mismatch is logged and kept in dataError_, and the panel goes on with the
// entries that remain.
void BullSelection::CheckArrays() {
  std::string error;
  const size_t bullCount =
      Shortest(bulls, priceBulls, powerBull, staminaBull, speedBull, controlBull);
  // Comparing each array with the length of the first is enough to show that all are equal. The
  // message is built before the cut so that it reports the original lengths.
  if (!AllEqual(bulls.size(), priceBulls, powerBull, staminaBull, speedBull, controlBull)) {
    error += "the bull arrays differ in length (bulls " + std::to_string(bulls.size()) +
             ", prices " + std::to_string(priceBulls.size()) + ", stats " +
             std::to_string(powerBull.size()) + "/" + std::to_string(staminaBull.size()) + "/" +
             std::to_string(speedBull.size()) + "/" + std::to_string(controlBull.size()) +
             "); ";
  }
  const size_t teamCount = Shortest(teams, priceTeams, staminaTeam, speedTeam, controlTeam);
  if (!AllEqual(teams.size(), priceTeams, staminaTeam, speedTeam, controlTeam)) {
    error += "the team arrays differ in length (teams " + std::to_string(teams.size()) +
             ", prices " + std::to_string(priceTeams.size()) + ", stats " +
             std::to_string(staminaTeam.size()) + "/" + std::to_string(speedTeam.size()) + "/" +
             std::to_string(controlTeam.size()) + "); ";
  }
  if (flagButtons.size() > static_cast<size_t>(FlagMaterial::kCells)) {
    error += std::to_string(flagButtons.size()) + " flags do not fit the 25-cell atlas; ";
  }
  CutTo(bullCount, bulls, priceBulls, powerBull, staminaBull, speedBull, controlBull);
  CutTo(teamCount, teams, priceTeams, staminaTeam, speedTeam, controlTeam);
  CutTo(FlagMaterial::kCells, flagButtons);
  if (!error.empty()) {
    // Each fragment above ends in "; ", so dropping two characters removes the last separator.
    error.resize(error.size() - 2);
    dataError_ = error;
    Log::Error("BullSelection on '{}': {}; showing only what every array holds",
               gameObject().name(), dataError_);
  }
}

void BullSelection::Awake() {
  // Must come first: the ownership flags below take their lengths from the trimmed arrays.
  CheckArrays();
  bullsUnlocked_.assign(bulls.size(), false);
  teamsUnlocked_.assign(teams.size(), false);
  flagsUnlocked_.assign(flagButtons.size(), false);
  for (int i = 0; i < static_cast<int>(bulls.size()); ++i) ShowItem(bulls, i, i == currentBull_);
  for (int i = 0; i < static_cast<int>(teams.size()); ++i) ShowItem(teams, i, i == currentTeam_);
  menus::Hide(prevButton);
}

// Without a database this is false, so the panel falls back to the teams.
bool BullSelection::BullSide() const {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  return db && db->GetCurrentCharacterType() == CharacterType::Bull;
}

// Returned as a signed int so that itemCount() - 1 is -1 for an empty list instead of wrapping
// round to a huge unsigned value.
int BullSelection::itemCount() const {
  return static_cast<int>(BullSide() ? bulls.size() : teams.size());
}

void BullSelection::WriteBalances() {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  Store* store = Store::instance.Get();
  if (!db || !store) return;
  menus::SetText(store->coinsText, MoneyText(db->GetCoins()));
  menus::SetText(store->cashText, MoneyText(db->GetCash()));
}

void BullSelection::OnEnable() {
  WriteBalances();
  const DatabaseManager* db = DatabaseManager::instance.Get();
  const bool bullSide = BullSide();
  menus::SetShown(bullsRootObj, bullSide);
  menus::SetShown(teamsRootObj, !bullSide);
  menus::SetShown(bullSpecsObj, bullSide);
  menus::SetShown(teamSpecsObj, !bullSide);
  std::vector<bool>& owned = bullSide ? bullsUnlocked_ : teamsUnlocked_;
  const std::vector<Ref<GameObject>>& items = bullSide ? bulls : teams;
  const int current = bullSide ? currentBull_ : currentTeam_;
  ShowItem(items, current, true);
  // Any nonzero database value counts as owned; without a database nothing does.
  for (int i = 0; i < static_cast<int>(owned.size()); ++i) {
    owned[i] = db && (bullSide ? db->GetBull(i) : db->GetTeam(i)) != 0;
  }
  // The first item is owned whatever the database holds. This has to follow the loop, which would
  // otherwise overwrite it.
  if (!owned.empty()) owned[0] = true;
  if (CameraRotate* cam = cameraRotate.Get()) {
    cam->desiredDistance = bullSide ? kBullDistance : kTeamDistance;
    if (current < static_cast<int>(items.size())) cam->targetObject = items[current];
  }
  if (currencyIconImage) currencyIconImage->sprite = bullSide ? coinSprite : cashSprite;
  ShowBuyOrSelect();
  ShowStepButtons();
  // Flags below kFreeFlags need no database entry and are unlocked in the loop after this one. For
  // an unlocked flag, the button's first child is switched off.
  for (int i = kFreeFlags; i < static_cast<int>(flagButtons.size()); ++i) {
    const bool unlocked = db && db->GetCurrentFlag(i) != 0;
    flagsUnlocked_[i] = unlocked;
    Button* button = flagButtons[i].Get();
    if (unlocked && button && button->transform().childCount() > 0) {
      button->transform().GetChild(0)->gameObject().SetActive(false);
    }
  }
  for (int i = 0; i < std::min<int>(kFreeFlags, static_cast<int>(flagsUnlocked_.size())); ++i) {
    flagsUnlocked_[i] = true;
  }
}

void BullSelection::OnDisable() {
  if (CameraRotate* cam = cameraRotate.Get()) cam->Reset();
}

void BullSelection::ShowBuyOrSelect() {
  const bool bullSide = BullSide();
  const int current = bullSide ? currentBull_ : currentTeam_;
  const bool owned = bullSide ? bullOwned(current) : teamOwned(current);
  menus::SetShown(selectButton, owned);
  menus::SetShown(buyButton, !owned);
  const std::vector<int>& prices = bullSide ? priceBulls : priceTeams;
  if (!owned && current < static_cast<int>(prices.size())) {
    // The price is written as plain digits, without the thousands grouping that MoneyText gives
    // the balances.
    menus::SetText(priceText, std::to_string(prices[current]));
  }
}

// An empty or one-item list hides both buttons, since 0 is neither above 0 nor below itemCount() -
// 1.
void BullSelection::ShowStepButtons() {
  const int current = BullSide() ? currentBull_ : currentTeam_;
  menus::SetShown(prevButton, current > 0);
  menus::SetShown(nextButton, current < itemCount() - 1);
}

void BullSelection::Next() {
  Step(+1);
}

void BullSelection::Previous() {
  Step(-1);
}

void BullSelection::Step(int direction) {
  CameraRotate* cam = cameraRotate.Get();
  // Steps are refused while a glide runs, so two glides never pull at the camera together.
  if (cam && cam->isMoving) return;
  const bool bullSide = BullSide();
  // A reference, so the change below is written back to the member of the side on show.
  int& current = bullSide ? currentBull_ : currentTeam_;
  if (direction > 0 && current >= itemCount() - 1) return;
  if (direction < 0 && current <= 0) return;
  const std::vector<Ref<GameObject>>& items = bullSide ? bulls : teams;
  ShowItem(items, current, false);
  current += direction;
  ShowItem(items, current, true);
  if (cam) {
    StartRoutine(Glide());
    cam->targetObject = items[current];
  }
  ShowStepButtons();
  ShowBuyOrSelect();
  menus::Click();
}

// Moves the camera over about twenty frames. Each frame blends from the position already reached,
// not from the starting point, so the steps compound: t = 0 leaves it in place, 0.05 covers 5% of
// the distance and 0.1 then covers 10% of the rest, leaving 85.5%. The pace follows the frame
// count, not elapsed time.
Routine BullSelection::Glide() {
  Ref<CameraRotate> cam = cameraRotate;
  if (!cam) co_return;
  cam->isMoving = true;
  for (float t = 0; t <= 1; t += kGlideStep) {
    // Tested again after every wait, because the camera may be gone by the time the routine
    // resumes.
    if (!cam) co_return;
    Transform& ct = cam->transform();
    ct.SetPosition(glm::mix(ct.position(), cam->targetPosition, t));
    co_await WaitFrame{};
  }
  if (cam) cam->isMoving = false;
}

void BullSelection::BuyBull() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (!db) return;
  const bool bullSide = BullSide();
  const int current = bullSide ? currentBull_ : currentTeam_;
  const std::vector<int>& prices = bullSide ? priceBulls : priceTeams;
  // Also covers an empty list, where index 0 has no price.
  if (current >= static_cast<int>(prices.size())) return;
  const int price = prices[current];
  const int balance = bullSide ? db->GetCoins() : db->GetCash();
  // A balance equal to the price is enough to buy.
  if (balance < price) {
    menus::Show(notEnoughCashPanel);
    return;
  }
  (bullSide ? bullsUnlocked_ : teamsUnlocked_)[current] = true;
  if (bullSide) {
    db->SetBull(current);
    db->SubtractCoins(price);
  } else {
    db->SetTeam(current);
    db->SubtractCash(price);
  }
  // Read after the subtraction, so the store text and the analytics event both carry the remaining
  // balance.
  const int left = bullSide ? db->GetCoins() : db->GetCash();
  if (Store* store = Store::instance.Get()) {
    menus::SetText(bullSide ? store->coinsText : store->cashText, MoneyText(left));
  }
  menus::Hide(buyButton);
  menus::Show(selectButton);
  menus::PurchaseSound();
  const Ref<GameObject>& item = (bullSide ? bulls : teams)[current];
  AnalyticsEvents::PurchaseItem(bullSide ? CharacterType::Bull : CharacterType::Player,
                                item ? item->name() : "", price, left);
}

void BullSelection::Select() {
  if (DatabaseManager* db = DatabaseManager::instance.Get()) {
    // Both indices are stored, whichever side is on show.
    db->SetCurrentBull(currentBull_);
    db->SetCurrentTeam(currentTeam_);
  }
  gameObject().SetActive(false);
  menus::Show(levelSelectionPanel);
  menus::Click();
}

// An unlocked flag is applied at once, to the bull and player materials alike. A locked one is
// only remembered in tempFlag_ and its panel opened; RewardUser finishes the unlock.
void BullSelection::SetFlag(int i) {
  if (i < 0 || i >= static_cast<int>(flagButtons.size())) return;
  if (flagsUnlocked_[i]) {
    FlagMaterials& flags = FlagMaterials::Get();
    flags.bullFlagMat.textureOffset = FlagMaterial::CellOffset(i);
    flags.playerFlagMat.textureOffset = FlagMaterial::CellOffset(i);
    return;
  }
  tempFlag_ = i;
  menus::Show(watchVideFlagPanel);
  Button* button = flagButtons[i].Get();
  const UiImage* image = button ? button->gameObject().GetComponent<UiImage>() : nullptr;
  if (image && targetFlagImage) targetFlagImage->sprite = image->sprite;
}

// Unlocks the flag last remembered by SetFlag but leaves the materials alone; the flag appears on
// them once SetFlag is called for it again.
void BullSelection::RewardUser() {
  const int i = tempFlag_;
  if (i < 0 || i >= static_cast<int>(flagButtons.size())) return;
  flagsUnlocked_[i] = true;
  if (DatabaseManager* db = DatabaseManager::instance.Get()) db->SetCurrentFlag(i);
  Button* button = flagButtons[i].Get();
  if (button && button->transform().childCount() > 0) {
    button->transform().GetChild(0)->gameObject().SetActive(false);
  }
  menus::Hide(watchVideFlagPanel);
}

void BullSelection::OpenStore() {
  menus::Show(storePanel);
  menus::Hide(notEnoughCashPanel);
  menus::Click();
}

void BullSelection::CloseNotEnoughCashPanel() {
  menus::Hide(notEnoughCashPanel);
}

void BullSelection::Back() {
  gameObject().SetActive(false);
  menus::Show(modeSelectionPanel);
  menus::Click();
}

void BullSelection::Update() {
  // Closes 5% of the remaining gap each frame: from 0 toward 80 the value goes 4, then 7.8, shown
  // as "4 %" and "8 %". Since fill_ keeps its value between items, the bars slide on from the
  // previous item's figures. An index without a stat eases toward 0.
  auto ease = [this](int slot, const std::vector<float>& stats, int index, const Ref<Text>& text,
                     const Ref<UiImage>& bar) {
    const float target = index < static_cast<int>(stats.size()) ? stats[index] : 0;
    fill_[slot] = glm::mix(fill_[slot], target, kStatEase);
    menus::SetText(text, StatText(fill_[slot]));
    // Stats run on a scale of 100 and the bar takes a fraction, so 80 fills 0.8 of it.
    if (bar) bar->fillAmount = fill_[slot] / 100;
  };
  if (BullSide()) {
    ease(0, powerBull, currentBull_, bullPowerText, bullStatBars[0]);
    ease(1, staminaBull, currentBull_, bullStaminaText, bullStatBars[1]);
    ease(2, speedBull, currentBull_, bullSpeedText, bullStatBars[2]);
    ease(3, controlBull, currentBull_, bullControlText, bullStatBars[3]);
  } else {
    // Teams have no power stat and use slots 4 to 6, apart from the bulls' 0 to 3, so each side
    // keeps its own eased values while the other is on show.
    ease(4, staminaTeam, currentTeam_, teamStaminaText, teamStatBars[0]);
    ease(5, speedTeam, currentTeam_, teamSpeedText, teamStatBars[1]);
    ease(6, controlTeam, currentTeam_, teamControlText, teamStatBars[2]);
  }
}

}  // namespace hs
