#pragma once
// The home scene's main menu: start-up defaults, the privacy-policy gate, switching between
// the home scene's panels, the outside links, the quit confirmation and the daily prize.
//
// Its first enable in each home-scene load sets the time scale to 1, shows the policy panel
// until "PrivacyPolicy" is stored, stores "Sound" (1.0) and "QualityLevel" (3 with more than
// 4095 MB of memory and a GPU that draws the pictures, else 1) when absent, applies the stored
// volume, starts the menu music and hides the banner. Handlers are wired to the scene's buttons.
//
// The daily reward (its own files) plugs in through `dailyRewardPanel`: when the scene gives
// one, the main panel's `dailyRewardButton` shows and opens it (OpenDailyReward); without
// one the button stays hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/services/ClaimPrizeEvent.h"

namespace hs {

class MainMenu : public Component {
 public:
  static constexpr int kLargeMemoryMb = 4095;  // more than this: high quality by default
  static constexpr const char kRateUsPrefix[] = "market://details?id=";

  Ref<GameObject> policyPanel;
  Ref<GameObject> mainPanel;
  Ref<GameObject> modePanel;
  Ref<GameObject> bullSelectionPanel;
  Ref<GameObject> storePanel;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> quitPanel;
  Ref<GameObject> dailyRewardPanel;  // empty until the daily reward is in the scene
  Ref<GameObject> dailyRewardButton;

  void OnEnable() override;
  void OnDisable() override;

  void Play();
  void SelectMode(int i);
  void BackFromModeSelection();
  void OpenStore();
  void OpenSettings();
  void CloseSettings();
  void RateUs();
  void MoreGame();
  void PrivacyPolicy();
  void Quit();
  void QuitYes();
  void QuitNo();
  void AcceptPolicy();
  void DeclinePolicy();
  void OpenDailyReward();

  // Pays the prize of a claimed calendar day (1..7); other days pay nothing.
  void OnClaimPrizeDailyRewards(int day);

 private:
  void FirstEnable();
  bool started_ = false;
  ClaimPrizeEvent::Subscription claimPrize_;
};

}  // namespace hs
