#pragma once
// The frame's view of the player's devices: keyboard, mouse, touches and gamepads.
//
// Events (SDL's, or injected by tests and QA scripts) are queued as they arrive and applied
// together at the start of the next frame (EarlyFrame), so every reader in a frame sees the
// same state and a "went down" or "went up" flag holds for exactly one frame.
//
// A press that is released before the frame that would see it still counts: the release is
// carried over to the following frame, so the control reads as held for one frame and the
// down and up flags fall on consecutive frames. Whatever follows a carried event for the same
// control (a second press within the same frame) is carried with it, in order.
//
// Positions are screen pixels, origin top-left, y down. Touches arrive from SDL normalised to
// 0..1 and are scaled by the screen size given with SetScreenSize.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

union SDL_Event;

namespace hs {

// Physical keys, numbered as USB HID usages (the same numbers as SDL scancodes), so any
// scancode can be named as Key(scancode) even when it has no name here.
// clang-format off
enum class Key : uint16_t {
  Unknown = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Right = 79, Left = 80, Down = 81, Up = 82,
  LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, RightCtrl = 228, RightShift = 229,
  RightAlt = 230,
};
// clang-format on
inline constexpr int kKeyCount = 512;

enum class MouseButton : uint8_t { Left, Middle, Right, X1, X2 };
inline constexpr int kMouseButtonCount = 5;

// Began on the frame the finger lands, Ended on the frame it lifts (the touch is gone the
// frame after), Moved or Stationary in between.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;  // small and stable for the touch's life; the lowest free one is reused
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement during this frame
  Vec2 startPosition{0, 0};
};

// What the UI hears: the left mouse button as pointer kMousePointerId, every touch by its id.
enum class PointerPhase : uint8_t { Down, Move, Up };
// Input and the UI both name the mouse pointer; whichever header comes first defines it.
#ifndef HS_MOUSE_POINTER_ID_DEFINED
#define HS_MOUSE_POINTER_ID_DEFINED
inline constexpr int kMousePointerId = -1;
#endif

// In SDL's order. Sticks read -1..1 with y positive when the stick is pushed up (away from the
// player); triggers read 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadAxisCount = 6;

// In SDL's order; A/B/X/Y are positions (bottom/right/left/top of the face buttons).
// clang-format off
enum class GamepadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
};
// clang-format on
inline constexpr int kGamepadButtonCount = 21;

class Gamepad {
 public:
  // SDL's joystick instance id for a real pad; ids from kSyntheticGamepadId up are synthetic.
  int id() const { return id_; }
  const std::string& name() const { return name_; }
  bool synthetic() const { return synthetic_; }

  // With the dead zone of Input::gamepadDeadZone applied: radial for each stick (the pair is
  // zero inside the circle, and rescaled so it still reaches 1 at the rim), and from rest for
  // each trigger.
  float Axis(GamepadAxis axis) const;
  Vec2 LeftStick() const;
  Vec2 RightStick() const;
  // As reported, only scaled to -1..1 (sticks y up) or 0..1 (triggers).
  float RawAxis(GamepadAxis axis) const { return raw_[int(axis)]; }

  bool GetButton(GamepadButton b) const { return held_[int(b)]; }
  bool GetButtonDown(GamepadButton b) const { return down_[int(b)]; }
  bool GetButtonUp(GamepadButton b) const { return up_[int(b)]; }

  // The pulse last asked for, while it lasts (unscaled time); 0 when none runs.
  float rumbleLowFrequency() const;
  float rumbleHighFrequency() const;

 private:
  friend class Input;
  Vec2 Stick(GamepadAxis x) const;
  int id_ = 0;
  std::string name_;
  bool synthetic_ = false;
  float deadZone_ = 0.2f;
  float raw_[kGamepadAxisCount] = {};
  bool held_[kGamepadButtonCount] = {};
  bool down_[kGamepadButtonCount] = {};
  bool up_[kGamepadButtonCount] = {};
  float rumbleLow_ = 0, rumbleHigh_ = 0;
  double rumbleUntil_ = 0;
};
inline constexpr int kSyntheticGamepadId = 1 << 24;

// What the player last pressed with: the keyboard or the mouse, a pad, or a touch screen.
enum class InputDevice : uint8_t { Keyboard, Gamepad, Touch };

class Input : public WorldSystem {
 public:
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The current world's input.
  static Input& Get();

  // Queues one SDL event; it takes effect at the next EarlyFrame. Events that are not input
  // are ignored, as are the mouse events SDL makes up from touches (and the reverse), so a
  // finger is never counted twice. Losing window focus releases everything held.
  void HandleEvent(const SDL_Event& event);
  void EarlyFrame() override;

