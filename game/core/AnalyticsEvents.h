#pragma once
// Every analytics event the game reports, with its parameter keys and value kinds.
//
// Each typed function builds a fresh event and hands it to AnalyticsService::Instance(); none
// blocks or fails. Enumerations travel as their integer values (Bull = 1, Seesaw = 2).
// Catalogue() lists the same events as data, so a report can be checked against it: Report
// logs a warning for an event that is not in the catalogue or whose keys or kinds differ (and
// still sends it, since losing an event helps nobody).
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/Enums.h"
#include "kits/analytics/AnalyticsService.h"

namespace hs {

enum class AnalyticsKind { Int, Bool, String };

struct AnalyticsParamEntry {
  std::string_view key;
  AnalyticsKind kind;
  bool optional = false;  // may be left out; when present it keeps its place
};

struct AnalyticsEventEntry {
  std::string_view name;
  std::span<const AnalyticsParamEntry> params;  // in the order they are sent
};

namespace AnalyticsEvents {

inline constexpr const char kLevelStart[] = "level_start";
inline constexpr const char kLevelFinish[] = "level_finish";
inline constexpr const char kContentUnlock[] = "content_unlock";
inline constexpr const char kLevelRestart[] = "level_restart";
inline constexpr const char kRewardedVideoAds[] = "rewarded_video_ads";
inline constexpr const char kRateUs[] = "rate_us";
inline constexpr const char kPurchaseItem[] = "purchase_Item";
inline constexpr const char kCrossPromo[] = "cross_promo";

// "placement" values of rewarded_video_ads.
namespace Placement {
inline constexpr const char gameplay[] = "gameplay";
inline constexpr const char store[] = "store";
inline constexpr const char double_daily_reward[] = "double_daily_reward";
}  // namespace Placement

// "reward" values of rewarded_video_ads.
namespace Reward {
inline constexpr const char double_coins[] = "double_coins";
inline constexpr const char add_time[] = "add_time";
inline constexpr const char energy[] = "energy";
inline constexpr const char coins[] = "coins";
inline constexpr const char cash[] = "cash";
inline constexpr const char flags[] = "flags";
}  // namespace Reward

// "cross_promo" values: the native-ad style promotion and the second promoted-game link.
namespace CrossPromoLink {
inline constexpr const char game_link1[] = "game_link1";
inline constexpr const char game_link2[] = "game_link2";
}  // namespace CrossPromoLink

std::span<const AnalyticsEventEntry> Catalogue();
const AnalyticsEventEntry* Find(std::string_view name);
// Empty when the event fits its catalogue entry, else what is wrong.
std::string Mismatch(std::string_view name, const AnalyticsParams& params);

// The one reporting operation.
void Report(std::string_view name, AnalyticsParams params);

// At the creation of every level.
void LevelStart(int levelNo, CharacterType playerMode, Environment gameMode);
// On completion and on failure alike; "item_name" is "Bull<bull>" on the bull side and
// "Player<human character>" on the human side.
void LevelFinish(int levelNo, CharacterType playerMode, Environment gameMode, int currentBull,
                 int currentPlayer);
std::string LevelItemName(CharacterType playerMode, int currentBull, int currentPlayer);
// When a completion raised the unlocked-level counter ("type" is "level").
void ContentUnlock(CharacterType playerMode, Environment gameMode);
// After a restart's reload was requested.
void LevelRestart(int levelNo, Environment environmentType, CharacterType characterType);
// Right after a rewarded video was requested; `status` is whether one is still reported
// available when asked again. Without `reward` the key is left out.
void RewardedVideoAds(std::string_view placement, std::optional<std::string_view> reward,
                      bool status);
// The "reward" of the daily reward's video for a reward day: coins on days 1, 4 and 5, cash on
// days 3 and 6, none otherwise.
std::optional<std::string_view> DailyRewardVideoReward(int day);
// `rateNow` true with the chosen stars (1..5), or false with 0 for "later".
void RateUs(bool rateNow, int rateResult);
// After a purchase: a bull (Bull) is bought with coins, a human character (Player) with cash;
// `currentAmount` is that currency's balance afterwards.
void PurchaseItem(CharacterType itemType, std::string_view itemName, int itemPrice,
                  int currentAmount);
void CrossPromo(std::string_view link);

}  // namespace AnalyticsEvents
}  // namespace hs
