#pragma once
// The analytics service: events of a name and ordered named values, recorded by a background
// writer so that reporting never blocks or fails the caller.
//
// Each event becomes one line of `events.jsonl` in the folder given to Initialize:
//
//   {"event":"level_start","time":1718000000123,"params":{"level_no":0,"player_mode":1}}
//
// "time" is the wall-clock moment of LogEvent in Unix milliseconds; "params" keeps the keys in
// the order the caller gave them (a repeated key keeps its first place and its last value).
// Ints and doubles are JSON numbers (a non-finite double is written as null, which JSON
// lacks a number for), bools are true/false and strings are quoted with JSON escapes;
// invalid UTF-8 in a string is replaced by U+FFFD rather than dropping the event.
//
// Events reported before Initialize wait in the queue and are written once it runs. The queue
// is bounded: when it is full the oldest waiting event is dropped and counted (droppedCount),
// so a stalled disk costs memory up to the bound and never the caller's time.
//
// Delivery: with an endpoint configured, every line written is also kept in a backlog file
// (`analytics-backlog.jsonl` beside events.jsonl), and a sender thread posts the backlog to
// the endpoint in order, in batches of JSON lines (application/x-ndjson). A batch leaves the
// backlog only when the collector answered 2xx, so what was not delivered is sent by the next
// run. A failed post is retried after a pause that doubles up to a limit; the backlog holds at
// most backlogMaxEvents, dropping the oldest first with one log line. A collector that refuses
// a batch outright (a 4xx other than 408 and 429) has it dropped, logged, so one bad batch
// cannot stop everything after it. The endpoint obeys WebRequest's rules (https only); none
// configured means nothing is sent and no backlog is kept.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace hs {

// int, double, bool or string. A string literal becomes a string, never a bool.
using AnalyticsValue = std::variant<int, double, bool, std::string>;
using AnalyticsParam = std::pair<std::string, AnalyticsValue>;
using AnalyticsParams = std::vector<AnalyticsParam>;

struct AnalyticsConfig {
  // The game's collector. ".invalid" never resolves: until the maker's real address is given
  // (`--analytics-url`), delivery fails at the name lookup and events wait in the backlog.
  static constexpr const char* kDefaultEndpoint = "https://collect.hornstorm.invalid/v1/events";

  // Where events.jsonl is written (the game passes its data folder). Created if missing.
  std::filesystem::path folder;
  // The collector events are posted to. Empty (the default here) means local file only.
  std::string endpoint;
  size_t batchMaxEvents = 50;
  size_t backlogMaxEvents = 5000;
  float retryFirstSeconds = 2;
  float retryMaxSeconds = 300;
  float requestTimeoutSeconds = 15;
  float connectTimeoutSeconds = 5;
};

class AnalyticsService {
 public:
  // Limits the dashboards accept; longer names or more values are recorded with a warning.
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxParams = 25;
  static constexpr size_t kDefaultQueueCapacity = 1024;
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr const char* kBacklogFileName = "analytics-backlog.jsonl";

  explicit AnalyticsService(size_t queueCapacity = kDefaultQueueCapacity);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // The game's one service.
  static AnalyticsService& Instance();

  // Starts (or restarts, on another folder) the writer. Events already queued are kept.
  void Initialize(const AnalyticsConfig& config);
  // Writes everything queued, then stops the writer. Later events queue until Initialize.
  void Shutdown();
  bool initialized() const;

  // Queues one event and returns at once. Any thread; never throws.
  void LogEvent(std::string_view name, AnalyticsParams params) noexcept;
  // Waits until every event queued so far is written and the file flushed. Returns at once
  // when the writer is not running.
  void Flush();

  // Events dropped because the queue was full.
  uint64_t droppedCount() const;
  // Events written to the file so far.
  uint64_t writtenCount() const;
  // Events waiting in the backlog for the collector, and events it has accepted since
  // Initialize.
  size_t backlogCount() const;
  uint64_t deliveredCount() const;
  // True while an endpoint is configured and accepted.
  bool sending() const;
  const std::filesystem::path& filePath() const { return filePath_; }

  // The line written for an event (without the newline); `unixMillis` is the "time" value.
  static std::string EncodeEvent(std::string_view name, const AnalyticsParams& params,
                                 int64_t unixMillis);

 private:
  struct Event {
    std::string name;
    AnalyticsParams params;
    int64_t unixMillis = 0;
  };
  struct Pending {
    uint64_t seq;
    std::string line;
  };
  void WriterLoop();
  // Returns how many events reached the file.
  size_t WriteBatch(const std::deque<Event>& batch);
  void LoadBacklog();
  // Called with sendMutex_ held.
  void AppendToBacklog(const std::vector<std::string>& lines);
  void SaveBacklogLocked();
  void SenderLoop(std::stop_token stop);
  // True when the batch is done with (delivered or refused for good).
  bool SendBatch(std::stop_token stop);

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Event> queue_;
  bool running_ = false;
  bool stopRequested_ = false;
  bool writing_ = false;
  bool writeFailureLogged_ = false;
  uint64_t dropped_ = 0;
  uint64_t written_ = 0;
  std::filesystem::path filePath_;
  std::ofstream file_;  // touched by the writer thread only while it runs
  std::thread writer_;

  // Delivery; the backlog is shared by the writer and the sender under sendMutex_, which the
  // reporting caller never takes.
  AnalyticsConfig config_;
  mutable std::mutex sendMutex_;
  std::condition_variable_any sendWake_;
  std::deque<Pending> backlog_;
  uint64_t nextSeq_ = 1;
  uint64_t delivered_ = 0;
  bool sending_ = false;
  bool overflowLogged_ = false;
  bool outageLogged_ = false;
  std::filesystem::path backlogPath_;
  std::jthread sender_;
};

// The second analytics service. The game only initialises it (the ad facade does, at its
// creation); nothing reports events to it.
namespace SecondaryAnalytics {
void Initialize();
bool IsInitialized();
}  // namespace SecondaryAnalytics

}  // namespace hs
