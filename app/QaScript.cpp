/*
 * Plays a scripted test run. The JSON text is checked and turned into a list of steps up front;
 * then one call per frame advances the current step, which injects input, drives the UI, waits,
 * writes a file or compares the scene with what is expected. A shared tick counter tells the step
 * which frame of its work it is on, and goes back to 0 when the step reports that it is done.
 * Parse errors travel as an exception caught per step; run-time errors go through Fail, which
 * stops the script for good.
 */
#include "app/QaScript.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/SceneDump.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs::app {
namespace {

using Json = nlohmann::json;
using Kind = QaStep::Kind;

constexpr const char* kActions =
    "press, hold, click, drag, joystick, wait, expect, screenshot, dump, quit";
constexpr int kWaitForFrames = 600;  // ten seconds of headless frames

// A step that cannot be understood; caught where the step's index is known.
struct BadStep {
  std::string why;
};

Key KeyNamed(const Json& value) {
  if (!value.is_string()) throw BadStep{"the key must be a string, e.g. \"Space\""};
  const std::string name = value.get<std::string>();
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code == SDL_SCANCODE_UNKNOWN || int(code) >= kKeyCount)
    throw BadStep{"no key is named \"" + name + "\" (SDL key names: Space, W, Left Shift, F1...)"};
  return Key(code);
}

// Reads a frame count from `object`. A fallback below 0 marks the field as required: -1 makes its
// absence an error, while 10 would stand in for it.
int Frames(const Json& object, const char* field, int fallback) {
  const auto it = object.find(field);
  if (it == object.end()) {
    if (fallback >= 0) return fallback;
    throw BadStep{std::string("\"") + field + "\" is missing"};
  }
  // A float such as 10.0 is refused too. The value is compared as 64 bits, so 5000000000 is caught
  // before it could be cut down to an int.
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000)
    throw BadStep{std::string("\"") + field + "\" must be a whole number of frames from 0"};
  return it->get<int>();
}

Vec2 Pair(const Json& value, const char* what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw BadStep{std::string(what) + " must be an array of two numbers"};
  return {value[0].get<float>(), value[1].get<float>()};
}

std::string NonEmptyString(const Json& value, const char* what) {
  if (!value.is_string() || value.get<std::string>().empty())
    throw BadStep{std::string(what) + " must be a non-empty string"};
  return value.get<std::string>();
}

// The "for" form is tried first because it may carry "frames" as well, and the one-key test below
// would refuse such an object. A limit of 0 is raised to 1.
QaStep ParseWait(const Json& v) {
  if (v.is_object() && v.contains("for") && (v.size() == 1 || (v.size() == 2 && v.contains("frames"))))
    return {.kind = Kind::WaitFor,
            .frames = std::max(Frames(v, "frames", kWaitForFrames), 1),
            .text = NonEmptyString(v["for"], "\"for\"")};
  if (!v.is_object() || v.size() != 1 || !(v.contains("frames") || v.contains("seconds")))
    throw BadStep{
        "\"wait\" takes {\"frames\": N}, {\"seconds\": S} or {\"for\": \"Name\", \"frames\": N}"};
  if (v.contains("frames")) return {.kind = Kind::WaitFrames, .frames = Frames(v, "frames", -1)};
  const Json& s = v["seconds"];
  if (!s.is_number() || s.get<double>() < 0 || s.get<double>() > 86400)
    throw BadStep{"\"seconds\" must be a number from 0"};
  return {.kind = Kind::WaitSeconds, .seconds = s.get<float>()};
}

