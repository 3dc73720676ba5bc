/*
 * Moves events from their callers to a local file and, when an endpoint is accepted, on to a
 * collector. LogEvent only queues under mutex_; the writer thread takes the whole queue, encodes
 * it, and adds the lines to the backlog under sendMutex_ and then to the events file. The sender
 * thread posts the front of the backlog and removes what was accepted or refused for good.
 * Initialize loads the backlog before either thread starts, and Shutdown stops the writer before
 * the sender, so the last lines still reach the backlog file.
 */
#include "kits/analytics/AnalyticsService.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Printable.h"
#include "engine/platform/WebRequest.h"
#include "engine/store/AtomicFile.h"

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
        if constexpr (std::is_same_v<T, double>) {
          if (!std::isfinite(v)) return nullptr;
        }
        return v;
      },
      value);
}

}  // namespace

// A capacity of 0 becomes 1, since LogEvent would otherwise call pop_front on an empty queue.
AnalyticsService::AnalyticsService(size_t queueCapacity)
    : capacity_(queueCapacity == 0 ? 1 : queueCapacity) {}

// The threads use this object's members, and destroying a std::thread that is still joinable ends
// the program, so both are joined first.
AnalyticsService::~AnalyticsService() {
  Shutdown();
}

AnalyticsService& AnalyticsService::Instance() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Initialize(const AnalyticsConfig& config) {
  // The old threads must be gone before config_, file_ and the paths are replaced, as they read
  // them without a lock.
  Shutdown();
  config_ = config;
  sending_ = false;
  if (!config.endpoint.empty()) {
    if (std::string why = WebRequest::UrlRefusal(config.endpoint); !why.empty()) {
      Log::Error("Analytics: the endpoint '{}' is refused ({}); events are kept in {} only",
                 Printable(config.endpoint), why, kFileName);
    } else if (config.folder.empty()) {
      Log::Error("Analytics: no folder for the backlog; nothing is sent to '{}'",
                 Printable(config.endpoint));
    } else {
      sending_ = true;
    }
  }
  // The error code is not examined: a folder that could not be created shows up below as a file
  // that does not open.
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
  if (sending_) {
    backlogPath_ = config.folder / kBacklogFileName;
    // Runs before the writer exists, so events left from the last run get lower sequence numbers
    // than new ones and are posted first.
    LoadBacklog();
    sender_ = std::jthread([this](std::stop_token stop) { SenderLoop(stop); });
  }
  std::lock_guard lock(mutex_);
  stopRequested_ = false;
  writeFailureLogged_ = false;
  running_ = true;
  writer_ = std::thread([this] { WriterLoop(); });
}

void AnalyticsService::Shutdown() {
  {
    // The lock covers only the flags. Holding it across the join would deadlock, because the
    // writer needs mutex_ to finish its batch.
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopRequested_ = true;
  }
  wake_.notify_all();
  writer_.join();
  // A post under way is abandoned; its events stay in the backlog for the next run.
  if (sender_.joinable()) {
    sender_.request_stop();
    sendWake_.notify_all();
    sender_.join();
  }
  {
    std::lock_guard send(sendMutex_);
    // Clears the copy in memory only; the backlog file keeps the lines for the next LoadBacklog.
    backlog_.clear();
    sending_ = false;
  }
  std::lock_guard lock(mutex_);
  running_ = false;
  file_.close();
  // Releases a Flush that is still waiting, whose condition also accepts a writer that has
  // stopped.
  idle_.notify_all();
}

bool AnalyticsService::initialized() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void AnalyticsService::LogEvent(std::string_view name, AnalyticsParams params) noexcept {
  try {
    if (name.size() > kMaxNameLength || params.size() > kMaxParams) {
      Log::Warning("Analytics: event '{}' has a {}-character name and {} values (limits {} and {})",
                   name, name.size(), params.size(), kMaxNameLength, kMaxParams);
    }
    // Built before the lock is taken, so copying the name and reading the clock do not hold up
    // other threads.
    Event event{std::string(name), std::move(params), NowUnixMillis()};
    {
      std::lock_guard lock(mutex_);
      // With the default capacity of 1024 and no writer running, the 1025th event pushes out the
      // first and dropped_ becomes 1.
      if (queue_.size() >= capacity_) {
        queue_.pop_front();
        ++dropped_;
      }
      queue_.push_back(std::move(event));
    }
    wake_.notify_one();
  } catch (...) {
    // An event lost to an exception, such as a failed allocation, is counted as dropped too.
    std::lock_guard lock(mutex_);
    ++dropped_;
  }
}

