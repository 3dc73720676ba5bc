/*
 * Drives the home scene's main menu: one-time setup, panel switching and paying out daily prizes.
 * The first enable runs FirstEnable, which fills in missing settings and then applies them; later
 * enables just renew the prize subscription, which OnDisable drops. Button handlers mostly show or
 * hide panels and play the click, while the stored policy and mode choices go through the global
 * settings store.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Quality.h"
#include "engine/store/SettingsStore.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/frontend/MenuKit.h"
#include "game/frontend/Store.h"
#include "game/play/PlayHooks.h"
#include "game/services/DailyPrizes.h"
#include "game/services/SoundManager.h"

namespace hs {

namespace {
constexpr const char kPolicyKey[] = "PrivacyPolicy";
constexpr const char kSoundKey[] = "Sound";
constexpr const char kQualityKey[] = "QualityLevel";
constexpr const char kModeKey[] = "Mode";

}  // namespace

void MainMenu::OnEnable() {
  // The flag lives in the component, so hiding and showing the menu again does not restart the
  // music or reset the time scale.
  if (!started_) {
    started_ = true;
    FirstEnable();
  }
  // Subscribing on each enable pairs with the Reset in OnDisable, so a claim is handled here just
  // while the menu is enabled.
  claimPrize_ = ClaimPrizeEvent::Subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void MainMenu::OnDisable() {
  claimPrize_.Reset();
}

void MainMenu::FirstEnable() {
  Time::SetTimeScale(1);
  SettingsStore& store = SettingsStore::Global();
  menus::SetShown(policyPanel, !store.Has(kPolicyKey));
  // Defaults are written only when the key is absent, so a player's own volume and quality survive
  // later starts.
  if (!store.Has(kSoundKey)) store.SetFloat(kSoundKey, 1.0f);
  if (!store.Has(kQualityKey)) {
    // A picture drawn on the CPU is as weak a device as little memory is: high quality there
    // runs at a few frames a second.
    const bool weak =
        Application::systemMemorySize() <= kLargeMemoryMb || Quality::DrawnInSoftware();
    // For example, 4096 MB with a GPU stores 3, while 4095 MB, or any amount with software
    // drawing, stores 1.
    store.SetInt(kQualityKey, weak ? 1 : 3);
  }
  AudioListener::SetVolume(store.GetFloat(kSoundKey, 1.0f));
  if (SoundManager* sm = SoundManager::instance.Get()) sm->ChangeBGMusic(sm->menuBgClip);
  PlayHooks::Current().HideBanner();
  menus::SetShown(dailyRewardButton, static_cast<bool>(dailyRewardPanel));
}

void MainMenu::Play() {
  menus::Show(modePanel);
  menus::Hide(mainPanel);
  menus::Click();
}

void MainMenu::SelectMode(int i) {
  // The mode is stored before the next panel is shown, so code run by that panel's enabling can
  // already read it.
  SettingsStore::Global().SetInt(kModeKey, i);
  menus::Show(bullSelectionPanel);
  menus::Hide(modePanel);
  menus::Click();
}

void MainMenu::BackFromModeSelection() {
  menus::Hide(modePanel);
  menus::Show(mainPanel);
  menus::Click();
}

void MainMenu::OpenStore() {
  menus::Show(storePanel);
  menus::Click();
}

void MainMenu::OpenSettings() {
  menus::Show(settingsPanel);
  menus::Click();
}

void MainMenu::CloseSettings() {
  menus::Hide(settingsPanel);
  menus::Click();
}

void MainMenu::RateUs() {
  Application::OpenURL(std::string(kRateUsPrefix) + Application::identifier());
  menus::Click();
}

void MainMenu::MoreGame() {
  if (const DatabaseManager* db = DatabaseManager::instance.Get()) {
    Application::OpenURL(db->moreGamesURL);
  }
  menus::Click();
}

void MainMenu::PrivacyPolicy() {
  if (const DatabaseManager* db = DatabaseManager::instance.Get()) {
    Application::OpenURL(db->privacyPolicyURL);
  }
  menus::Click();
}

void MainMenu::Quit() {
  menus::Show(quitPanel);
}

void MainMenu::QuitYes() {
  Application::Quit();
}

void MainMenu::QuitNo() {
  menus::Hide(quitPanel);
}

void MainMenu::AcceptPolicy() {
  menus::Hide(policyPanel);
  // FirstEnable tests whether this key exists, not its value, so storing it is what keeps the
  // panel hidden from then on.
  SettingsStore::Global().SetInt(kPolicyKey, 1);
}

// Nothing is stored here, so the policy panel is shown again at the next start.
void MainMenu::DeclinePolicy() {
  Application::Quit();
}

void MainMenu::OpenDailyReward() {
  menus::Show(dailyRewardPanel);
  menus::Click();
}

// Coins, cash and a bull are tested separately, so one day can pay several of them. Without a
// database nothing is paid; without a store the prize is still paid and just the labels are
// skipped.
void MainMenu::OnClaimPrizeDailyRewards(int day) {
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (!db) return;
  const DailyPrize prize = DailyPrizes::Of(day);
  Store* store = Store::instance.Get();
  if (prize.coins > 0) {
    db->AddCoins(prize.coins);
    // The balance is read back after the addition, so the label shows the new total and not the
    // prize amount.
    if (store) menus::SetText(store->coinsText, MoneyText(db->GetCoins()));
  }
  if (prize.cash > 0) {
    db->AddCash(prize.cash);
    if (store) menus::SetText(store->cashText, MoneyText(db->GetCash()));
  }
  // Bull index 0 is a valid prize, so a negative index stands for no bull.
  if (prize.bull >= 0) db->SetBull(prize.bull);
}

}  // namespace hs