// Checks names and value types only, and keeps the object as text. Expect parses it again and
// reads the values by these types, so a kind of check added there needs its type rule here.
QaStep ParseExpect(const Json& v) {
  constexpr const char* kShape =
      "\"expect\" takes an object of \"shown\": [names], \"hidden\": [names], "
      "\"settings\": {key: value or null}, \"texts\": {name: text}, \"interactable\": {name: "
      "true or false}, \"focus\": name";
  if (!v.is_object() || v.empty()) throw BadStep{kShape};
  for (const auto& [key, value] : v.items()) {
    if (key == "focus") {
      if (!value.is_string()) throw BadStep{"\"focus\" must be a name (\"\" for none)"};
      continue;
    }
    const bool names = key == "shown" || key == "hidden";
    const bool table = key == "settings" || key == "texts" || key == "interactable";
    if (!names && !table) throw BadStep{std::string(kShape) + " (not \"" + key + "\")"};
    if (names) {
      if (!value.is_array()) throw BadStep{"\"" + key + "\" must be an array of names"};
      for (const Json& name : value) NonEmptyString(name, "a name");
      continue;
    }
    if (!value.is_object()) throw BadStep{"\"" + key + "\" must be an object"};
    for (const auto& [name, expected] : value.items()) {
      const bool ok = key == "settings"
                          ? (expected.is_null() || expected.is_number() || expected.is_string())
                          : key == "texts" ? expected.is_string() : expected.is_boolean();
      if (!ok) throw BadStep{"\"" + key + "\": the value for \"" + name + "\" has the wrong type"};
    }
  }
  return {.kind = Kind::Expect, .text = v.dump()};
}

QaStep ParseDrag(const Json& v) {
  if (!v.is_object() || !v.contains("from") || !v.contains("to"))
    throw BadStep{"\"drag\" takes {\"from\": [x, y], \"to\": [x, y], \"frames\": N}"};
  // "frames" sits inside the drag object, not beside it as for hold. It is at least 1, because
  // Drag divides by it.
  return {.kind = Kind::Drag,
          .frames = std::max(Frames(v, "frames", 10), 1),
          .from = Pair(v["from"], "\"from\""),
          .to = Pair(v["to"], "\"to\"")};
}

QaStep ParseStep(const Json& step) {
  if (!step.is_object()) throw BadStep{"a step must be an object with one action"};
  std::string action;
  // "frames" is the one key that may stand beside the action: {"hold": "W", "frames": 30} gives
  // the action hold, while a second action key is an error.
  for (const auto& [key, value] : step.items()) {
    if (key == "frames") continue;
    if (!action.empty())
      throw BadStep{"one action per step (found \"" + action + "\" and \"" + key + "\")"};
    action = key;
  }
  if (action.empty()) throw BadStep{std::string("no action; expected one of ") + kActions};
  const Json& v = step[action];
  if (action == "press") return {.kind = Kind::Hold, .key = KeyNamed(v), .frames = 1};
  if (action == "hold")
    return {
        .kind = Kind::Hold, .key = KeyNamed(v), .frames = std::max(Frames(step, "frames", -1), 1)};
  if (action == "click") return {.kind = Kind::Click, .text = NonEmptyString(v, "\"click\"")};
  if (action == "drag") return ParseDrag(v);
  if (action == "joystick")
    return {.kind = Kind::Joystick,
            .frames = Frames(step, "frames", -1),
            .from = Pair(v, "\"joystick\"")};
  if (action == "wait") return ParseWait(v);
  if (action == "expect") return ParseExpect(v);
  if (action == "screenshot")
    return {.kind = Kind::Screenshot, .text = NonEmptyString(v, "\"screenshot\"")};
  if (action == "dump") return {.kind = Kind::Dump, .text = NonEmptyString(v, "\"dump\"")};
  if (action == "quit") {
    if (v != true) throw BadStep{"\"quit\" takes true"};
    return {.kind = Kind::Quit};
  }
  throw BadStep{"unknown action \"" + action + "\"; expected one of " + kActions};
}

// Counts the elements of the top-level array as the parser starts them, so that on a syntax
// error the last one started is the broken step.
Json::parser_callback_t CountSteps(int& started) {
  return [&started](int depth, Json::parse_event_t event, Json&) {
    using E = Json::parse_event_t;
    if (depth == 1 && (event == E::object_start || event == E::array_start || event == E::value))
      ++started;
    return true;
  };
}

