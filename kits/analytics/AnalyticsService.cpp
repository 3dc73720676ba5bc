/*
 * Queues events in memory and lets one writer thread append them to a file, one JSON object per
 * line. LogEvent only adds to the bounded queue; the writer swaps the whole queue out under the
 * mutex and does the slow file work without it. The mutex guards the queue, the flags and the
 * counters, while wake_ signals the writer and idle_ signals callers of Flush. Events logged
 * before Initialize wait in the queue until a writer starts.
 */
#include "kits/analytics/AnalyticsService.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace hs {
namespace {

int64_t NowUnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        // JSON has no form for NaN or infinity, so these become null.
        if constexpr (std::is_same_v<T, double>) {
          if (!std::isfinite(v)) return nullptr;
        }
        return v;
      },
      value);
}

}  // namespace

AnalyticsService::AnalyticsService(size_t queueCapacity)
    : capacity_(queueCapacity == 0 ? 1 : queueCapacity) {}

AnalyticsService::~AnalyticsService() {
  Shutdown();
}

AnalyticsService& AnalyticsService::Instance() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Initialize(const AnalyticsConfig& config) {
  // Ends an earlier writer first: assigning to a std::thread that is still joinable would
  // terminate the program.
  Shutdown();
  if (!config.endpoint.empty()) {
    Log::Warning("Analytics: posting to '{}' is not supported by this build; events are kept in {}",
                 config.endpoint, kFileName);
  }
  std::error_code ec;
  if (!config.folder.empty()) std::filesystem::create_directories(config.folder, ec);
  filePath_ = config.folder / kFileName;
  // No folder is a configuration fault, not a licence to write into the working directory.
  if (!config.folder.empty())
    file_.open(filePath_, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_.is_open()) {
    Log::Error("Analytics: cannot open {} for writing; events will be discarded",
               filePath_.string());
  }
  std::lock_guard lock(mutex_);
  stopRequested_ = false;
  writeFailureLogged_ = false;
  // The flags are set before the thread starts. The writer runs even when the file did not open,
  // so the queue is still emptied and Flush can return.
  running_ = true;
  writer_ = std::thread([this] { WriterLoop(); });
}

void AnalyticsService::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopRequested_ = true;
  }
  wake_.notify_all();
  // Joined without holding the mutex, which the writer needs in order to drain the queue and
  // finish.
  writer_.join();
  std::lock_guard lock(mutex_);
  running_ = false;
  file_.close();
  idle_.notify_all();
}

bool AnalyticsService::initialized() const {
  std::lock_guard lock(mutex_);
  return running_;
}

// Names or parameter lists over the limits only cause a warning; the event is queued all the same.
void AnalyticsService::LogEvent(std::string_view name, AnalyticsParams params) noexcept {
  try {
    if (name.size() > kMaxNameLength || params.size() > kMaxParams) {
      Log::Warning("Analytics: event '{}' has a {}-character name and {} values (limits {} and {})",
                   name, name.size(), params.size(), kMaxNameLength, kMaxParams);
    }
    Event event{std::string(name), std::move(params), NowUnixMillis()};
    {
      std::lock_guard lock(mutex_);
      // The oldest event makes room: with capacity 3 and A, B, C waiting, D leaves B, C, D and
      // adds one to the dropped count.
      if (queue_.size() >= capacity_) {
        queue_.pop_front();
        ++dropped_;
      }
      queue_.push_back(std::move(event));
    }
    wake_.notify_one();
  } catch (...) {
    // An exception, such as a failed allocation, must not leave a noexcept function, so the event
    // is counted as dropped.
    std::lock_guard lock(mutex_);
    ++dropped_;
  }
}

void AnalyticsService::Flush() {
  std::unique_lock lock(mutex_);
  if (!running_) return;
  wake_.notify_one();
  // An empty queue is not enough, because the writer empties it before the batch reaches the file;
  // writing_ covers that gap.
  idle_.wait(lock, [this] { return !running_ || (queue_.empty() && !writing_); });
}

uint64_t AnalyticsService::droppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

uint64_t AnalyticsService::writtenCount() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::string AnalyticsService::EncodeEvent(std::string_view name, const AnalyticsParams& params,
                                          int64_t unixMillis) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) values[key] = ToJson(value);
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  line["time"] = unixMillis;
  line["params"] = std::move(values);
  // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
  // instead of throwing on the writer thread.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::WriterLoop() {
  std::deque<Event> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopRequested_ || !queue_.empty(); });
    // The queue is tested rather than the stop flag, so events still waiting at shutdown are
    // written first.
    if (queue_.empty()) break;  // stop requested and nothing left
    batch.swap(queue_);
    writing_ = true;
    lock.unlock();
    const size_t count = WriteBatch(batch);
    batch.clear();
    lock.lock();
    written_ += count;
    writing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

size_t AnalyticsService::WriteBatch(const std::deque<Event>& batch) {
  if (!file_.is_open()) return 0;
  for (const Event& e : batch) file_ << EncodeEvent(e.name, e.params, e.unixMillis) << '\n';
  file_.flush();
  if (file_) return batch.size();
  if (!writeFailureLogged_) {
    writeFailureLogged_ = true;
    Log::Error("Analytics: writing {} failed; events are being lost", filePath_.string());
  }
  // Clears the stream's error state so that the next batch is tried again; the failure is logged
  // once per Initialize.
  file_.clear();
  return 0;
}

namespace {
std::atomic<bool> secondaryInitialized{false};
}

void SecondaryAnalytics::Initialize() {
  // exchange returns the previous value, so only the first call logs, even when several threads
  // call together.
  if (!secondaryInitialized.exchange(true)) Log::Info("Secondary analytics initialised");
}

bool SecondaryAnalytics::IsInitialized() {
  return secondaryInitialized.load();
}

}  // namespace hs
