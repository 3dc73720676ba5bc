/*
 * Checks the analytics events from two ends: the catalogue of names and parameters, and the lines
 * that reports leave in the service's file. The catalogue test compares entries by position with a
 * second, hand-written list. The fixture starts the singleton service in a temporary directory; a
 * test then sends reports, flushes them and parses the file one JSON object at a time. Because the
 * JSON type keeps key order, comparing text also checks the order of the parameters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/AnalyticsEvents.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

using Json = nlohmann::ordered_json;
using K = AnalyticsKind;

// One parameter as the dashboards expect it. The optional flag defaults to false, so the list
// marks only the parameter that a report may leave out.
struct ExpectedParam {
  std::string key;
  AnalyticsKind kind;
  bool optional = false;
};
// The order of the parameters is part of the expectation, since the catalogue is compared index by
// index.
struct ExpectedEvent {
  std::string name;
  std::vector<ExpectedParam> params;
};

// The event catalogue the dashboards are built on.
const std::vector<ExpectedEvent>& DashboardCatalogue() {
  static const std::vector<ExpectedEvent> events{
      {"level_start", {{"level_no", K::Int}, {"player_mode", K::Int}, {"game_mode", K::Int}}},
      {"level_finish",
       {{"level_no", K::Int},
        {"player_mode", K::Int},
        {"game_mode", K::Int},
        {"item_name", K::String}}},
      {"content_unlock", {{"type", K::String}, {"player_mode", K::Int}, {"game_mode", K::Int}}},
      {"level_restart",
       {{"level_no", K::Int}, {"environment_type", K::Int}, {"character_type", K::Int}}},
      {"rewarded_video_ads",
       {{"ad_type", K::String},
        {"placement", K::String},
        {"reward", K::String, true},
        {"status", K::Bool}}},
      {"rate_us", {{"action", K::Bool}, {"rate_result", K::Int}}},
      {"purchase_Item",
       {{"item_type", K::String},
        {"item_name", K::String},
        {"item_price", K::Int},
        {"currency_type", K::String},
        {"current_amount", K::Int}}},
      {"cross_promo", {{"cross_promo", K::String}}},
  };
  return events;
}

TEST(AnalyticsCatalogue, MatchesTheDashboardsEventForEvent) {
  const auto catalogue = AnalyticsEvents::Catalogue();
  const auto& expected = DashboardCatalogue();
  // Both size checks must stop the test on failure, because the loops below index the two lists
  // together.
  ASSERT_EQ(catalogue.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const AnalyticsEventEntry& actual = catalogue[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual.name, expected[i].name);
    ASSERT_EQ(actual.params.size(), expected[i].params.size());
    for (size_t j = 0; j < actual.params.size(); ++j) {
      EXPECT_EQ(actual.params[j].key, expected[i].params[j].key);
      EXPECT_EQ(actual.params[j].kind, expected[i].params[j].kind) << actual.params[j].key;
      EXPECT_EQ(actual.params[j].optional, expected[i].params[j].optional) << actual.params[j].key;
    }
    EXPECT_LE(actual.name.size(), AnalyticsService::kMaxNameLength);
    EXPECT_LE(actual.params.size(), AnalyticsService::kMaxParams);
    // Find must return the address of the catalogue's own entry, so both calls have to look into
    // the same storage; an equal copy would fail.
    EXPECT_EQ(AnalyticsEvents::Find(actual.name), &actual);
  }
  // This name only begins like level_start, so a lookup that matched prefixes would wrongly find
  // it.
  EXPECT_EQ(AnalyticsEvents::Find("level_started"), nullptr);
}

// Runs the one service instance against a directory of its own for each test. TearDown comes
// before the members are destroyed, so the service is shut down while the directory object still
// exists.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { AnalyticsService::Instance().Initialize({dir.path()}); }
  void TearDown() override { AnalyticsService::Instance().Shutdown(); }

  // Reads back what has been reported so far, one parsed object per line. The flush has to come
  // first, or lines still held by the service would be missing. A malformed line makes parse
  // throw, which fails the test.
  std::vector<Json> Reported() {
    AnalyticsService::Instance().Flush();
    std::vector<Json> lines;
    std::ifstream in(dir.path() / AnalyticsService::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  test::TempDir dir;
};

TEST_F(AnalyticsEventsTest, TypedReportsReachTheServiceWithTheirKeysKindsAndValues) {
  LogCapture log;
  AnalyticsEvents::LevelStart(4, CharacterType::Bull, Environment::Seesaw);
  // The last two arguments are the bull's and the player's numbers, and the side picks one of them
  // for item_name: Player with (2, 3) gives Player3, and Bull in the next call gives Bull2.
  AnalyticsEvents::LevelFinish(3, CharacterType::Player, Environment::Seesaw, 2, 3);
  AnalyticsEvents::LevelFinish(0, CharacterType::Bull, Environment::Street, 2, 3);
  AnalyticsEvents::ContentUnlock(CharacterType::Player, Environment::Street);
  // This call takes the arena before the side, unlike the calls above, and reports them as
  // environment_type and character_type.
  AnalyticsEvents::LevelRestart(7, Environment::Stadium, CharacterType::Bull);
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::gameplay,
                                    AnalyticsEvents::Reward::add_time, true);
  // Without a reward the key is left out of the line altogether, not written as null.
  AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::Placement::double_daily_reward, std::nullopt,
                                    false);
  AnalyticsEvents::RateUs(true, 5);
  AnalyticsEvents::RateUs(false, 0);
  // The side decides two more values: a bull purchase is reported as Bulls paid in coins, a player
  // purchase as Player paid in cash.
  AnalyticsEvents::PurchaseItem(CharacterType::Bull, "Bull_Red", 4000, 1200);
  AnalyticsEvents::PurchaseItem(CharacterType::Player, "Matador", 50, 10);
  AnalyticsEvents::CrossPromo(AnalyticsEvents::CrossPromoLink::game_link2);

  const std::vector<std::string> expected{
      R"({"event":"level_start","params":{"level_no":4,"player_mode":1,"game_mode":2}})",
      R"({"event":"level_finish","params":{"level_no":3,"player_mode":0,"game_mode":2,"item_name":"Player3"}})",
      R"({"event":"level_finish","params":{"level_no":0,"player_mode":1,"game_mode":1,"item_name":"Bull2"}})",
      R"({"event":"content_unlock","params":{"type":"level","player_mode":0,"game_mode":1}})",
      R"({"event":"level_restart","params":{"level_no":7,"environment_type":0,"character_type":1}})",
      R"({"event":"rewarded_video_ads","params":{"ad_type":"rewarded_ad","placement":"gameplay","reward":"add_time","status":true}})",
      R"({"event":"rewarded_video_ads","params":{"ad_type":"rewarded_ad","placement":"double_daily_reward","status":false}})",
      R"({"event":"rate_us","params":{"action":true,"rate_result":5}})",
      R"({"event":"rate_us","params":{"action":false,"rate_result":0}})",
      R"({"event":"purchase_Item","params":{"item_type":"Bulls","item_name":"Bull_Red","item_price":4000,"currency_type":"coins","current_amount":1200}})",
      R"({"event":"purchase_Item","params":{"item_type":"Player","item_name":"Matador","item_price":50,"currency_type":"cash","current_amount":10}})",
      R"({"event":"cross_promo","params":{"cross_promo":"game_link2"}})",
  };
  std::vector<Json> lines = Reported();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The time differs on each run, so only its type is checked, and it is removed before the
    // exact text comparison.
    EXPECT_TRUE(lines[i]["time"].is_number_integer());
    lines[i].erase("time");
    EXPECT_EQ(lines[i].dump(), expected[i]);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "every typed report fits the catalogue";
}

// The warning names the first thing that does not fit. In the third case both keys are valid but
// swapped, so the complaint is about 'action', the one expected first.
TEST_F(AnalyticsEventsTest, AReportOutsideTheCatalogueIsWarnedAboutAndStillSent) {
  struct Case {
    const char* name;
    AnalyticsParams params;
    const char* why;
  };
  const Case cases[] = {
      {"level_begin", {{"level_no", 1}}, "not in the catalogue"},
      {"rate_us", {{"action", 1}, {"rate_result", 3}}, "'action' has the wrong kind"},
      {"rate_us", {{"rate_result", 3}, {"action", true}}, "'action' is missing or out of order"},
      {"cross_promo", {{"cross_promo", "game_link1"}, {"extra", 1}}, "'extra' is not expected"},
  };
  // Keeps the expected warnings off the console; the capture must still receive them. The level is
  // put back after the loop, which uses EXPECT rather than ASSERT so that a failure cannot skip
  // that step.
  Log::SetConsoleLevel(LogLevel::Exception);
  for (const Case& c : cases) {
    // A new capture for each case, so a warning from an earlier report cannot satisfy a later
    // check.
    LogCapture log;
    AnalyticsEvents::Report(c.name, c.params);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.why)) << c.name << ": " << c.why;
  }
  Log::SetConsoleLevel(LogLevel::Info);
  // One line per case in the file shows that a warned report was still sent.
  EXPECT_EQ(Reported().size(), std::size(cases));
}

TEST(AnalyticsEvents, DailyRewardVideoNamesCoinsOrCashByDay) {
  // Indexed by day from 0. Days 0 and 2 name no reward, days 3 and 6 name cash, and the other
  // three name coins.
  const std::optional<std::string_view> byDay[] = {std::nullopt, "coins", std::nullopt, "cash",
                                                   "coins",      "coins", "cash"};
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(AnalyticsEvents::DailyRewardVideoReward(day), byDay[day]) << "day " << day;
  }
}

}  // namespace
}  // namespace hs
