#pragma once
// The bull and team showcase: the bulls (bought with coins) or the human characters, the
// teams (bought with cash), stand in the home scene one at a time while the menu camera
// orbits the one shown and glides to the next when the player steps through the list. An
// item not owned shows its price and the buy button; an owned one the select button, which
// stores the choice and opens the level grid. The flag row puts a flag from the 5 by 5 atlas
// on the bulls' and the humans' flag materials: flags 0..2 are free, the others are unlocked
// by a rewarded video (the store's FlagWithVideo) and then tapped again to wear.
//
// The arrays of one kind run parallel (index i is the same item everywhere). At creation they
// are checked: lengths that differ or more than 25 flags are logged in one error and the
// kind is cut to what every array holds, so no index runs past an array.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"

namespace hs {

class Button;
class CameraRotate;
class Text;

class BullSelection : public Component {
 public:
  static constexpr float kBullDistance = 11;
  static constexpr float kTeamDistance = 10;
  static constexpr int kFreeFlags = 3;

  std::vector<Ref<GameObject>> bulls;
  std::vector<Ref<GameObject>> teams;
  Ref<GameObject> bullsRootObj, teamsRootObj;
  Ref<GameObject> selectButton, buyButton;
  Ref<GameObject> nextButton, prevButton;
  Ref<GameObject> watchVideFlagPanel;
  Ref<GameObject> modeSelectionPanel, levelSelectionPanel, storePanel, notEnoughCashPanel;
  Ref<GameObject> bullSpecsObj, teamSpecsObj;
  Ref<CameraRotate> cameraRotate;
  Ref<UiImage> targetFlagImage;
  Ref<UiImage> currencyIconImage;
  Sprite coinSprite, cashSprite;
  Ref<Text> priceText;
  Ref<Text> bullPowerText, bullStaminaText, bullSpeedText, bullControlText;
  Ref<Text> teamStaminaText, teamSpeedText, teamControlText;
  // Bars filled to the shown stat (power, stamina, speed, control / stamina, speed, control).
  std::array<Ref<UiImage>, 4> bullStatBars;
  std::array<Ref<UiImage>, 3> teamStatBars;
  std::vector<Ref<Button>> flagButtons;
  std::vector<int> priceBulls;
  std::vector<int> priceTeams;
  std::vector<float> powerBull, staminaBull, speedBull, controlBull;
  std::vector<float> staminaTeam, speedTeam, controlTeam;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Next();
  void Previous();
  void BuyBull();
  void Select();
  void SetFlag(int i);
  void OpenStore();
  void CloseNotEnoughCashPanel();
  void Back();
  // The video for the flag waiting in tempFlag was watched to the end.
  void RewardUser();

  int currentBull() const { return currentBull_; }
  int currentTeam() const { return currentTeam_; }
  int itemCount() const;
  // Item 0 of each kind is always owned, even while its list is still empty.
  bool bullOwned(int i) const { return i == 0 || (i > 0 && i < int(bullsUnlocked_.size()) && bullsUnlocked_[i]); }
  bool teamOwned(int i) const { return i == 0 || (i > 0 && i < int(teamsUnlocked_.size()) && teamsUnlocked_[i]); }
  bool flagOwned(int i) const { return i >= 0 && i < int(flagsUnlocked_.size()) && flagsUnlocked_[i]; }
  // The seven shown stat values (bull power, stamina, speed, control; team stamina, speed,
  // control), eased toward the current item's.
  const std::array<float, 7>& shownStats() const { return fill_; }
  // Empty when the arrays agree, else what the creation check logged.
  const std::string& dataError() const { return dataError_; }

 private:
  bool BullSide() const;
  void Step(int direction);
  void ShowBuyOrSelect();
  void ShowStepButtons();
  void WriteBalances();
  Routine Glide();
  void CheckArrays();

  int currentBull_ = 0;
  int currentTeam_ = 0;
  int tempFlag_ = 0;
  std::vector<bool> bullsUnlocked_, teamsUnlocked_, flagsUnlocked_;
  std::array<float, 7> fill_{};
  std::string dataError_;
};

}  // namespace hs