void AnalyticsService::Flush() {
  std::unique_lock lock(mutex_);
  if (!running_) return;
  wake_.notify_one();
  // The queue is already empty while its batch is being written, so writing_ has to be checked as
  // well. Events queued by other threads during the wait extend it.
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
  // Assigning by key gives repeated keys their result: a=1, b=2, a=3 becomes {"a":3,"b":2}.
  for (const auto& [key, value] : params) values[key] = ToJson(value);
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  line["time"] = unixMillis;
  line["params"] = std::move(values);
  // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
  // one event can't split into two lines. The default error handler would throw on invalid UTF-8,
  // here out of the writer thread.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::WriterLoop() {
  std::deque<Event> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopRequested_ || !queue_.empty(); });
    // Checked after the wait, so a stop with events still queued writes them first and leaves on a
    // later pass.
    if (queue_.empty()) break;  // stop requested and nothing left
    // Swapping takes the whole queue in one short step; encoding and disk work then run unlocked
    // and LogEvent is not held up.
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
  std::vector<std::string> lines;
  lines.reserve(batch.size());
  for (const Event& e : batch) lines.push_back(EncodeEvent(e.name, e.params, e.unixMillis));
  // The backlog comes first, so events can still be delivered when the local file is closed or
  // failing.
  if (sending_) {
    std::lock_guard send(sendMutex_);
    AppendToBacklog(lines);
  }
  if (!file_.is_open()) return 0;
  for (const std::string& line : lines) file_ << line << '\n';
  file_.flush();
  // The result is all or nothing: a failed batch counts as 0 written, even if some of its lines
  // reached the disk.
  if (file_) return batch.size();
  if (!writeFailureLogged_) {
    writeFailureLogged_ = true;
    Log::Error("Analytics: writing {} failed; events are being lost", filePath_.string());
  }
  // Without clearing the error state, the stream would refuse every later batch, even after the
  // disk has recovered.
  file_.clear();
  return 0;
}

size_t AnalyticsService::backlogCount() const {
  std::lock_guard lock(sendMutex_);
  return backlog_.size();
}

uint64_t AnalyticsService::deliveredCount() const {
  std::lock_guard lock(sendMutex_);
  return delivered_;
}

bool AnalyticsService::sending() const {
  std::lock_guard lock(sendMutex_);
  return sending_;
}

void AnalyticsService::LoadBacklog() {
  std::lock_guard lock(sendMutex_);
  backlog_.clear();
  overflowLogged_ = outageLogged_ = false;
  delivered_ = 0;
  // One line per event, so a sane backlog is bounded by the event count times a line's size.
  constexpr size_t kMaxLineBytes = 4u << 10;
  // The size limit follows from the event limit: 5000 events of 4096 bytes allow 20,480,000 bytes.
  const auto text = AtomicFile::Read(backlogPath_, config_.backlogMaxEvents * kMaxLineBytes);
  if (!text) {
    std::error_code ec;
    if (std::filesystem::exists(backlogPath_, ec)) {
      Log::Error("Analytics: the backlog {} is unreadable or too long; starting afresh",
                 backlogPath_.string());
    }
    return;
  }
  size_t damaged = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    // A last line without a newline is still tried; the JSON check decides whether it is whole.
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (line.size() > kMaxLineBytes || json.is_discarded() || !json.is_object()) {
      ++damaged;  // a torn last line after a crash, or a damaged disk
      continue;
    }
    backlog_.push_back({nextSeq_++, std::move(line)});
  }
  if (damaged) Log::Warning("Analytics: {} damaged lines of the backlog were skipped", damaged);
  AppendToBacklog({});  // applies the bound, and rewrites the file if anything was skipped
  if (damaged) SaveBacklogLocked();
}

