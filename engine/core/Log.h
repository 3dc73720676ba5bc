#pragma once
// The game's debug log. Everything goes through one spdlog logger named "hornstorm"; tests
// attach a LogCapture to read what was written.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

enum class LogLevel { Info, Warning, Error, Exception };

namespace Log {
void Write(LogLevel level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
// "Log as an exception": an error that came from a caught exception.
template <class... Args>
void Exception(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Exception, fmt::format(f, std::forward<Args>(args)...));
}
// Silences console output (tests that provoke errors on purpose keep their output readable).
void SetConsoleLevel(LogLevel minimum);
}  // namespace Log

// Records every line written while it lives. Thread-safe: the analytics writer logs too.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // True when some line at `level` (or any level if unset) contains `fragment`.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend void Log::Write(LogLevel, std::string_view);
  void Append(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace hs