// A raycast may land on a child of the target, so the walk goes up from the hit until it meets the
// target or runs out of parents. No hit gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &target) return true;
  return false;
}

Vec2 Centre(const Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Script positions are screen pixels; the mouse speaks in window units.
void MoveMouse(Vec2 screen) {
  Input& input = Input::Get();
  // At a scale of 2, screen (400, 200) goes in as (200, 100). The floor keeps a scale of 0 from
  // dividing.
  input.InjectMouseMove(screen / std::max(input.mousePixelScale, 1e-3f));
}

}  // namespace

std::unique_ptr<QaScript> QaScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "QA script " + file.string() + ": cannot be read";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::unique_ptr<QaScript> QaScript::Parse(std::string_view text, std::string_view source,
                                          std::string& error) {
  const std::string where = "QA script " + std::string(source);
  Json doc;
  int started = -1;
  try {
    doc = Json::parse(text, CountSteps(started));
  } catch (const Json::exception& e) {
    // The counter also runs for the members of a top-level object, so the step number is given
    // only when the text opens with '['. An empty text finds npos on both sides, but then
    // `started` is still -1.
    const bool inArray = text.find_first_not_of(" \t\r\n") == text.find('[');
    error = inArray && started >= 0
                ? fmt::format("{}: step {}: not valid JSON ({})", where, started, e.what())
                : fmt::format("{}: not valid JSON ({})", where, e.what());
    return nullptr;
  }
  if (!doc.is_array()) {
    error = where + ": the script must be a JSON array of steps";
    return nullptr;
  }
  std::vector<QaStep> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    try {
      steps.push_back(ParseStep(doc[i]));
    } catch (const BadStep& bad) {
      error = fmt::format("{}: step {}: {}", where, i, bad.why);
      return nullptr;
    }
  }
  return std::unique_ptr<QaScript>(new QaScript(std::string(source), std::move(steps)));
}

// Advances the current step by one frame. At most one step ends per call, so the next one starts
// on the following frame even when this one was done at once.
QaScript::Status QaScript::Tick() {
  if (status_ != Status::Running) return status_;
  if (current_ >= steps_.size()) return status_ = Status::Finished;
  if (tick_ == 0) stepStartedAt_ = Time::unscaledTime();
  const bool done = RunStep(steps_[current_]);
  // current_ and tick_ stay put after a failure, so currentStep() still names the broken step.
  if (status_ == Status::Failed) return status_;
  ++tick_;
  if (done) {
    ++current_;
    tick_ = 0;
    if (current_ >= steps_.size()) status_ = Status::Finished;
  }
  return status_;
}

bool QaScript::RunStep(const QaStep& step) {
  switch (step.kind) {
    case Kind::Hold:
      // Down on the first frame, up `frames` frames later: held for exactly that many.
      if (tick_ == 0) Input::Get().InjectKey(step.key, true);
      // With frames at 3 the key goes down on tick 0 and up on tick 3, so the step takes four
      // ticks.
      if (tick_ < step.frames) return false;
      Input::Get().InjectKey(step.key, false);
      return true;
    case Kind::Click:
      return Click(step);
    case Kind::Drag:
      return Drag(step);
    case Kind::Joystick:
      // Set every frame: a scene load in between drops on-screen overrides.
      if (tick_ < step.frames) {
        TouchControls::SetAxis("Horizontal", step.from.x);
        TouchControls::SetAxis("Vertical", step.from.y);
        return false;
      }
      // Cleared on the tick after the last one that set them, so the stick does not stay pushed
      // into the next step.
      TouchControls::ClearAxis("Horizontal");
      TouchControls::ClearAxis("Vertical");
      return true;
    case Kind::WaitFrames:
      // tick_ counts from 0: 3 frames end on tick 2, and 0 frames still use up one tick.
      return tick_ + 1 >= step.frames;
    case Kind::WaitSeconds:
      // Unscaled time, so a slowed game does not stretch the wait. The small allowance absorbs
      // rounding when frame times add up to just under the target.
      return Time::unscaledTime() - stepStartedAt_ + 1e-6 >= step.seconds;
    case Kind::WaitFor:
      // Looked up before the limit is tested, so an object that appears on the last allowed frame
      // still counts.
      if (FindGameObject(step.text)) return true;
      if (tick_ + 1 < step.frames) return false;
      return Fail(fmt::format("\"{}\" did not show within {} frames", step.text, step.frames));
    case Kind::Expect:
      return Expect(step);
    case Kind::Screenshot:
      return Screenshot(step);
    case Kind::Dump:
      return Dump(step);
    case Kind::Quit:
      Application::Quit();
      return true;
  }
  return true;
}

