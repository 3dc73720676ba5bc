#pragma once
// The seven-day daily reward calendar of the home scene. It decides which day may be claimed
// now, raises the claim-prize event (ClaimPrizeEvent.h) with the day when the player claims
// it, and afterwards offers the doubled prize for a rewarded video on the days that have one.
//
// Days run on from the last claim: a claim opens 24 hours after the previous one and stays
// open until 48 hours after it; later, or after day 7, the next claim is day 1 again. The last
// claim is stored under "LastReward" (the day) and "LastRewardTime" (local date-time, written
// in the round-trip form 2026-12-24T10:33:00.0000000+01:00); a time that cannot be read is
// logged and counts as never claimed.
//
// The clock is the device's date-time when the calendar starts (or `clockOverride`), to the
// minute, then advanced by the frame time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"

namespace hs {

class GameObject;
class Text;

struct Reward {
  std::string unit;
  int reward = 0;
  Sprite sprite;
  std::string successMessage;
};

class DailyRewards : public Component {
 public:
  static constexpr const char kLastReward[] = "LastReward";
  static constexpr const char kLastRewardTime[] = "LastRewardTime";
  static constexpr double kDay = 24 * 3600.0;

  // Raised once the clock is set: (failed, message).
  UiEvent<bool, std::string> onInitialize;

  std::vector<Reward> rewards;  // day n is entry n - 1
  bool keepOpen = false;
  Ref<GameObject> doubleRewardButton;
  // The panel's reward text, where the double's "You Got ..." shows.
  Ref<Text> rewardText;
  // The scene's balance labels (the store's), rewritten when the double pays.
  Ref<Text> coinsText;
  Ref<Text> cashText;
  // Seconds since the epoch that calendars start their clock from instead of the device's
  // (a test, a tool); empty for the device's clock.
  static inline std::optional<double> clockOverride;

  double now = 0;  // seconds since the epoch
  double lastRewardTime = 0;
  int availableReward = 0;
  int lastReward = 0;
  int tempDay = 0;
  bool isInitialized = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void CheckRewards();
  void ClaimPrize();
  // The record of a day, or null when there is none.
  const Reward* GetReward(int day) const;

  // The watch-video button of the double.
  void WatchVideo();
  // A video for the double was watched: pays the double of `tempDay`.
  void RewardUser();

  // Whether a day's prize has a double (days 1, 3, 4, 5 and 6).
  static bool PaysDouble(int day);

  // The round-trip date-time text of a moment, in the device's time zone.
  static std::string FormatRoundTrip(int64_t epochSeconds);
  // Reads such a text (a "Z" or "+hh:mm" zone, or none for local time); empty if unreadable.
  static std::optional<int64_t> ParseRoundTrip(const std::string& text);
};

}  // namespace hs
