/*
 * Builds the game's analytics events and checks them against a fixed catalogue before they are
 * sent. Each event function packs its arguments into an ordered key and value list and passes it
 * to Report, which asks Mismatch for a complaint, logs a warning if there is one, and hands the
 * event to AnalyticsService. The catalogue and the event functions describe the same keys twice,
 * so a change to a key, its kind or its position has to be made in both places.
 */
#include "game/core/AnalyticsEvents.h"

#include <array>

#include "engine/core/Log.h"

namespace hs {
namespace AnalyticsEvents {
namespace {

using K = AnalyticsKind;

// The order of the entries in these tables counts: Mismatch walks them in step with the reported
// parameters.
constexpr AnalyticsParamEntry kLevelStartParams[] = {
    {"level_no", K::Int}, {"player_mode", K::Int}, {"game_mode", K::Int}};
constexpr AnalyticsParamEntry kLevelFinishParams[] = {
    {"level_no", K::Int}, {"player_mode", K::Int}, {"game_mode", K::Int}, {"item_name", K::String}};
constexpr AnalyticsParamEntry kContentUnlockParams[] = {
    {"type", K::String}, {"player_mode", K::Int}, {"game_mode", K::Int}};
constexpr AnalyticsParamEntry kLevelRestartParams[] = {
    {"level_no", K::Int}, {"environment_type", K::Int}, {"character_type", K::Int}};
// `reward` is marked optional because RewardedVideoAds leaves the key out when it has no reward to
// name.
constexpr AnalyticsParamEntry kRewardedVideoParams[] = {{"ad_type", K::String},
                                                        {"placement", K::String},
                                                        {"reward", K::String, true},
                                                        {"status", K::Bool}};
constexpr AnalyticsParamEntry kRateUsParams[] = {{"action", K::Bool}, {"rate_result", K::Int}};
constexpr AnalyticsParamEntry kPurchaseParams[] = {{"item_type", K::String},
                                                   {"item_name", K::String},
                                                   {"item_price", K::Int},
                                                   {"currency_type", K::String},
                                                   {"current_amount", K::Int}};
constexpr AnalyticsParamEntry kCrossPromoParams[] = {{"cross_promo", K::String}};

// The size is written out, so a new event needs the count raised too; too many entries do not
// compile, while too few would leave blank ones at the end.
constexpr std::array<AnalyticsEventEntry, 8> kCatalogue{{
    {kLevelStart, kLevelStartParams},
    {kLevelFinish, kLevelFinishParams},
    {kContentUnlock, kContentUnlockParams},
    {kLevelRestart, kLevelRestartParams},
    {kRewardedVideoAds, kRewardedVideoParams},
    {kRateUs, kRateUsParams},
    {kPurchaseItem, kPurchaseParams},
    {kCrossPromo, kCrossPromoParams},
}};

// Tests the exact type held, with no conversion: a bool given for an Int parameter does not match.
bool HasKind(const AnalyticsValue& value, AnalyticsKind kind) {
  switch (kind) {
    case AnalyticsKind::Int:
      return std::holds_alternative<int>(value);
    case AnalyticsKind::Bool:
      return std::holds_alternative<bool>(value);
    case AnalyticsKind::String:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

}  // namespace

// The span views static storage, so it stays valid for the whole run, as do the pointers Find
// returns.
std::span<const AnalyticsEventEntry> Catalogue() {
  return kCatalogue;
}

const AnalyticsEventEntry* Find(std::string_view name) {
  for (const AnalyticsEventEntry& entry : kCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Returns the first problem found, or an empty string when the list fits. `next` advances only on
// a matching key, so a skipped optional entry leaves it in place: for ad_type, placement, status,
// the reward entry is passed over at index 2 and status then matches there. An unknown key in the
// middle is therefore reported as the expected key being missing.
std::string Mismatch(std::string_view name, const AnalyticsParams& params) {
  const AnalyticsEventEntry* entry = Find(name);
  if (!entry) return "the event is not in the catalogue";
  size_t next = 0;
  for (const AnalyticsParamEntry& expected : entry->params) {
    if (next < params.size() && params[next].first == expected.key) {
      if (!HasKind(params[next].second, expected.kind)) {
        return "'" + std::string(expected.key) + "' has the wrong kind of value";
      }
      ++next;
    } else if (!expected.optional) {
      return "'" + std::string(expected.key) + "' is missing or out of order";
    }
  }
  // Whatever is left after the last catalogue entry is surplus, such as an extra key or a repeated
  // one.
  if (next != params.size()) return "'" + params[next].first + "' is not expected there";
  return {};
}

// A mismatch only warns; the event is still sent. The check has to come before the move, which
// gives the parameters away.
void Report(std::string_view name, AnalyticsParams params) {
  if (std::string why = Mismatch(name, params); !why.empty()) {
    Log::Warning("Analytics event '{}' does not match its catalogue entry: {}", name, why);
  }
  AnalyticsService::Instance().LogEvent(name, std::move(params));
}

void LevelStart(int levelNo, CharacterType playerMode, Environment gameMode) {
  Report(
      kLevelStart,
      {{"level_no", levelNo}, {"player_mode", ToInt(playerMode)}, {"game_mode", ToInt(gameMode)}});
}

// The number is appended unchanged, so bull 3 gives "Bull3"; each mode ignores the other mode's
// number.
std::string LevelItemName(CharacterType playerMode, int currentBull, int currentPlayer) {
  return playerMode == CharacterType::Bull ? "Bull" + std::to_string(currentBull)
                                           : "Player" + std::to_string(currentPlayer);
}

void LevelFinish(int levelNo, CharacterType playerMode, Environment gameMode, int currentBull,
                 int currentPlayer) {
  Report(kLevelFinish, {{"level_no", levelNo},
                        {"player_mode", ToInt(playerMode)},
                        {"game_mode", ToInt(gameMode)},
                        {"item_name", LevelItemName(playerMode, currentBull, currentPlayer)}});
}

// The text is wrapped in std::string so that the value holds the String kind the catalogue
// expects; some variant rules would turn a bare literal into a bool.
void ContentUnlock(CharacterType playerMode, Environment gameMode) {
  Report(kContentUnlock, {{"type", std::string("level")},
                          {"player_mode", ToInt(playerMode)},
                          {"game_mode", ToInt(gameMode)}});
}

// Takes the environment before the character, the reverse of LevelStart and LevelFinish.
void LevelRestart(int levelNo, Environment environmentType, CharacterType characterType) {
  Report(kLevelRestart, {{"level_no", levelNo},
                         {"environment_type", ToInt(environmentType)},
                         {"character_type", ToInt(characterType)}});
}

void RewardedVideoAds(std::string_view placement, std::optional<std::string_view> reward,
                      bool status) {
  AnalyticsParams params{{"ad_type", std::string("rewarded_ad")},
                         {"placement", std::string(placement)}};
  // An absent reward drops the whole key rather than sending an empty text. It has to be added
  // between placement and status to keep the catalogue's order.
  if (reward) params.emplace_back("reward", std::string(*reward));
  params.emplace_back("status", status);
  Report(kRewardedVideoAds, std::move(params));
}

// Day 2 and days outside 1 to 6 give no value, which RewardedVideoAds accepts as an absent reward.
std::optional<std::string_view> DailyRewardVideoReward(int day) {
  switch (day) {
    case 1:
    case 4:
    case 5:
      return Reward::coins;
    case 3:
    case 6:
      return Reward::cash;
    default:
      return std::nullopt;
  }
}

void RateUs(bool rateNow, int rateResult) {
  Report(kRateUs, {{"action", rateNow}, {"rate_result", rateResult}});
}

void PurchaseItem(CharacterType itemType, std::string_view itemName, int itemPrice,
                  int currentAmount) {
  // The item type alone picks both the label and the currency: a bull is reported as "Bulls" paid
  // in coins, anything else as "Player" paid in cash.
  const bool bull = itemType == CharacterType::Bull;
  Report(kPurchaseItem, {{"item_type", std::string(bull ? "Bulls" : "Player")},
                         {"item_name", std::string(itemName)},
                         {"item_price", itemPrice},
                         {"currency_type", std::string(bull ? "coins" : "cash")},
                         {"current_amount", currentAmount}});
}

void CrossPromo(std::string_view link) {
  Report(kCrossPromo, {{"cross_promo", std::string(link)}});
}

}  // namespace AnalyticsEvents
}  // namespace hs
