#pragma once
// The home scene's store: rewarded videos for 1,000 coins, 1,000 cash, 4 energy points or a
// locked flag, one energy point for 100 cash, the balances and the energy bar with the
// countdown to the next point. A pop-up copy of the energy display (bar, countdown, effects)
// serves the other panels' "no energy left" offers.
//
// Its coin and cash labels are the home scene's balance display; other panels write into
// them through `instance`, published when the store starts. So that it starts with the home
// scene whether or not its panel is open, the component sits on an object that is always
// shown (the balance bar) and `storePanel` is the panel that Back hides.
//
// Rewarded videos go through PlayHooks; with none available the player reads "Video ad not
// available at this time". A video watched to the end comes back as RewardUser.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace hs {

class Text;
class Transform;

class Store : public Component {
 public:
  static inline Ref<Store> instance;

  static constexpr int kVideoCoins = 1000;
  static constexpr int kVideoCash = 1000;
  static constexpr int kVideoEnergy = 4;
  static constexpr int kEnergyPrice = 100;
  static constexpr const char kNoVideo[] = "Video ad not available at this time";
  static constexpr const char kNotEnoughCash[] = "Not Enough Cash";
  static constexpr const char kEnergyFull[] = "Energy Already Full";

  enum Reward : int { kNone = 0, kCoins = 1, kCash = 2, kEnergy = 3, kFlag = 4 };

  Ref<GameObject> storePanel;
  Ref<GameObject> coinsPanel, cashPanel, energyPanel;
  Ref<UiImage> coinsButtonImage, cashButtonImage, energyButtonImage;
  Sprite selectedSprite, notSelectedSprite;
  Ref<GameObject> currentPanel;
  Ref<UiImage> currentButtonImage;
  Ref<Text> coinsText, cashText;
  Ref<Text> reward1Text;
  Ref<GameObject> energyBar, energyBarPopup;  // 10 cell images each, cell i for point i + 1
  Ref<Text> energyText, energyTextPopup;
  Sprite energyBarUp;
  Ref<GameObject> energyAnim1, energyAnim1Popup;
  Ref<GameObject> energyAnim4, energyAnim4Popup;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RewardCoinPack1() { RewardedVideo(kCoins); }
  void RewardCashPack1() { RewardedVideo(kCash); }
  void EnergyWithVideo() { RewardedVideo(kEnergy); }
  void FlagWithVideo() { RewardedVideo(kFlag); }
  void EnergyWithCash();
  void OpenCoinsPanel() { ActivePanel(coinsPanel, coinsButtonImage); }
  void OpenCashPanel() { ActivePanel(cashPanel, cashButtonImage); }
  void OpenEnergyPanel() { ActivePanel(energyPanel, energyButtonImage); }
  void Back();
  void DisableEnergyAnim1();
  void DisableEnergyAnim4();

  void RewardUser();
  void ActivePanel(const Ref<GameObject>& panel, const Ref<UiImage>& buttonImage);

  int currentReward() const { return currentReward_; }
  // "Next Refill In  M:SS" for a countdown of `seconds`.
  static std::string RefillText(int seconds);

 private:
  void RewardedVideo(Reward reward);
  void FillCells(int points);
  void SetEnergyTexts(const std::string& text);

  int lastSavedEnergyPoints_ = 0;
  int currentReward_ = kNone;
};

}  // namespace hs
