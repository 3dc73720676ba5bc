/*
 * Runs the analytics service against a local HTTP collector and checks that events are neither
 * lost, repeated nor reordered when delivery goes wrong. An event goes first to the local file and
 * the backlog, and then in batches to the collector, whose answer decides whether the batch is
 * delivered, retried or dropped. Delivery runs beside the test, so tests wait for a condition
 * before they compare the collector's names with the files on disk. The collector's state is
 * shared with the server's handler and is guarded by one mutex.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "kits/analytics/AnalyticsService.h"
#include "tests/engine/platform/Pump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// A collector on 127.0.0.1 that keeps the event names of every batch it accepts, in arrival
// order, and can be down (503), refusing (400) or stalled.
class Collector {
 public:
  // Down answers 503, after which the service keeps its events and tries again; Refusing answers
  // 400, after which it gives the batch up.
  enum class Mode { Up, Down, Refusing };
  Collector() {
    server.Route("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // Counted before the mode is looked at, so failed posts count too; the outage test
      // recognises retries by this number.
      ++posts_;
      contentType_ = req.get_header_value("Content-Type");
      if (mode_ != Mode::Up) {
        res.status = mode_ == Mode::Down ? 503 : 400;
        return;
      }
      // The body holds one JSON object per line, so a batch of three events adds three names in
      // the order they were sent.
      std::stringstream lines(req.body);
      for (std::string line; std::getline(lines, line);) {
        names_.push_back(nlohmann::json::parse(line)["event"]);
      }
      res.status = 204;
    });
  }
  std::string url() { return server.Url("/collect"); }
  void Set(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  // Returns a copy made under the lock, so a test can compare it while further posts arrive.
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }
  int posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::string contentType() {
    std::lock_guard lock(mutex_);
    return contentType_;
  }
  test::LoopbackServer server;

 private:
  std::mutex mutex_;
  Mode mode_ = Mode::Up;
  std::vector<std::string> names_;
  int posts_ = 0;
  std::string contentType_;
};

// The upper end is left out: Names("e", 7, 10) gives e7, e8 and e9.
std::vector<std::string> Names(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// A file that cannot be opened counts as 0 lines, so a result of 0 does not tell an empty file
// from an absent one.
size_t LineCount(const std::filesystem::path& file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

class AnalyticsDeliveryTest : public ::testing::Test {
 protected:
  // Plain http is refused unless this static switch is on, and the collector speaks plain http.
  // The destructor turns it off again for whatever test follows.
  AnalyticsDeliveryTest() { WebRequest::AllowLoopbackHttp(true); }
  ~AnalyticsDeliveryTest() override { WebRequest::AllowLoopbackHttp(false); }

  // Retries wait only 0.02 to 0.1 s, so an outage with several attempts passes quickly, and
  // batches of three make seven events need more than one post.
  AnalyticsConfig Config() {
    AnalyticsConfig c;
    c.folder = dir.path();
    c.endpoint = collector.url();
    c.batchMaxEvents = 3;
    c.retryFirstSeconds = 0.02f;
    c.retryMaxSeconds = 0.1f;
    c.requestTimeoutSeconds = 2;
    return c;
  }
  // On return the events are in the local file, but they may still be on their way to the
  // collector.
  void Report(AnalyticsService& service, const std::vector<std::string>& names) {
    for (const std::string& n : names) service.LogEvent(n, {{"n", 1}});
    service.Flush();
  }
  std::filesystem::path backlog() const { return dir.path() / AnalyticsService::kBacklogFileName; }

  test::TempDir dir;
  Collector collector;
};

TEST_F(AnalyticsDeliveryTest, EventsArriveInOrderOnceEachAcrossAnOutageAndARestart) {
  LogCapture log;
  collector.Set(Collector::Mode::Down);
  {
    AnalyticsService service;
    service.Initialize(Config());
    Report(service, Names("e", 0, 7));
    // The first batch is never accepted while the collector is down, so a third post can only be a
    // further attempt.
    ASSERT_TRUE(test::WaitFor([&] { return collector.posts() >= 3; })) << "it keeps retrying";
    EXPECT_EQ(service.backlogCount(), 7u);
    service.Shutdown();  // the game quits while the collector is still down
  }
  EXPECT_EQ(LineCount(backlog()), 7u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one line for the whole outage";

  // The first service ended with the block above, so this one takes over the folder alone. It
  // finds e0 to e6 in the backlog and adds e7 to e9, which makes the ten deliveries counted below.
  AnalyticsService service;
  service.Initialize(Config());
  Report(service, Names("e", 7, 10));
  collector.Set(Collector::Mode::Up);
  ASSERT_TRUE(test::WaitFor([&] { return service.backlogCount() == 0; }));
  EXPECT_EQ(collector.names(), Names("e", 0, 10));
  EXPECT_EQ(service.deliveredCount(), 10u);
  EXPECT_EQ(LineCount(backlog()), 0u);
  EXPECT_EQ(collector.contentType(), "application/x-ndjson");
  EXPECT_EQ(LineCount(service.filePath()), 10u) << "the local record keeps every event too";
}

// Twelve events against a limit of five push out e0 to e6 and leave e7 to e11. Seven events are
// lost, yet only one log line may say that the backlog is full.
TEST_F(AnalyticsDeliveryTest, TheBacklogKeepsTheNewestAndSaysSoOnce) {
  LogCapture log;
  collector.Set(Collector::Mode::Down);
  AnalyticsConfig config = Config();
  config.backlogMaxEvents = 5;
  AnalyticsService service;
  service.Initialize(config);
  Report(service, Names("e", 0, 12));
  EXPECT_EQ(service.backlogCount(), 5u);
  EXPECT_EQ(LineCount(backlog()), 5u);
  collector.Set(Collector::Mode::Up);
  ASSERT_TRUE(test::WaitFor([&] { return service.backlogCount() == 0; }));
  EXPECT_EQ(collector.names(), Names("e", 7, 12));
  size_t full = 0;
  for (const auto& line : log.Lines()) full += line.text.find("backlog is full") != std::string::npos;
  EXPECT_EQ(full, 1u);
}

TEST_F(AnalyticsDeliveryTest, ABatchTheCollectorRefusesIsDroppedAndLaterOnesStillGo) {
  LogCapture log;
  collector.Set(Collector::Mode::Refusing);
  AnalyticsService service;
  service.Initialize(Config());
  Report(service, Names("bad", 0, 2));
  // The backlog empties here because the batch is dropped, not delivered. The wait has to come
  // before the switch to Up, or the bad events could still be accepted.
  ASSERT_TRUE(test::WaitFor([&] { return service.backlogCount() == 0; }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused 2 events (HTTP 400)"));
  collector.Set(Collector::Mode::Up);
  Report(service, Names("good", 0, 2));
  ASSERT_TRUE(test::WaitFor([&] { return service.backlogCount() == 0; }));
  EXPECT_EQ(collector.names(), Names("good", 0, 2));
}

TEST_F(AnalyticsDeliveryTest, AStalledCollectorHoldsUpNeitherReportsNorTheExit) {
  collector.server.Stall("/collect");
  AnalyticsService service;
  service.Initialize(Config());
  Report(service, Names("e", 0, 2));  // Flush waits for the local file only
  EXPECT_EQ(LineCount(service.filePath()), 2u);
  // Shutdown is called while the server still holds the post; if it waited for an answer, the
  // Release below would never be reached.
  service.Shutdown();  // abandons the post under way
  collector.server.Release();
  EXPECT_EQ(LineCount(backlog()), 2u) << "undelivered events wait for the next run";
}

TEST_F(AnalyticsDeliveryTest, NoOrARefusedEndpointSendsNothing) {
  LogCapture log;
  // A null line marks a case that must log no error, so the three cases leave two errors in total.
  struct Case {
    std::string endpoint;
    const char* line;
  } cases[] = {
      {"", nullptr},
      {"file:///tmp/collect", "only https"},
      {"http://127.0.0.2/collect", "plain http is refused"},
  };
  for (const Case& c : cases) {
    AnalyticsConfig config = Config();
    config.endpoint = c.endpoint;
    AnalyticsService service;
    service.Initialize(config);
    Report(service, Names("e", 0, 3));
    EXPECT_FALSE(service.sending()) << c.endpoint;
    EXPECT_EQ(service.backlogCount(), 0u);
    if (c.line) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.endpoint;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(backlog()));
  EXPECT_EQ(collector.posts(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(AnalyticsDeliveryTest, ADamagedBacklogLosesOnlyItsDamagedLines) {
  {
    // The block closes the stream, so the file is complete before the service reads it. Of its
    // four lines the second is not JSON and the last breaks off, so two events are sent and two
    // lines are reported as damaged.
    std::ofstream out(backlog(), std::ios::binary);
    out << R"({"event":"a","time":1,"params":{}})" << "\n"
        << "\x01\xff garbage\n"
        << R"({"event":"b","time":2,"params":{}})" << "\n"
        << R"({"event":"torn",)";
  }
  LogCapture log;
  AnalyticsService service;
  service.Initialize(Config());
  ASSERT_TRUE(test::WaitFor([&] { return collector.names().size() == 2; }));
  EXPECT_EQ(collector.names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "2 damaged lines"));
}

}  // namespace
}  // namespace hs
