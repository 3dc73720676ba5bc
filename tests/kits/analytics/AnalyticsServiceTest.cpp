/*
 * Checks how events become lines of JSON and how the service gets those lines into its local file.
 * LogEvent only queues; Initialize starts the writing, Flush waits until the queue is on disk, and
 * Shutdown writes what is left and stops. The tests therefore flush or shut down before they read
 * the file back and parse it. Faulty input, a full queue or a folder that cannot be used shows up
 * in counters and log lines and never as a failure in the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kits/analytics/AnalyticsService.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

using Json = nlohmann::ordered_json;

// Parsing throws on a malformed line, which fails the calling test, so no test has to check
// validity separately. An absent file gives an empty list.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(Json::parse(line));
  return lines;
}

TEST(AnalyticsEncoding, ValuesKeepTheirKindAndKeysTheirOrder) {
  // The keys are deliberately out of alphabetical order: a sorted object would put alpha before
  // zeta. The text value needs care because a string literal is a pointer, which C++ converts to
  // bool more readily than to std::string.
  const AnalyticsParams params{{"zeta", 7},
                               {"alpha", 2.5},
                               {"flag", true},
                               {"off", false},
                               {"text", "say \"hi\"\\\n\ttab"},
                               {"unicode", "caf\xC3\xA9"},
                               {"negative", std::numeric_limits<int>::min()}};
  const Json line = Json::parse(AnalyticsService::EncodeEvent("sample", params, 1234));
  EXPECT_EQ(line["event"], "sample");
  EXPECT_EQ(line["time"], 1234);
  const Json& p = line["params"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : p.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "flag", "off", "text", "unicode",
                                            "negative"}));
  // The kind is checked apart from the value, since 7 and 7.0 compare equal in JSON although one
  // is an integer and the other a float.
  EXPECT_TRUE(p["zeta"].is_number_integer());
  EXPECT_EQ(p["zeta"], 7);
  EXPECT_TRUE(p["alpha"].is_number_float());
  EXPECT_DOUBLE_EQ(p["alpha"].get<double>(), 2.5);
  EXPECT_TRUE(p["flag"].is_boolean());
  EXPECT_EQ(p["flag"], true);
  EXPECT_EQ(p["off"], false);
  EXPECT_TRUE(p["text"].is_string()) << "a string literal must not turn into a bool";
  EXPECT_EQ(p["text"], "say \"hi\"\\\n\ttab");
  EXPECT_EQ(p["unicode"], "caf\xC3\xA9");
  EXPECT_EQ(p["negative"], std::numeric_limits<int>::min());
}

TEST(AnalyticsEncoding, BadTextAndNonFiniteNumbersStillMakeValidJson) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  // The byte 0xFF never occurs in UTF-8, so the encoder has to put the replacement character in
  // its place.
  const AnalyticsParams params{{"broken", std::string("a\xFF"
                                                      "b")},
                               {"nan", std::nan("")},
                               {"inf", std::numeric_limits<double>::infinity()}};
  const std::string text = AnalyticsService::EncodeEvent("odd", params, 0);
  const Json line = Json::parse(text);
  EXPECT_EQ(line["params"]["broken"],
            "a\xEF\xBF\xBD"
            "b");
  // JSON has no way to write NaN or infinity; null keeps the key and leaves the line readable.
  EXPECT_TRUE(line["params"]["nan"].is_null());
  EXPECT_TRUE(line["params"]["inf"].is_null());
  EXPECT_EQ(text.find('\n'), std::string::npos) << "one event, one line";
}

TEST(AnalyticsWriter, EveryEventIsOneJsonLineInReportOrder) {
  test::TempDir dir;
  AnalyticsService service;
  // The data folder does not exist yet, so Initialize has to create it.
  service.Initialize({dir.path() / "data"});
  constexpr int kEvents = 300;
  for (int i = 0; i < kEvents; ++i) {
    service.LogEvent(i % 2 ? "odd_event" : "even_event",
                     {{"seq", i}, {"label", "n" + std::to_string(i)}});
  }
  service.Flush();
  const auto lines = ReadLines(dir.path() / "data" / AnalyticsService::kFileName);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) {
    EXPECT_EQ(lines[i]["event"], i % 2 ? "odd_event" : "even_event");
    EXPECT_EQ(lines[i]["params"]["seq"], i);
    EXPECT_EQ(lines[i]["params"]["label"], "n" + std::to_string(i));
  }
  EXPECT_EQ(service.writtenCount(), static_cast<uint64_t>(kEvents));
  // With nothing dropped, the 300 lines are the whole burst, and line i can be matched with event
  // i.
  EXPECT_EQ(service.droppedCount(), 0u);
}

// A queue of four that receives seq 0 to 9 loses 10 - 4 = 6 events, 0 to 5. Events 6 to 9 stay
// queued until Initialize, hence 6 + i below.
TEST(AnalyticsWriter, AFullQueueDropsTheOldestAndCountsThem) {
  test::TempDir dir;
  AnalyticsService service(4);
  // Not yet initialised: nothing drains the queue, so exactly the overflow is dropped.
  for (int i = 0; i < 10; ++i) service.LogEvent("queued", {{"seq", i}});
  EXPECT_EQ(service.droppedCount(), 6u);
  service.Initialize({dir.path()});
  service.Flush();
  const auto lines = ReadLines(service.filePath());
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]["params"]["seq"], 6 + i);
}

TEST(AnalyticsWriter, ShutdownWritesWhatIsQueuedAndLaterEventsWaitForTheNextStart) {
  test::TempDir dir;
  AnalyticsService service;
  service.Initialize({dir.path()});
  for (int i = 0; i < 50; ++i) service.LogEvent("before", {{"seq", i}});
  // There is no Flush first: Shutdown alone must bring all 50 queued events to disk.
  service.Shutdown();
  EXPECT_FALSE(service.initialized());
  EXPECT_EQ(ReadLines(service.filePath()).size(), 50u);
  service.LogEvent("after", {{"seq", 50}});
  service.Flush();  // not running: returns without writing
  EXPECT_EQ(ReadLines(service.filePath()).size(), 50u);
  // The event logged while stopped stayed in the queue and is written after this start, behind the
  // 50 lines already there.
  service.Initialize({dir.path()});
  service.Flush();
  const auto lines = ReadLines(service.filePath());
  ASSERT_EQ(lines.size(), 51u) << "the file is appended to, not replaced";
  EXPECT_EQ(lines.back()["event"], "after");
}

TEST(AnalyticsWriter, AnUnwritableFolderIsLoggedAndNeverReachesTheCaller) {
  test::TempDir dir;
  // A regular file stands where a parent folder would be needed, so creating the folder fails
  // whatever rights the user has.
  std::ofstream(dir.path() / "plain-file") << "x";
  LogCapture log;
  // Keeps the expected errors off the console; the level is static, so the end of the test sets it
  // back.
  Log::SetConsoleLevel(LogLevel::Exception);
  AnalyticsService service;
  service.Initialize({dir.path() / "plain-file" / "data"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "events.jsonl"));
  service.LogEvent("lost", {{"seq", 1}});
  service.Flush();
  EXPECT_EQ(service.writtenCount(), 0u);

  // Without clearing, the first error line would satisfy the next check as well.
  log.Clear();
  service.Initialize({});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "events.jsonl")) << "no folder is refused too";
  service.LogEvent("lost", {{"seq", 2}});
  service.Flush();
  EXPECT_EQ(service.writtenCount(), 0u);
  // An empty folder joined with the file name would point into the working directory, so this
  // makes sure nothing was written there.
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::kFileName));
  Log::SetConsoleLevel(LogLevel::Info);
}

TEST(AnalyticsWriter, ARefusedEndpointIsReportedAndEventsStillReachTheFile) {
  test::TempDir dir;
  LogCapture log;
  AnalyticsService service;
  // Loopback http is not switched on here, so the endpoint is refused. That stops only the
  // sending; the local file is still written.
  service.Initialize({dir.path(), "http://127.0.0.1:9/collect"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "http://127.0.0.1:9/collect"));
  service.LogEvent("kept", {});
  service.Flush();
  ASSERT_EQ(ReadLines(service.filePath()).size(), 1u);
}

TEST(AnalyticsWriter, NamesAndValueCountsBeyondTheLimitsAreWarnedAbout) {
  test::TempDir dir;
  LogCapture log;
  AnalyticsService service;
  service.Initialize({dir.path()});
  AnalyticsParams many;
  // The loop runs up to and including kMaxParams, which makes one value too many.
  for (size_t i = 0; i <= AnalyticsService::kMaxParams; ++i)
    many.emplace_back("k" + std::to_string(i), 1);
  service.LogEvent("fine", {{"a", 1}});
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  service.LogEvent(std::string(AnalyticsService::kMaxNameLength + 1, 'n'), {});
  service.LogEvent("many", std::move(many));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  service.Flush();
  // Going over a limit brings a warning, not a loss: all three events are in the file.
  EXPECT_EQ(ReadLines(service.filePath()).size(), 3u);
}

TEST(SecondaryAnalytics, InitialisesOnceAndStaysInitialised) {
  SecondaryAnalytics::Initialize();
  EXPECT_TRUE(SecondaryAnalytics::IsInitialized());
  // The capture begins after the first start, so it can only hold what the second one logs.
  LogCapture log;
  SecondaryAnalytics::Initialize();
  EXPECT_TRUE(SecondaryAnalytics::IsInitialized());
  EXPECT_FALSE(log.Contains("Secondary analytics")) << "a second start changes nothing";
}

}  // namespace
}  // namespace hs
