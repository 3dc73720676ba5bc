#pragma once
// The daily reward panel: one cell per day (DailyRewardUI), the countdown to the next claim,
// the claim button and the reward pop-up. It follows its calendar (DailyRewards.h).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/UiImage.h"
#include "game/services/ClaimPrizeEvent.h"
#include "game/services/DailyRewards.h"

namespace hs {

class Button;
class DailyRewards;
class GameObject;
class RectTransform;
class Text;

// A day cell.
class DailyRewardUI : public Component {
 public:
  enum class RewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

  int day = 1;
  Reward* reward = nullptr;  // its record in the calendar
  RewardState state = RewardState::UNCLAIMED_UNAVAILABLE;
  Ref<GameObject> hover;  // the highlight of the day that may be claimed
  Ref<GameObject> claimedMark;
  Ref<Text> dayText;
  Ref<Text> rewardText;
  Ref<UiImage> background;
  bool showRewardName = true;
  Vec4 colorUnclaimed{0.20f, 0.23f, 0.34f, 1};
  Vec4 colorClaimed{0.16f, 0.45f, 0.25f, 1};
  Vec4 colorAvailable{0.95f, 0.62f, 0.18f, 1};

  void Initialize();
  void Refresh();
};

class DailyRewardsInterface : public Component {
 public:
  static constexpr const char kReadyText[] = "You can claim your reward!";

  Ref<DailyRewards> calendar;
  Ref<GameObject> dailyRewardPanel;
  Prefab dailyRewardTemplate;  // builds one day cell (with a DailyRewardUI) under its root
  Ref<RectTransform> cellsParent;
  // The distance between neighbouring cells' centres: the cells stand in a row centred on
  // `cellsParent` (scene data).
  float cellStep = 0;
  Ref<GameObject> panelDebug;
  bool isDebug = false;
  Ref<GameObject> panelReward;
  Ref<Text> textReward;
  Ref<GameObject> buttonCloseReward;
  Ref<GameObject> buttonClaimGo;
  Ref<GameObject> buttonCloseGo;
  Ref<Button> buttonClaim;
  Ref<Button> buttonClose;
  Ref<Text> textTimeDue;
  bool readyToClaim = false;
  std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
  Ref<GameObject> doubleRewardButton;
  Ref<GameObject> closeButton;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void UpdateUI();
  void OnClaimPrize(int day);
  void EnableCloseButton();
  void Claim();

  // "Next Daily Reward in 13:59:30" for a wait in seconds.
  static std::string CountdownText(double seconds);

 private:
  void OnInitialize(bool error, const std::string& message);
  ClaimPrizeEvent::Subscription claimPrize_;
  int initToken_ = 0;
  bool cellsBuilt_ = false;
};

}  // namespace hs
