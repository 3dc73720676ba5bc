/*
 * Turns SDL events and injected ones into input state that holds still for a frame. HandleEvent
 * and the Inject calls only queue events; EarlyFrame clears the previous frame's edges, then plays
 * the queue through Apply in order of arrival. Apply updates the held, down and up state and calls
 * the pointer listeners on the spot. A release that lands in the same frame as its press is
 * carried to the next frame, so code that polls once per frame still sees the control held. Real
 * and synthetic devices share this path, which lets tests drive the same logic without hardware.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hs {

// HandleEvent casts SDL's numbers straight to these enums with no table between, so the values
// have to match. These checks stop the build if they drift apart.
static_assert(int(Key::A) == SDL_SCANCODE_A && int(Key::Z) == SDL_SCANCODE_Z);
static_assert(int(Key::Digit0) == SDL_SCANCODE_0 && int(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(int(Key::F12) == SDL_SCANCODE_F12 && int(Key::Up) == SDL_SCANCODE_UP);
static_assert(int(Key::RightAlt) == SDL_SCANCODE_RALT && kKeyCount == SDL_NUM_SCANCODES);
// The counts bound the indices taken from SDL events before they reach the per-pad arrays.
static_assert(kGamepadAxisCount == SDL_CONTROLLER_AXIS_MAX);
static_assert(kGamepadButtonCount == SDL_CONTROLLER_BUTTON_MAX);
static_assert(int(GamepadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

namespace {

bool IsStickY(int axis) {
  return axis == int(GamepadAxis::LeftY) || axis == int(GamepadAxis::RightY);
}
bool IsTrigger(int axis) {
  // Relies on the triggers coming after all the stick axes in the enum.
  return axis >= int(GamepadAxis::LeftTrigger);
}

// Sticks report y down; the engine's convention (and the player's intuition) is up.
float NormaliseAxis(int axis, int16_t value) {
  // int16 reaches -32768, and -32768 / 32767 is just below -1, hence the clamp.
  const float v = std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
  if (IsTrigger(axis)) return std::max(v, 0.0f);
  return IsStickY(axis) ? -v : v;
}

// Injected values are already in engine units with y up, so they are limited but not flipped as
// SDL's are.
float ClampAxis(int axis, float value) {
  return IsTrigger(axis) ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// --- Gamepad -------------------------------------------------------------------------------

Vec2 Gamepad::Stick(GamepadAxis x) const {
  // Needs each Y axis to follow its X directly in the enum.
  const Vec2 raw{raw_[int(x)], raw_[int(x) + 1]};
  const float length = glm::length(raw);
  // The dead zone is round, measured on the stick's length and not per axis. Returning here also
  // keeps the division below away from a zero length.
  if (length <= deadZone_) return {0, 0};
  // Rescales so output starts at 0 on the rim of the dead zone and reaches 1 at full tilt. With a
  // dead zone of 0.2, raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0). Corners longer than
  // 1 are cut to length 1.
  const float scaled = (std::min(length, 1.0f) - deadZone_) / (1.0f - deadZone_);
  return raw / length * scaled;
}

Vec2 Gamepad::LeftStick() const {
  return Stick(GamepadAxis::LeftX);
}
Vec2 Gamepad::RightStick() const {
  return Stick(GamepadAxis::RightX);
}

// A stick axis is read through the whole stick, so a small x still counts while y is pushed far.
// Only the triggers reach the one-dimensional dead zone at the end.
float Gamepad::Axis(GamepadAxis axis) const {
  switch (axis) {
    case GamepadAxis::LeftX:
      return LeftStick().x;
    case GamepadAxis::LeftY:
      return LeftStick().y;
    case GamepadAxis::RightX:
      return RightStick().x;
    case GamepadAxis::RightY:
      return RightStick().y;
    default:
      break;
  }
  const float v = raw_[int(axis)];
  return v <= deadZone_ ? 0.0f : (v - deadZone_) / (1.0f - deadZone_);
}

// Expiry is worked out on reading, so nothing has to reset the strength when the time runs out.
float Gamepad::rumbleLowFrequency() const {
  return Time::unscaledTime() < rumbleUntil_ ? rumbleLow_ : 0.0f;
}
float Gamepad::rumbleHighFrequency() const {
  return Time::unscaledTime() < rumbleUntil_ ? rumbleHigh_ : 0.0f;
}

// --- queued events -------------------------------------------------------------------------

struct Input::Event {
  // clang-format off
  enum class Kind : uint8_t {
    Key, MouseMove, MouseButton, Wheel, Touch, PadAdded, PadRemoved, PadAxis, PadButton,
    ReleaseAll,
  };
  // clang-format on
  Kind kind = Kind::Key;
  int code = 0;    // key, mouse button, touch phase, pad axis or button
  int device = 0;  // touch id, pad id, or SDL's device index for a pad being added
  bool down = false;
  bool fromSdl = false;
  int64_t touchDevice = 0, finger = 0;  // SDL's names for a finger
  // For the mouse these are in window units, before mousePixelScale; touches are already in screen
  // pixels. A wheel event keeps its notches in `position`.
  Vec2 position{0, 0}, relative{0, 0};
  float value = 0;
  std::string name;
};

namespace {

using FingerKey = std::pair<int64_t, int64_t>;

// What a carried event is carried for: later events of the same control follow it.
struct ControlId {
  // Kind 0 marks events that are never held back. For touches, `c` is 1 for SDL fingers and 0 for
  // injected ids, so equal numbers from the two sources don't match.
  int kind;
  int64_t a, b, c;
  bool operator==(const ControlId&) const = default;
};

}  // namespace

struct Input::Impl {
  // `pending` collects what arrives between frames; `carried` holds what the last EarlyFrame put
  // off and is played first in the next one.
  std::vector<Event> pending, carried;
  // Position of the last queued mouse event, not the last applied one, so several moves queued
  // before one frame each get the right relative step.
  Vec2 lastQueuedMouse{0, 0};
  std::map<FingerKey, int> fingers;  // SDL finger -> our touch id
  // Opened SDL pads by instance id. Each entry is one open that must be closed once, on removal or
  // in the destructor; synthetic pads have no entry.
  std::map<int, SDL_GameController*> controllers;
  int nextSyntheticId = kSyntheticGamepadId;
  std::vector<std::pair<int, PointerListener>> listeners;
  int nextListenerToken = 1;

  static ControlId Control(const Event& e) {
    switch (e.kind) {
      case Event::Kind::Key:
        return {1, e.code, 0, 0};
      case Event::Kind::MouseButton:
        return {2, e.code, 0, 0};
      case Event::Kind::Touch:
        return e.fromSdl ? ControlId{3, e.touchDevice, e.finger, 1} : ControlId{3, e.device, 0, 0};
      case Event::Kind::PadButton:
        return {4, e.device, e.code, 0};
      default:
        return {0, 0, 0, 0};
    }
  }
};

Input::Input() : impl_(std::make_unique<Impl>()) {}

Input::~Input() {
  // Controllers are closed before the subsystem they belong to is shut down.
  for (auto& [id, controller] : impl_->controllers) SDL_GameControllerClose(controller);
  if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Input::StartGamepads() {
  // Repeated calls start the subsystem only once, which matches the single quit in the destructor.
  // After a failure the flag stays false, so a later call tries again.
  if (controllerSubsystem_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("Input: no gamepad support: {}", SDL_GetError());
    return false;
  }
  controllerSubsystem_ = true;
  return true;
}

Input& Input::Get() {
  // Each World has its own Input, created on first use, so state doesn't leak from one World to
  // the next.
  return World::Current().GetSystem<Input>();
}

void Input::Queue(const Event& e) {
  impl_->pending.push_back(e);
}

void Input::HandleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped: after a ReleaseAll, a repeat of a key still physically down would
      // otherwise count as a new press. The scancode check keeps the array index in range.
      if (ev.key.repeat || ev.key.keysym.scancode >= kKeyCount) return;
      InjectKey(Key(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. Those are skipped here, since the finger
      // events already report the same contact.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      impl_->lastQueuedMouse = Vec2(float(ev.motion.x), float(ev.motion.y));
      Queue({.kind = Event::Kind::MouseMove,
             .position = impl_->lastQueuedMouse,
             .relative = Vec2(float(ev.motion.xrel), float(ev.motion.yrel))});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL numbers buttons from 1, the engine from 0, so 0 is rejected before the subtraction
      // below.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button < 1 ||
          ev.button.button > kMouseButtonCount)
        return;
      // Must be set before the call below, which takes the click position from it.
      impl_->lastQueuedMouse = Vec2(float(ev.button.x), float(ev.button.y));
      InjectMouseButton(MouseButton(ev.button.button - 1), ev.type == SDL_MOUSEBUTTONDOWN);
      return;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Undoes the reversed direction of "natural" scrolling, so the sign means the same on all
      // setups.
      const float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InjectMouseWheel(Vec2(ev.wheel.preciseX, ev.wheel.preciseY) * sign);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // The reverse case: touches that SDL makes out of the mouse.
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // SDL gives finger positions as fractions of the window: (0.5, 0.25) on a 1920x1080 screen
      // becomes (960, 270).
      Queue({.kind = Event::Kind::Touch,
             .code = int(ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved),
             .fromSdl = true,
             .touchDevice = ev.tfinger.touchId,
             .finger = ev.tfinger.fingerId,
             .position = Vec2(ev.tfinger.x, ev.tfinger.y) * screenSize_});
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is SDL's device index here; the pad's instance id is known once it is open.
      Queue({.kind = Event::Kind::PadAdded, .device = ev.cdevice.which, .fromSdl = true});
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Unlike the added event, `which` is the instance id here, the same id the pad is stored
      // under.
      DisconnectGamepad(ev.cdevice.which);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (ev.caxis.axis >= kGamepadAxisCount) return;
      Queue({.kind = Event::Kind::PadAxis,
             .code = ev.caxis.axis,
             .device = ev.caxis.which,
             .value = NormaliseAxis(ev.caxis.axis, ev.caxis.value)});
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (ev.cbutton.button >= kGamepadButtonCount) return;
      InjectGamepadButton(ev.cbutton.which, GamepadButton(ev.cbutton.button),
                          ev.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_WINDOWEVENT:
      // Once focus is gone the key-up events go elsewhere, and keys held at that moment would stay
      // down.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    default:
      return;
  }
}

// --- injection -----------------------------------------------------------------------------

void Input::InjectKey(Key key, bool down) {
  // Apply indexes the key arrays with this code unchecked, so bad values have to stop here.
  // Scancode 0 is SDL's "unknown".
  if (int(key) <= 0 || int(key) >= kKeyCount) return;
  Queue({.kind = Event::Kind::Key, .code = int(key), .down = down});
}

void Input::InjectMouseMove(Vec2 position) {
  // A move from (100, 50) to (110, 45) queues a relative step of (10, -5).
  const Vec2 relative = position - impl_->lastQueuedMouse;
  impl_->lastQueuedMouse = position;
  Queue({.kind = Event::Kind::MouseMove, .position = position, .relative = relative});
}

void Input::InjectMouseButton(MouseButton button, bool down) {
  Queue({.kind = Event::Kind::MouseButton,
         .code = int(button),
         .down = down,
         .position = impl_->lastQueuedMouse});
}

void Input::InjectMouseWheel(Vec2 notches) {
  Queue({.kind = Event::Kind::Wheel, .position = notches});
}

void Input::InjectTouch(int id, TouchPhase phase, Vec2 position) {
  // Stationary is not an event: BeginFrame gives it to touches that nothing has moved.
  if (phase == TouchPhase::Stationary) return;
  Queue({.kind = Event::Kind::Touch, .code = int(phase), .device = id, .position = position});
}

int Input::ConnectSyntheticGamepad(std::string name) {
  // The id is usable at once although the pad appears only at the next EarlyFrame; events injected
  // for it meanwhile are queued behind its arrival.
  const int id = impl_->nextSyntheticId++;
  Queue({.kind = Event::Kind::PadAdded, .device = id, .name = std::move(name)});
  return id;
}

void Input::DisconnectGamepad(int id) {
  Queue({.kind = Event::Kind::PadRemoved, .device = id});
}

void Input::InjectGamepadAxis(int id, GamepadAxis axis, float value) {
  if (int(axis) >= kGamepadAxisCount) return;
  Queue({.kind = Event::Kind::PadAxis,
         .code = int(axis),
         .device = id,
         .value = ClampAxis(int(axis), value)});
}

void Input::InjectGamepadButton(int id, GamepadButton button, bool down) {
  if (int(button) >= kGamepadButtonCount) return;
  Queue({.kind = Event::Kind::PadButton, .code = int(button), .device = id, .down = down});
}

void Input::ReleaseAll() {
  Queue({.kind = Event::Kind::ReleaseAll});
}

// --- the frame -----------------------------------------------------------------------------

void Input::BeginFrame() {
  // Only the edges and per-frame sums are cleared; held state lives on until a release is applied.
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  anyKeyDown_ = false;
  mouseDelta_ = mouseWheel_ = Vec2(0, 0);
  // An ended touch stays in the list for the rest of its frame so that it can be polled, and goes
  // here.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0, 0);
  }
  // The upper limit keeps 1 - deadZone, a divisor in Stick and Axis, at 0.05 or more. Pads pick up
  // a changed setting each frame.
  const float deadZone = std::clamp(gamepadDeadZone, 0.0f, 0.95f);
  for (Gamepad& pad : gamepads_) {
    std::fill(std::begin(pad.down_), std::end(pad.down_), false);
    std::fill(std::begin(pad.up_), std::end(pad.up_), false);
    pad.deadZone_ = deadZone;
  }
}

void Input::EarlyFrame() {
  BeginFrame();
  // Carried events are older than the pending ones, so they go first. The batch is local and both
  // queues are empty before the loop, so an event injected by a listener waits for the next frame.
  std::vector<Event> batch = std::move(impl_->carried);
  impl_->carried.clear();
  batch.insert(batch.end(), std::make_move_iterator(impl_->pending.begin()),
               std::make_move_iterator(impl_->pending.end()));
  impl_->pending.clear();

  std::vector<ControlId> deferred;
  for (const Event& e : batch) {
    const ControlId control = Impl::Control(e);
    // Once one event of a control is put off, its later events must wait too, or they would
    // overtake it. Press, release, press in one frame applies the first press now; the release and
    // second press both run next frame, in that order.
    const bool follows =
        control.kind != 0 && std::find(deferred.begin(), deferred.end(), control) != deferred.end();
    if (follows || !Apply(e)) {
      impl_->carried.push_back(e);
      if (!follows) deferred.push_back(control);
    }
  }
}

// False when the event is a release of something pressed during this same frame: it is then
// carried to the next frame instead.
bool Input::Apply(const Event& e) {
  NoteDevice(e);
  switch (e.kind) {
    case Event::Kind::Key:
      if (!e.down && keyDown_[e.code]) return false;
      ApplyKey(e);
      return true;
    case Event::Kind::MouseButton:
      if (!e.down && mouseDown_[e.code]) return false;
      ApplyMouseButton(e);
      return true;
    case Event::Kind::MouseMove:
      mousePosition_ = e.position * mousePixelScale;
      mouseDelta_ += e.relative * mousePixelScale;
      // Listeners hear of mouse moves only during a left-button drag; hovering is left to polling
      // mousePosition_.
      if (mouseHeld_[int(MouseButton::Left)])
        SendPointer(PointerPhase::Move, kMousePointerId, mousePosition_);
      return true;
    case Event::Kind::Wheel:
      mouseWheel_ += e.position;
      return true;
    case Event::Kind::Touch:
      return ApplyTouch(e);
    case Event::Kind::PadButton:
      // An event for a pad that isn't connected is dropped by ApplyGamepad.
      if (Gamepad* pad = FindPad(e.device)) {
        if (!e.down && pad->down_[e.code]) return false;
      }
      ApplyGamepad(e);
      return true;
    case Event::Kind::ReleaseAll:
      ApplyReleaseAll();
      return true;
    default:
      ApplyGamepad(e);
      return true;
  }
}

void Input::NoteDevice(const Event& e) {
  // Presses only: a mouse resting on the window or a pad's stick drifting near rest says
  // nothing about what the player reaches for.
  constexpr float kDeliberateAxis = 0.5f;
  switch (e.kind) {
    case Event::Kind::Key:
    // The mouse counts as part of the keyboard setup.
    case Event::Kind::MouseButton:
      if (e.down) lastDevice_ = InputDevice::Keyboard;
      return;
    case Event::Kind::Touch:
      if (TouchPhase(e.code) == TouchPhase::Began) lastDevice_ = InputDevice::Touch;
      return;
    case Event::Kind::PadButton:
      if (e.down) lastDevice_ = InputDevice::Gamepad;
      return;
    case Event::Kind::PadAxis:
      // The value is taken before the dead zone, and its sign doesn't matter: -0.6 counts, 0.4
      // does not.
      if (std::abs(e.value) >= kDeliberateAxis) lastDevice_ = InputDevice::Gamepad;
      return;
    default:
      return;
  }
}

void Input::ApplyKey(const Event& e) {
  bool& held = keyHeld_[e.code];
  // An event that changes nothing makes no edge, so a second press or a release of a key that
  // isn't held is ignored.
  if (held == e.down) return;
  held = e.down;
  (e.down ? keyDown_ : keyUp_)[e.code] = true;
  anyKeyDown_ = anyKeyDown_ || e.down;
}

void Input::ApplyMouseButton(const Event& e) {
  // The position is updated before the early return and before listeners are told, so they get the
  // point of the click.
  mousePosition_ = e.position * mousePixelScale;
  bool& held = mouseHeld_[e.code];
  if (held == e.down) return;
  held = e.down;
  (e.down ? mouseDown_ : mouseUp_)[e.code] = true;
  if (e.code == int(MouseButton::Left))
    SendPointer(e.down ? PointerPhase::Down : PointerPhase::Up, kMousePointerId, mousePosition_);
}

bool Input::ApplyTouch(const Event& e) {
  const auto phase = TouchPhase(e.code);
  const FingerKey finger{e.touchDevice, e.finger};
  int id = e.device;
  if (e.fromSdl) {
    auto it = impl_->fingers.find(finger);
    if (it != impl_->fingers.end()) {
      id = it->second;
    } else {
      // A move or lift of a finger with no mapping, such as one still down after ReleaseAll, is
      // ignored until it touches again.
      if (phase != TouchPhase::Began) return true;
      // Takes the lowest free id. FindTouch also sees touches that ended this frame, so their ids
      // are not reused until the next one.
      for (id = 0; FindTouch(id); ++id) {
      }
      impl_->fingers[finger] = id;
    }
  }
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
    return t.id == id && t.phase != TouchPhase::Ended;
  });
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return true;
    if (FindTouch(id)) return false;  // the id's last touch ends this frame; begin after it
    touches_.push_back(Touch{id, TouchPhase::Began, e.position, {0, 0}, e.position});
    SendPointer(PointerPhase::Down, id, e.position);
    return true;
  }
  // Keeps a quick tap visible as Began for one whole frame; the lift is carried over.
  if (phase == TouchPhase::Ended && it->phase == TouchPhase::Began) return false;
  // Steps add up over the frame: moves from x 10 to 14 and then 20 leave a delta of 10.
  it->delta += e.position - it->position;
  it->position = e.position;
  if (phase == TouchPhase::Ended) {
    it->phase = TouchPhase::Ended;
    if (e.fromSdl) impl_->fingers.erase(finger);
    SendPointer(PointerPhase::Up, id, e.position);
  } else {
    // A touch that begins and moves in one frame still reads as Began.
    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    SendPointer(PointerPhase::Move, id, e.position);
  }
  return true;
}

void Input::ApplyGamepad(const Event& e) {
  switch (e.kind) {
    case Event::Kind::PadAdded: {
      Gamepad pad;
      pad.id_ = e.device;
      pad.name_ = e.name;
      pad.synthetic_ = !e.fromSdl;
      pad.deadZone_ = std::clamp(gamepadDeadZone, 0.0f, 0.95f);
      if (e.fromSdl) {
        SDL_GameController* controller = SDL_GameControllerOpen(e.device);
        if (!controller) {
          Log::Warning("Input: game controller {} could not be opened: {}", e.device,
                       SDL_GetError());
          return;
        }
        // Later SDL events name the pad by this instance id, not by the device index used to open
        // it.
        pad.id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (FindPad(pad.id_)) {
          SDL_GameControllerClose(controller);  // SDL counts opens; this pad is ours already
          return;
        }
        const char* name = SDL_GameControllerName(controller);
        pad.name_ = name ? name : "Game controller";
        impl_->controllers[pad.id_] = controller;
      }
      Log::Info("Input: gamepad connected: {} (id {})", pad.name_, pad.id_);
      gamepads_.push_back(std::move(pad));
      return;
    }
    case Event::Kind::PadRemoved: {
      auto it = std::find_if(gamepads_.begin(), gamepads_.end(),
                             [&](const Gamepad& p) { return p.id_ == e.device; });
      if (it == gamepads_.end()) return;
      if (auto c = impl_->controllers.find(e.device); c != impl_->controllers.end()) {
        SDL_GameControllerClose(c->second);
        impl_->controllers.erase(c);
      }
      Log::Info("Input: gamepad disconnected: {} (id {})", it->name_, it->id_);
      // Pads after this one move down an index, while their ids stay the same.
      gamepads_.erase(it);
      return;
    }
    case Event::Kind::PadAxis:
      if (Gamepad* pad = FindPad(e.device)) pad->raw_[e.code] = e.value;
      return;
    case Event::Kind::PadButton:
      if (Gamepad* pad = FindPad(e.device)) {
        bool& held = pad->held_[e.code];
        if (held == e.down) return;
        held = e.down;
        (e.down ? pad->down_ : pad->up_)[e.code] = true;
      }
      return;
    default:
      return;
  }
}

void Input::ApplyReleaseAll() {
  for (int k = 0; k < kKeyCount; ++k)
    if (keyHeld_[k]) ApplyKey({.kind = Event::Kind::Key, .code = k});
  for (int b = 0; b < kMouseButtonCount; ++b) {
    if (!mouseHeld_[b]) continue;
    // ApplyMouseButton multiplies by mousePixelScale, so the stored pixel position is divided
    // first. At scale 2, (200, 100) goes in as (100, 50) and comes out unchanged.
    ApplyMouseButton({.kind = Event::Kind::MouseButton,
                      .code = b,
                      .position = mousePosition_ / mousePixelScale});
  }
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Ended) continue;
    t.phase = TouchPhase::Ended;
    SendPointer(PointerPhase::Up, t.id, t.position);
  }
  // Forgets the SDL fingers, so a contact that is still down can't move a touch already reported
  // as Up.
  impl_->fingers.clear();
  for (Gamepad& pad : gamepads_) {
    for (int b = 0; b < kGamepadButtonCount; ++b) {
      if (pad.held_[b]) {
        pad.held_[b] = false;
        pad.up_[b] = true;
      }
    }
  }
}

void Input::SendPointer(PointerPhase phase, int id, Vec2 position) {
  // A copy: a listener may add or remove listeners while it is being called.
  const auto listeners = impl_->listeners;
  // Because of the copy, a listener removed during this round may still get this one call.
  for (const auto& [token, listener] : listeners) listener(phase, id, position);
}

// --- queries -------------------------------------------------------------------------------

bool Input::GetKey(Key key) const {
  return int(key) < kKeyCount && keyHeld_[int(key)];
}
bool Input::GetKeyDown(Key key) const {
  return int(key) < kKeyCount && keyDown_[int(key)];
}
bool Input::GetKeyUp(Key key) const {
  return int(key) < kKeyCount && keyUp_[int(key)];
}

const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

const Gamepad* Input::GetGamepad(int index) const {
  return index >= 0 && index < gamepadCount() ? &gamepads_[index] : nullptr;
}

const Gamepad* Input::FindGamepad(int id) const {
  for (const Gamepad& p : gamepads_)
    if (p.id_ == id) return &p;
  return nullptr;
}

Gamepad* Input::FindPad(int id) {
  // The cast is sound because this method is not const, so the pads it reaches are not either.
  return const_cast<Gamepad*>(FindGamepad(id));
}

bool Input::Rumble(float strength, float seconds) {
  return Rumble(strength, strength, seconds);
}

bool Input::Rumble(float lowFrequency, float highFrequency, float seconds) {
  const float low = std::clamp(lowFrequency, 0.0f, 1.0f);
  const float high = std::clamp(highFrequency, 0.0f, 1.0f);
  const float duration = std::max(seconds, 0.0f);
  bool any = false;
  for (Gamepad& pad : gamepads_) {
    if (!pad.synthetic_) {
      auto c = impl_->controllers.find(pad.id_);
      // A real pad that is missing or refuses to rumble is passed over, and its stored strengths
      // stay as they were. Strength 0.5 is sent as 32767 of 65535, and 0.25 seconds as 250 ms.
      if (c == impl_->controllers.end() ||
          SDL_GameControllerRumble(c->second, Uint16(low * 0xFFFF), Uint16(high * 0xFFFF),
                                   Uint32(duration * 1000)) != 0)
        continue;
    }
    pad.rumbleLow_ = low;
    pad.rumbleHigh_ = high;
    // Unscaled time, so the stored end follows real duration whatever the time scale. A new rumble
    // replaces the old one, and zero seconds reads as off at once.
    pad.rumbleUntil_ = Time::unscaledTime() + duration;
    any = true;
  }
  return any;
}

int Input::OnPointer(PointerListener listener) {
  // Tokens count up from 1 and are not handed out again after removal, so an old token can't
  // remove someone else's listener.
  const int token = impl_->nextListenerToken++;
  impl_->listeners.emplace_back(token, std::move(listener));
  return token;
}

void Input::RemovePointerListener(int token) {
  std::erase_if(impl_->listeners, [&](const auto& l) { return l.first == token; });
}

}  // namespace hs