  // --- keyboard ----------------------------------------------------------------------------
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool AnyKeyDown() const { return anyKeyDown_; }
  // The device of the last press (a key or mouse button, a pad's button or a stick pushed
  // past half way, a finger put down); the keyboard until anything is pressed.
  InputDevice lastDevice() const { return lastDevice_; }

  // --- mouse -------------------------------------------------------------------------------
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }  // movement during this frame, y down
  Vec2 mouseWheel() const { return mouseWheel_; }  // notches this frame; y > 0 away from you
  bool GetMouseButton(MouseButton b) const { return mouseHeld_[int(b)]; }
  bool GetMouseButtonDown(MouseButton b) const { return mouseDown_[int(b)]; }
  bool GetMouseButtonUp(MouseButton b) const { return mouseUp_[int(b)]; }
  // Mouse events report window units; on a high-density display the screen has more pixels.
  float mousePixelScale = 1;

  // --- touches -----------------------------------------------------------------------------
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return int(touches_.size()); }
  const Touch* FindTouch(int id) const;
  // The size that SDL's normalised touch positions are scaled by (default 1280 x 720).
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 screenSize() const { return screenSize_; }

  // --- gamepads ----------------------------------------------------------------------------
  // Starts SDL's game controller support, so that real pads are opened as they connect (and
  // those already plugged in connect on the next frames) and closed as they go. Without it
  // only synthetic pads exist. False, logged, when SDL cannot start it.
  bool StartGamepads();
  // Connected pads in the order they connected.
  int gamepadCount() const { return int(gamepads_.size()); }
  const Gamepad* GetGamepad(int index) const;
  const Gamepad* FindGamepad(int id) const;
  // Applies to stick and trigger readings from the next frame on; clamped to 0..0.95.
  float gamepadDeadZone = 0.2f;
  // Rumbles every connected pad: `strength` (0..1) on both motors, or each motor on its own.
  // False when no pad took the pulse.
  bool Rumble(float strength, float seconds);
  bool Rumble(float lowFrequency, float highFrequency, float seconds);

  // --- pointers for the UI -----------------------------------------------------------------
  // Called while the frame's events are applied, in their order: Down/Move/Up of the left
  // mouse button (moves only while it is held) and of every touch. Returns a token (never 0).
  using PointerListener = std::function<void(PointerPhase phase, int id, Vec2 position)>;
  int OnPointer(PointerListener listener);
  void RemovePointerListener(int token);

  // --- injection (tests, QA scripts, replays): queued exactly like SDL events --------------
  void InjectKey(Key key, bool down);
  void InjectMouseMove(Vec2 position);
  void InjectMouseButton(MouseButton button, bool down);
  void InjectMouseWheel(Vec2 notches);
  // Began, Moved or Ended (Stationary is what a touch is when nothing is injected for it).
  void InjectTouch(int id, TouchPhase phase, Vec2 position);
  // A pad that exists only in this layer; it connects at the next frame. Returns its id,
  // which SDL controller events built by hand may also name in their `which`.
  int ConnectSyntheticGamepad(std::string name = "Synthetic gamepad");
  void DisconnectGamepad(int id);
  // `value` in the units the pad reports in (-1..1 sticks with y up, 0..1 triggers).
  void InjectGamepadAxis(int id, GamepadAxis axis, float value);
  void InjectGamepadButton(int id, GamepadButton button, bool down);
  // Releases every key, button and touch (as on losing focus).
  void ReleaseAll();

 private:
  struct Impl;
  struct Event;
  void Queue(const Event& e);
  void BeginFrame();
  bool Apply(const Event& e);
  void NoteDevice(const Event& e);
  void ApplyKey(const Event& e);
  void ApplyMouseButton(const Event& e);
  bool ApplyTouch(const Event& e);
  void ApplyGamepad(const Event& e);
  void ApplyReleaseAll();
  void SendPointer(PointerPhase phase, int id, Vec2 position);
  Gamepad* FindPad(int id);

  std::unique_ptr<Impl> impl_;
  bool keyHeld_[kKeyCount] = {};
  bool keyDown_[kKeyCount] = {};
  bool keyUp_[kKeyCount] = {};
  bool anyKeyDown_ = false;
  InputDevice lastDevice_ = InputDevice::Keyboard;
  Vec2 mousePosition_{0, 0}, mouseDelta_{0, 0}, mouseWheel_{0, 0};
  bool mouseHeld_[kMouseButtonCount] = {};
  bool mouseDown_[kMouseButtonCount] = {};
  bool mouseUp_[kMouseButtonCount] = {};
  std::vector<Touch> touches_;
  Vec2 screenSize_{1280, 720};
  std::vector<Gamepad> gamepads_;
  bool controllerSubsystem_ = false;
};

}  // namespace hs