// Takes two ticks: the first checks the target and presses, the second releases. The events go to
// the UI directly, with the mouse's pointer id, and not through Input as a drag does.
bool QaScript::Click(const QaStep& step) {
  UiSystem& ui = UiSystem::Get();
  if (tick_ == 1) {
    // The remembered point is used, not a new lookup: the press may have moved, hidden or removed
    // the target.
    ui.PointerUp(kMousePointerId, clickAt_);
    return true;
  }
  GameObject* target = FindGameObject(step.text);
  if (!target) return Fail("no active object is named \"" + step.text + "\"");
  const RectTransform* rect = target->GetComponent<RectTransform>();
  // A slider takes presses rather than clicks: a press at its centre sets it halfway.
  if (!rect || (!target->GetComponent<IPointerClickHandler>() &&
                !target->GetComponent<IPointerDownHandler>()))
    return Fail("\"" + step.text + "\" is not a clickable UI object");
  if (const Selectable* s = target->GetComponent<Selectable>(); s && !s->IsInteractable())
    return Fail("\"" + step.text + "\" is not interactable");
  clickAt_ = Centre(rect->ScreenRect());
  // The point is tested as a pointer would find it, so a button under a dialog fails the step
  // instead of being pressed through it.
  GameObject* hit = ui.Raycast(clickAt_);
  if (!IsSelfOrBelow(hit, *target)) {
    return Fail(fmt::format(
        "\"{}\" cannot be pressed at its centre ({:.0f}, {:.0f}): {}", step.text, clickAt_.x,
        clickAt_.y, hit ? "\"" + hit->name() + "\" is on top" : "nothing there takes pointers"));
  }
  ui.PointerDown(kMousePointerId, clickAt_);
  return false;
}

// Tick 0 presses at `from`, ticks 1 to `frames` move, and the tick after that releases. From (0,
// 0) to (100, 0) in 4 frames the mouse stands at x 25, 50, 75 and 100, then lets go at the end
// point.
bool QaScript::Drag(const QaStep& step) {
  Input& input = Input::Get();
  if (tick_ == 0) {
    // The move comes first, so that the button goes down at `from` and not where the mouse was
    // left.
    MoveMouse(step.from);
    input.InjectMouseButton(MouseButton::Left, true);
    return false;
  }
  if (tick_ <= step.frames) {
    MoveMouse(step.from + (step.to - step.from) * (float(tick_) / float(step.frames)));
    return false;
  }
  input.InjectMouseButton(MouseButton::Left, false);
  return true;
}

bool QaScript::Screenshot(const QaStep& step) {
  if (tick_ == 0) {
    // A skipped picture counts as done, so one script can serve runs with and without a window.
    if (!Window::Current()) {
      Log::Warning("QA script {}: step {}: no window in a headless run; screenshot skipped",
                   source_, current_);
      return true;
    }
    // Each screenshot gets its own flag, and the callback holds a share of it, so a late answer
    // has somewhere to go even if the script is gone.
    screenshotResult_ = std::make_shared<int>(-1);
    World::Current().GetSystem<RenderSystem>().RequestScreenshot(
        step.text, [result = screenshotResult_](bool ok) { *result = ok ? 1 : 0; });
    return false;
  }
  if (*screenshotResult_ < 0) return false;
  return *screenshotResult_ == 1 || Fail("the screenshot could not be written to " + step.text);
}

