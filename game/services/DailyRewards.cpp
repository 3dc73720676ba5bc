/*
 * Decides which daily reward can be claimed, records claims and handles the doubling by video.
 * Start takes the time and calls CheckRewards, which derives availableReward from the stored day
 * and claim time; ClaimPrize raises the event, stores both values and checks again. The day just
 * claimed stays in tempDay, which WatchVideo reports and RewardUser pays double once the ad's
 * receiver calls it.
 */
#include "game/services/DailyRewards.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsManager_Vantor.h"
#include "game/ads/Data_Vantor.h"
#include "game/ads/RewardReceivers.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/services/ClaimPrizeEvent.h"
#include "game/services/DailyPrizes.h"

namespace hs {
namespace {

double DeviceNow() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Rounds down to a whole minute: 125 becomes 120.
double ToMinute(double seconds) {
  return std::floor(seconds / 60) * 60;
}

bool IsRewardedAvailable() {
  const AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get();
  return ads && ads->IsRewardedAdAvailable();
}

}  // namespace

std::string DailyRewards::FormatRoundTrip(int64_t epochSeconds) {
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  const long offset = local.tm_gmtoff;
  // The sign is printed separately, so minutes are taken from the absolute offset: -12600 seconds
  // give 210 minutes, printed as -03:30.
  const int offsetMinutes = static_cast<int>((offset < 0 ? -offset : offset) / 60) % (24 * 60);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.0000000%c%02d:%02d",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
  return text;
}

std::optional<int64_t> DailyRewards::ParseRoundTrip(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n stores the characters consumed and does not count towards the result of 6. The full form
  // takes 19 characters, so a shortened field such as a one-digit month is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 || used != 19) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
      year < 1970) {
    return std::nullopt;
  }
  size_t at = static_cast<size_t>(used);
  if (at < text.size() && text[at] == '.') {
    ++at;
    const size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    // A dot needs at least one digit after it. The fraction is stepped over and does not affect
    // the result.
    if (at == digits) return std::nullopt;
  }
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  const std::string zone = text.substr(at);
  if (zone.empty()) {
    // Text without a zone is taken as device local time; -1 lets mktime work out whether daylight
    // saving applies on that date.
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t);
  }
  long offset = 0;
  if (zone != "Z") {
    int zh = 0, zm = 0, zoneUsed = 0;
    const char sign = zone[0];
    // After the sign exactly five characters, hh:mm, must follow and end the text, hence the total
    // of 6.
    if ((sign != '+' && sign != '-') ||
        std::sscanf(zone.c_str() + 1, "%2d:%2d%n", &zh, &zm, &zoneUsed) != 2 || zoneUsed != 5 ||
        zone.size() != 6 || zh > 14 || zm > 59) {
      return std::nullopt;
    }
    offset = (sign == '-' ? -1 : 1) * (zh * 3600L + zm * 60L);
  }
  // timegm reads the fields as UTC, so the zone's offset is taken off: 12:00:00+02:00 is 10:00:00
  // UTC.
  return static_cast<int64_t>(timegm(&fields)) - offset;
}

// Matches the condition in DailyPrizes::PayDouble, so the button is offered just for days that
// PayDouble pays.
bool DailyRewards::PaysDouble(int day) {
  const DailyPrize prize = DailyPrizes::Of(day);
  return prize.coins > 0 || prize.cash > 0;
}

void DailyRewards::Awake() {
  // The receiver holds a Ref instead of `this`, so a call arriving after the component is gone
  // does nothing.
  RewardReceivers::Set(RewardReceivers::dailyReward, *this, [self = Ref<DailyRewards>(this)] {
    if (DailyRewards* d = self.Get()) d->RewardUser();
  });
}

void DailyRewards::OnDestroy() {
  RewardReceivers::Clear(RewardReceivers::dailyReward, *this);
}

void DailyRewards::Start() {
  // Must come before CheckRewards, which measures from `now`. The device clock is read only here;
  // Update then advances `now` by frame time.
  now = ToMinute(clockOverride ? *clockOverride : DeviceNow());
  isInitialized = true;
  CheckRewards();
  // Invoked after CheckRewards, so listeners find availableReward already decided.
  onInitialize.Invoke(false, "");
}

void DailyRewards::Update() {
  if (isInitialized) now += Time::deltaTime();
}

