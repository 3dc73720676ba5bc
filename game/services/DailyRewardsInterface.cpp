/*
 * Shows the reward calendar as a centred row of day cells and keeps the cells, the buttons and the
 * countdown in step with it. Start builds the cells from the calendar's records, and UpdateUI then
 * has the calendar recheck itself and derives each cell's state from its available and last
 * claimed day. Claim hands the claim to the calendar, and the resulting ClaimPrizeEvent comes back
 * through OnClaimPrize, which opens the pop-up. Between claims Update rewrites the countdown until
 * the wait runs out. The listeners are held between OnEnable and OnDisable.
 */
#include "game/services/DailyRewardsInterface.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/DailyRewards.h"

namespace hs {
namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// --- a day cell ------------------------------------------------------------------------------

void DailyRewardUI::Initialize() {
  if (Text* t = dayText.Get()) t->text = "Day " + std::to_string(day);
  if (Text* t = rewardText.Get()) {
    t->text = showRewardName && reward ? reward->unit : "";
  }
  Refresh();
}

// Derives the cell's whole look from `state`, so whoever changes `state` must call this
// afterwards, as UpdateUI does.
void DailyRewardUI::Refresh() {
  SetActive(hover, state == RewardState::UNCLAIMED_AVAILABLE);
  SetActive(claimedMark, state == RewardState::CLAIMED);
  if (UiImage* b = background.Get()) {
    b->color = state == RewardState::CLAIMED              ? colorClaimed
               : state == RewardState::UNCLAIMED_AVAILABLE ? colorAvailable
                                                           : colorUnclaimed;
  }
}

// --- the panel -------------------------------------------------------------------------------

std::string DailyRewardsInterface::CountdownText(double seconds) {
  // Rounds down to whole seconds before splitting: 3725.9 becomes 3725 and reads 01:02:05.
  const long long total = static_cast<long long>(std::floor(seconds));
  // The hours of the day's part only, as a time span's hour component reads.
  const long long hours = (total / 3600) % 24, minutes = (total / 60) % 60, secs = total % 60;
  char text[64];
  std::snprintf(text, sizeof text, "Next Daily Reward in %02lld:%02lld:%02lld", hours, minutes, secs);
  return text;
}

void DailyRewardsInterface::Start() {
  SetActive(panelDebug, isDebug);
  SetActive(buttonCloseGo, false);
  if (Button* b = buttonClaim.Get()) {
    // Captures a Ref rather than `this`, and looks the panel up again at each click, so a click
    // that finds no panel does nothing.
    b->onClick.AddListener([self = Ref<DailyRewardsInterface>(this)] {
      if (DailyRewardsInterface* p = self.Get()) p->Claim();
    });
  }
  DailyRewards* cal = calendar.Get();
  // Without a calendar `cellsBuilt_` stays false; once it is set, the row is never built a second
  // time.
  if (cellsBuilt_ || !cal) return;
  cellsBuilt_ = true;
  RectTransform* parent = cellsParent.Get();
  for (int day = 1; day <= static_cast<int>(cal->rewards.size()); ++day) {
    GameObject& cell = Instantiate(dailyRewardTemplate, parent ? &parent->transform() : &transform());
    cell.transform().SetLocalScale(Vec3(1));
    if (RectTransform* rt = cell.GetComponent<RectTransform>()) {
      // The middle may fall between two cells: 7 rewards give 4, so day 1 stands at -3 steps and
      // day 7 at +3, while 6 rewards give 3.5 and offsets from -2.5 to +2.5.
      const float middle = (static_cast<float>(cal->rewards.size()) + 1) / 2;
      rt->anchoredPosition = {(static_cast<float>(day) - middle) * cellStep, 0};
    }
    DailyRewardUI* ui = cell.GetComponent<DailyRewardUI>();
    if (!ui) {
      Log::Error("Daily reward: the day template builds no DailyRewardUI");
      continue;
    }
    ui->day = day;
    // Points into the calendar's vector, so `rewards` must not grow or be reassigned while the
    // cells live.
    ui->reward = &cal->rewards[static_cast<size_t>(day - 1)];
    ui->Initialize();
    dailyRewardsUI.push_back(ui);
  }
  // If the calendar was set up before the cells existed, its event found no cells to refresh, so
  // they are brought up to date here. Otherwise OnInitialize does it later.
  if (cal->isInitialized) UpdateUI();
}

void DailyRewardsInterface::Claim() {
  if (DailyRewards* cal = calendar.Get()) cal->ClaimPrize();
  readyToClaim = false;
  UpdateUI();
}

void DailyRewardsInterface::OnEnable() {
  claimPrize_ = ClaimPrizeEvent::Subscribe([self = Ref<DailyRewardsInterface>(this)](int day) {
    if (DailyRewardsInterface* p = self.Get()) p->OnClaimPrize(day);
  });
  if (DailyRewards* cal = calendar.Get()) {
    // The token is what OnDisable needs to remove this listener; without that removal each
    // re-enable would add another one.
    initToken_ = cal->onInitialize.AddListener(
        [self = Ref<DailyRewardsInterface>(this)](bool error, const std::string& message) {
          if (DailyRewardsInterface* p = self.Get()) p->OnInitialize(error, message);
        });
  }
}

void DailyRewardsInterface::OnDisable() {
  claimPrize_.Reset();
  if (DailyRewards* cal = calendar.Get()) cal->onInitialize.RemoveListener(initToken_);
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& message) {
  if (error) {
    Log::Warning("Daily reward: {}", message);
    return;
  }
  const DailyRewards* cal = calendar.Get();
  // The panel opens by itself only when a day can be claimed or the calendar asks for it to stay
  // open. The cells are refreshed either way.
  if (cal && (cal->availableReward > 0 || cal->keepOpen)) SetActive(dailyRewardPanel, true);
  UpdateUI();
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* cal = calendar.Get();
  if (!cal) return;
  // Must come first, since the loop reads the available and last claimed day that this check
  // brings up to date.
  cal->CheckRewards();
  bool anyAvailable = false;
  for (const Ref<DailyRewardUI>& ref : dailyRewardsUI) {
    DailyRewardUI* cell = ref.Get();
    if (!cell) continue;
    using S = DailyRewardUI::RewardState;
    // Tested before the claimed case, so the available day is highlighted even when `lastReward`
    // is at or past it. With day 3 available and day 2 claimed last, days 1 and 2 show as claimed
    // and day 4 onwards as unavailable.
    if (cell->day == cal->availableReward) {
      cell->state = S::UNCLAIMED_AVAILABLE;
      anyAvailable = true;
    } else if (cell->day <= cal->lastReward) {
      cell->state = S::CLAIMED;
    } else {
      cell->state = S::UNCLAIMED_UNAVAILABLE;
    }
    cell->Refresh();
  }
  SetActive(buttonClaimGo, anyAvailable);
  SetActive(buttonCloseGo, !anyAvailable);
  if (anyAvailable) {
    if (Text* t = textTimeDue.Get()) t->text = kReadyText;
  }
  readyToClaim = anyAvailable;
}

void DailyRewardsInterface::Update() {
  const DailyRewards* cal = calendar.Get();
  if (readyToClaim || !cal || !cal->isInitialized) return;
  // What is left of the 24 hours since the last claim: 36000 seconds after it, 86400 - 36000
  // leaves 50400, shown as 14:00:00.
  const double wait = (cal->lastRewardTime - cal->now) + DailyRewards::kDay;
  if (wait <= 0) {
    readyToClaim = true;
    // UpdateUI sets `readyToClaim` again from the cells; if none is available it falls back to
    // false and this test repeats next frame.
    UpdateUI();
    return;
  }
  if (Text* t = textTimeDue.Get()) t->text = CountdownText(wait);
}

void DailyRewardsInterface::OnClaimPrize(int day) {
  SetActive(panelReward, true);
  const DailyRewards* cal = calendar.Get();
  const Reward* reward = cal ? cal->GetReward(day) : nullptr;
  if (Text* t = textReward.Get()) t->text = reward ? reward->successMessage : "";
  // The pop-up's close button appears only after two seconds, so the reward text stays up at least
  // that long before it can be closed with it.
  Invoke("EnableCloseButton", 2.0f, &DailyRewardsInterface::EnableCloseButton);
}

void DailyRewardsInterface::EnableCloseButton() {
  SetActive(closeButton, true);
}

}  // namespace hs