bool QaScript::Dump(const QaStep& step) {
  // Labels and stored values may hold broken UTF-8; the dump shows it replaced, never aborts.
  const std::string text =
      DumpScene().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (step.text == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(step.text, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails late shows in good(), as does a file that
  // could not be opened.
  out.close();
  return out.good() || Fail("the dump could not be written to " + step.text);
}

// Compares everything in one tick and gathers the mismatches before failing, so one run shows all
// that is wrong.
bool QaScript::Expect(const QaStep& step) {
  const Json expected = Json::parse(step.text);
  // An absent part is null, which iterates as empty.
  auto part = [&expected](const char* key) -> const Json& {
    static const Json kNone;
    const auto it = expected.find(key);
    return it == expected.end() ? kNone : *it;
  };
  std::vector<std::string> wrong;
  auto named = [](const std::string& name) { return FindGameObject(name); };
  for (const Json& name : part("shown")) {
    if (!named(name)) wrong.push_back(name.get<std::string>() + " is not shown");
  }
  for (const Json& name : part("hidden")) {
    if (named(name)) wrong.push_back(name.get<std::string>() + " is shown");
  }
  const Json dump = DumpScene();
  if (const Json& focus = part("focus"); focus.is_string() && dump["focus"] != focus) {
    wrong.push_back("the focus is on " + dump["focus"].dump() + ", not " + focus.dump());
  }
  const Json& settings = dump["settings"];
  for (const auto& [key, want] : part("settings").items()) {
    const auto it = settings.find(key);
    // An absent key satisfies null alone. Numbers may differ by less than 0.0001, so a stored
    // float 0.1f, which is about 0.1000000015 as a double, matches 0.1.
    const bool same =
        it == settings.end()
            ? want.is_null()
            : (want.is_number() && it->is_number()
                   ? std::abs(it->get<double>() - want.get<double>()) < 1e-4
                   : *it == want);
    if (!same) {
      wrong.push_back("setting " + key + " is " +
                      (it == settings.end() ? std::string("absent") : it->dump()) + ", not " +
                      want.dump());
    }
  }
  for (const auto& [name, want] : part("texts").items()) {
    const GameObject* o = named(name);
    const Text* label = o ? o->GetComponent<Text>() : nullptr;
    if (!label) {
      wrong.push_back("no active label " + name);
    } else if (label->text != want.get<std::string>()) {
      wrong.push_back(name + " reads \"" + label->text + "\", not " + want.dump());
    }
  }
  for (const auto& [name, want] : part("interactable").items()) {
    const GameObject* o = named(name);
    const Selectable* s = o ? o->GetComponent<Selectable>() : nullptr;
    if (!s) {
      wrong.push_back("no active button " + name);
    } else if (s->IsInteractable() != want.get<bool>()) {
      wrong.push_back(name + (want.get<bool>() ? " cannot" : " can") + " be pressed");
    }
  }
  if (wrong.empty()) return true;
  std::string why = "expected otherwise: ";
  for (size_t i = 0; i < wrong.size(); ++i) why += (i ? "; " : "") + wrong[i];
  return Fail(why);
}

// Records the error with the index of the current step, logs it and stops the script. The false it
// returns reads as not done in RunStep, so Tick tests the status before it looks at that result.
bool QaScript::Fail(std::string why) {
  error_ = fmt::format("QA script {}: step {}: {}", source_, current_, why);
  status_ = Status::Failed;
  Log::Error("{}", error_);
  return false;
}

}  // namespace hs::app
