#pragma once
// QA scripts: a JSON array of steps played inside the normal frame loop, one step after the
// other, each taking one or more frames. The format is described in README.md ("QA scripts").
//
// Every step is checked when the script is read, so a typo stops the run before the first
// frame; what can only be known while running (the object to click is missing) stops it at
// that step. Errors name the step by its index in the array, counted from 0.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace hs::app {

struct QaStep {
  enum class Kind {
    Hold, Click, Drag, Joystick, WaitFrames, WaitSeconds, WaitFor, Expect, Screenshot, Dump, Quit
  };
  Kind kind = Kind::Quit;
  Key key = Key::Unknown;
  int frames = 0;
  float seconds = 0;
  // The object to click or wait for, the file to write ("-" for standard output), or what an
  // expect step checks (its JSON object as text).
  std::string text;
  Vec2 from{0, 0}, to{0, 0};  // drag ends in screen pixels; joystick: (x, z) in `from`
};

class QaScript {
 public:
  // Reads and checks every step. Null, with `error` set, when the file cannot be read, is not
  // JSON, or holds a step that is not understood.
  static std::unique_ptr<QaScript> Load(const std::filesystem::path& file, std::string& error);
  static std::unique_ptr<QaScript> Parse(std::string_view text, std::string_view source,
                                         std::string& error);

  enum class Status { Running, Finished, Failed };
  // Plays this frame's part of the current step. Call once per frame, before the frame's input
  // is applied, so what a step injects counts in the same frame.
  Status Tick();
  Status status() const { return status_; }
  const std::string& error() const { return error_; }
  size_t currentStep() const { return current_; }
  size_t stepCount() const { return steps_.size(); }

 private:
  QaScript(std::string source, std::vector<QaStep> steps)
      : source_(std::move(source)), steps_(std::move(steps)) {}
  bool RunStep(const QaStep& step);  // true when the step is done
  bool Click(const QaStep& step);
  bool Drag(const QaStep& step);
  bool Screenshot(const QaStep& step);
  bool Dump(const QaStep& step);
  bool Expect(const QaStep& step);
  bool Fail(std::string why);  // false, so a step can `return Fail(...)`

  std::string source_;
  std::vector<QaStep> steps_;
  size_t current_ = 0;
  int tick_ = 0;  // frames the current step has run
  double stepStartedAt_ = 0;
  Vec2 clickAt_{0, 0};
  // -1 pending, 0 failed, 1 written; shared with the renderer's callback.
  std::shared_ptr<int> screenshotResult_;
  Status status_ = Status::Running;
  std::string error_;
};

}  // namespace hs::app