// Numbers the lines, then trims from the front. With a limit of 5000, adding 3 lines to a full
// backlog drops the 3 oldest and rewrites the file; below the limit the new lines are simply
// appended, which spares a full rewrite for each batch.
void AnalyticsService::AppendToBacklog(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) backlog_.push_back({nextSeq_++, line});
  const size_t limit = std::max<size_t>(config_.backlogMaxEvents, 1);
  if (backlog_.size() > limit) {
    const size_t drop = backlog_.size() - limit;
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(drop));
    if (!overflowLogged_) {
      overflowLogged_ = true;
      Log::Warning("Analytics: the backlog is full ({} events); dropping the oldest until the "
                   "collector takes them",
                   limit);
    }
    SaveBacklogLocked();
  } else if (!lines.empty()) {
    std::ofstream out(backlogPath_, std::ios::out | std::ios::app | std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  if (!lines.empty()) sendWake_.notify_all();
}

void AnalyticsService::SaveBacklogLocked() {
  std::string text;
  for (const Pending& p : backlog_) text.append(p.line).push_back('\n');
  std::string why;
  if (!AtomicFile::Write(backlogPath_, text, why)) Log::Error("Analytics: {}", why);
}

void AnalyticsService::SenderLoop(std::stop_token stop) {
  float pause = config_.retryFirstSeconds;
  std::unique_lock lock(sendMutex_);
  while (!stop.stop_requested()) {
    sendWake_.wait(lock, stop, [this] { return !backlog_.empty(); });
    if (stop.stop_requested()) break;
    // SendBatch takes sendMutex_ itself, and the writer must be able to add lines during a slow
    // post.
    lock.unlock();
    const bool done = SendBatch(stop);
    lock.lock();
    if (done) {
      pause = config_.retryFirstSeconds;
      continue;
    }
    // Waiting is interrupted by a stop only: new events do not hurry a collector that is down.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int64_t>(pause * 1000));
    sendWake_.wait_until(lock, stop, until, [] { return false; });
    // With the defaults the pauses run 2, 4, 8 and so on up to 256, then stay at 300 seconds until
    // a batch is done with.
    pause = std::min(pause * 2, config_.retryMaxSeconds);
  }
}

bool AnalyticsService::SendBatch(std::stop_token stop) {
  std::string body;
  uint64_t lastSeq = 0;
  size_t count = 0;
  {
    std::lock_guard lock(sendMutex_);
    // Copies the lines and remembers the last sequence number, so the post can run without the
    // lock.
    for (const Pending& p : backlog_) {
      if (count == config_.batchMaxEvents) break;
      body.append(p.line).push_back('\n');
      lastSeq = p.seq;
      ++count;
    }
  }
  if (count == 0) return true;
  WebRequestOptions options;
  options.timeoutSeconds = config_.requestTimeoutSeconds;
  options.connectTimeoutSeconds = config_.connectTimeoutSeconds;
  options.maxBodyBytes = 64u << 10;  // the collector's answer is not used
  options.logFailures = false;
  const WebRequest::Result result =
      WebRequest::PostNow(config_.endpoint, body, "application/x-ndjson", options, stop);
  // The batch stays even if the collector had already taken it, so an event can arrive twice but
  // is not lost to a stop.
  if (stop.stop_requested()) return false;
  // 408 (timeout) and 429 (too many requests) are passing conditions, so those batches are kept
  // and retried; other 4xx answers would just repeat.
  const bool refused = result.status >= 400 && result.status <= 499 && result.status != 408 &&
                       result.status != 429;
  std::lock_guard lock(sendMutex_);
  if (!result.error.empty() && !refused) {
    if (!outageLogged_) {
      outageLogged_ = true;
      Log::Warning("Analytics: the collector did not take {} events ({}); keeping them and "
                   "retrying",
                   backlog_.size(), result.error);
    }
    return false;
  }
  if (refused) {
    Log::Warning("Analytics: the collector refused {} events ({}); they are dropped", count,
                 result.error);
  } else {
    delivered_ += count;
    if (outageLogged_) Log::Info("Analytics: the collector is taking events again");
  }
  // Rearms both warnings, so the next outage or overflow is logged once again.
  outageLogged_ = overflowLogged_ = false;
  while (!backlog_.empty() && backlog_.front().seq <= lastSeq) backlog_.pop_front();
  // The file must shrink along with the queue, or the next run would post these events again.
  SaveBacklogLocked();
  return true;
}

namespace {
std::atomic<bool> secondaryInitialized{false};
}

void SecondaryAnalytics::Initialize() {
  // The exchange returns the previous value, so of several callers, even at the same moment, just
  // one logs.
  if (!secondaryInitialized.exchange(true)) Log::Info("Secondary analytics initialised");
}

bool SecondaryAnalytics::IsInitialized() {
  return secondaryInitialized.load();
}

}  // namespace hs
