#pragma once
// What a level pays and shows for money: pick-ups and their counting labels, the hit effects,
// the end screens with their counting labels, the rate-us panel that may come before the
// complete screen, the energy bar and panel, and the three rewarded videos (double reward,
// energy, extra time).
//
// One per hub, living as long as it; its routines and delayed calls run on the hub, so they
// end with the scene. The hub's front (GameManager::CoinPick, RewardUser, ...) calls in
// here; the session's part of a reward (the extra time that reopens play) is asked of the
// hub.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/play/LevelSession.h"

namespace hs {

class GameManager;
class Text;

class LevelRewards {
 public:
  explicit LevelRewards(GameManager& hub) : hub_(hub) {}
  LevelRewards(const LevelRewards&) = delete;
  LevelRewards& operator=(const LevelRewards&) = delete;

  PendingReward pending() const { return pending_; }
  int rateStars() const { return rateStars_; }

  // --- pick-ups and hit effects
  void CoinPick();
  void CashPick();
  Routine PickCounter(Ref<Text> label, int from);
  void SpecialFXs();

  // --- end screens
  // After MissionComplete: the rate-us panel every fifth completion until rated, else the
  // complete screen at once.
  void ShowEndScreen();
  Routine MissionCompleteRoutine();
  Routine MissionFailRoutine();

  // --- rewarded videos
  void ShowRewardedVideo(PendingReward reward, const char* rewardName);
  // Pays the video started last, once.
  void RewardUser();

  // --- energy
  // Every frame: repaints the bar when the points changed and shows the refill countdown.
  void UpdateEnergyBar();
  void PaintEnergyBar(int points);
  void EnergyWithCash();

  // --- rating
  void RateStars(int stars);
  void RateNow();
  void RateLater();

 private:
  Routine CountUp(Ref<Text> label, std::string prefix, int steps, int step, int finalValue);
  void SetEnergyBarImageUp(int index);

  GameManager& hub_;
  PendingReward pending_ = PendingReward::None;
  // A started video pays once: a second report of the same video (or one with no video
  // started) pays nothing.
  bool owed_ = false;
  int rateStars_ = 0;
};

}  // namespace hs
