/*
 * Sends each message to a colour console logger on stderr and then to every living LogCapture.
 * Captures add themselves to a shared list on construction and leave it on destruction, which is
 * how Write finds them. One mutex guards that list and another guards each capture's lines; Write
 * takes the list's first, then the capture's.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hs {
namespace {
std::mutex gCaptureMutex;
std::vector<LogCapture*> gCaptures;

spdlog::logger& Logger() {
  // Built on first use and only once, even with several threads. spdlog refuses a second logger of
  // the same name.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("hornstorm");
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Exception: return spdlog::level::critical;
  }
  // Reached only by a value outside the enumerators.
  return spdlog::level::info;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Exception) {
    // The message is passed as an argument, so braces inside it are printed rather than parsed as
    // a format.
    Logger().log(ToSpd(level), "exception: {}", message);
  } else {
    Logger().log(ToSpd(level), "{}", message);
  }
  // Held through the loop, so a capture's destructor waits until no Append can still reach it.
  std::lock_guard lock(gCaptureMutex);
  for (LogCapture* c : gCaptures) c->Append(level, message);
}

// Filters the console alone: at Error, warnings vanish there but captures still record them.
void Log::SetConsoleLevel(LogLevel minimum) { Logger().set_level(ToSpd(minimum)); }

LogCapture::LogCapture() {
  std::lock_guard lock(gCaptureMutex);
  gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(gCaptureMutex);
  std::erase(gCaptures, this);
}

void LogCapture::Append(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so callers can read it while other threads keep logging.
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace hs