void DailyRewards::CheckRewards() {
  const DatabaseManager* db = DatabaseManager::instance.Get();
  const std::string text = db ? db->GetGenericString(kLastRewardTime) : std::string();
  lastReward = db ? db->GetGenericInt(kLastReward) : 0;
  // No stored time, or no database, means never claimed: day 1 is on offer.
  if (text.empty()) {
    availableReward = 1;
    return;
  }
  const std::optional<int64_t> last = ParseRoundTrip(text);
  if (!last) {
    Log::Warning("Daily reward: the stored \"{}\" '{}' is not a date-time; counting it as never "
                 "claimed", kLastRewardTime, text);
    availableReward = 1;
    lastReward = 0;
    return;
  }
  lastRewardTime = static_cast<double>(*last);
  const double hours = (now - lastRewardTime) / 3600;
  Log::Info("Last claim was {} hours ago.", static_cast<long long>(hours));
  // Whole days, cut down: 23.9 hours give 0, 30 give 1 and 49 give 2. Only the distance counts, so
  // the sign of `hours` does not matter.
  const long long days = static_cast<long long>(std::fabs(hours) / 24);
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    // The next day in a row: after day 3 comes 4, and after the last entry of `rewards` the count
    // returns to 1.
    if (lastReward != static_cast<int>(rewards.size())) {
      availableReward = lastReward + 1;
      Log::Info("Player can claim prize {}", availableReward);
    } else {
      availableReward = 1;
      lastReward = 0;
    }
  } else {
    // Two or more days break the run. lastReward is reset in memory only; the stored day changes
    // with the next claim.
    availableReward = 1;
    lastReward = 0;
  }
}

void DailyRewards::ClaimPrize() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (availableReward >= 1) {
    // Remembered because the CheckRewards call below overwrites availableReward, while the double
    // still needs the claimed day.
    tempDay = availableReward;
    ClaimPrizeEvent::Raise(availableReward);
    if (db) {
      db->SetGenericInt(kLastReward, availableReward);
      // Cut to the minute like the time in Start: a claim stamped 08:00 and a start at 08:00:10
      // the next day are exactly 24 hours apart, which counts as one day.
      db->SetGenericString(kLastRewardTime, FormatRoundTrip(static_cast<int64_t>(ToMinute(now))));
    }
    // The double is offered exactly on the days that have one.
    if (GameObject* button = doubleRewardButton.Get()) button->SetActive(PaysDouble(tempDay));
  } else {
    Log::Error("Error! The player is trying to claim the same reward twice.");
  }
  // Reads the stored claim back; under a day has passed, so availableReward becomes 0 and another
  // press takes the error branch.
  CheckRewards();
}

// Days count from 1, so day 1 is element 0. The pointer leads into `rewards` and is valid only
// until that vector changes.
const Reward* DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<size_t>(day - 1)];
}

void DailyRewards::WatchVideo() {
  if (!IsRewardedAvailable()) {
    Toast::Show("Video ad not available at this time");
    return;
  }
  if (DatabaseManager* db = DatabaseManager::instance.Get()) {
    // Written before ShowAd, so the mark is in place even if the reward is handed out during that
    // call.
    db->SetGenericInt(Data_Vantor::kIsDailyReward, 1);
  }
  if (AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get()) ads->ShowAd(AdsType::Rewarded);
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::double_daily_reward,
                                    AnalyticsEvents::DailyRewardVideoReward(tempDay),
                                    IsRewardedAvailable());
}

void DailyRewards::RewardUser() {
  // PayDouble changes the balance first, so the totals read below include the double. For a day
  // without one the labels stay as they are.
  if (const std::optional<std::string> text = DailyPrizes::PayDouble(tempDay)) {
    if (Text* label = rewardText.Get()) label->text = *text;
    if (const DatabaseManager* db = DatabaseManager::instance.Get()) {
      if (Text* t = coinsText.Get()) t->text = MoneyText(db->GetCoins());
      if (Text* t = cashText.Get()) t->text = MoneyText(db->GetCash());
    }
  }
  // Hidden whether or not anything was paid, so the button cannot ask for the same double again.
  if (GameObject* button = doubleRewardButton.Get()) button->SetActive(false);
}

}  // namespace hs
