/*
 * Feeds Input through its two entrances, SDL events given to HandleEvent and the Inject calls, and
 * checks what can be read from it afterwards. Both only queue: nothing changes until a frame runs,
 * so the tests feed, run a frame and then read. The helpers at the top zero an SDL_Event and fill
 * in just the fields a case needs. Keys, mouse, touches, pointer listeners and gamepads are
 * covered in turn, with the rules for presses shorter than a frame, lost focus, dead zones and
 * rumble.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Only the scancode is filled in and the keycode stays zero, so a key has to be recognised by its
// place on the keyboard, not by the letter it types.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  return e;
}

// SDL sends the position and the relative motion separately, and the two need not agree. A `which`
// of SDL_TOUCH_MOUSEID marks motion that SDL made up from a finger.
SDL_Event MotionEvent(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event ButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, so what Input reports depends on
// the size passed to SetScreenSize. The touch device is the same for every finger here; only the
// finger id tells them apart.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL's range is -32768 to 32767, and a stick's vertical axis grows downwards.
SDL_Event PadAxisEvent(int pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButtonEvent(int pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = Uint8(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The meaning of `which` depends on the type: for an added device it is an index into the devices
// present, for a removed one the id of the opened instance.
SDL_Event PadDeviceEvent(Uint32 type, int which) {
  SDL_Event e{};
  e.type = type;
  e.cdevice.which = which;
  return e;
}

// The three answers for one key, compared as a whole so that a wrong combination shows up in one
// failure.
struct Flags {
  bool down, held, up;
  bool operator==(const Flags&) const = default;
};
// Lets a failed comparison print named flags; without it gtest would print the raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

class InputTest : public test::WorldTest {
 protected:
  // This is the world's own Input, the one that Frame moves on.
  Input& input = world.GetSystem<Input>();
  void Frame() { world.RunFrames(1); }
  Flags KeyFlags(Key k) const { return {input.GetKeyDown(k), input.GetKey(k), input.GetKeyUp(k)}; }
};

TEST_F(InputTest, KeyGoesDownIsHeldAndGoesUpEachForExactlyOneFrame) {
  // Per frame: the SDL events queued before it, and what the key reads during it.
  struct Step {
    std::vector<SDL_Event> events;
    Flags expected;
  };
  // A press reads down and held together, while the frame of the release reads up and no longer
  // held. The repeat that SDL sends for a key kept pressed must not raise down again.
  const std::vector<Step> steps = {
      {{KeyEvent(SDL_SCANCODE_P, true)}, {true, true, false}},
      {{}, {false, true, false}},
      {{KeyEvent(SDL_SCANCODE_P, true, /*repeat=*/true)}, {false, true, false}},
      {{KeyEvent(SDL_SCANCODE_P, false)}, {false, false, true}},
      {{}, {false, false, false}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    for (const SDL_Event& e : steps[i].events) input.HandleEvent(e);
    Frame();
    EXPECT_EQ(KeyFlags(Key::P), steps[i].expected) << "frame " << i;
    // A key that got no events must stay untouched by its neighbour's.
    EXPECT_EQ(KeyFlags(Key::O), (Flags{false, false, false})) << "frame " << i;
  }
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  input.HandleEvent(KeyEvent(SDL_SCANCODE_M, true));
  EXPECT_FALSE(input.GetKey(Key::M));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::M));
}

TEST_F(InputTest, TapBetweenFramesIsHeldForOneFrameThenReleased) {
  input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  // Taken in the same frame, this release would cancel the press and a quick tap would never read
  // as held, so it is put off to the next frame.
  input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
  Frame();
  EXPECT_EQ(KeyFlags(Key::Space), (Flags{true, true, false}));
  Frame();
  EXPECT_EQ(KeyFlags(Key::Space), (Flags{false, false, true}));
  Frame();
  EXPECT_EQ(KeyFlags(Key::Space), (Flags{false, false, false}));
}

TEST_F(InputTest, DoubleTapBetweenFramesKeepsItsOrder) {
  // Four edges arrive at once. A release can't share a frame with its own press, but a press can
  // share one with the release before it, so they spread over three frames: down, then up and
  // down, then up.
  for (bool down : {true, false, true, false}) input.InjectKey(Key::Z, down);
  std::vector<Flags> seen;
  for (int i = 0; i < 4; ++i) {
    Frame();
    seen.push_back(KeyFlags(Key::Z));
  }
  // The second press lands on the frame of the first release and is released a frame later.
  const std::vector<Flags> expected = {
      {true, true, false}, {true, true, true}, {false, false, true}, {false, false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, MouseDeltaSumsTheFramesMotionAndResets) {
  // The deltas add up, 10 + 3 and 5 - 4, while the position is simply the last one given.
  input.HandleEvent(MotionEvent(110, 205, 10, 5));
  input.HandleEvent(MotionEvent(113, 201, 3, -4));
  Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(113, 201));
  EXPECT_EQ(input.mouseDelta(), Vec2(13, 1));
  Frame();
  EXPECT_EQ(input.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(input.mousePosition(), Vec2(113, 201));

  // An injected move gives a position only; the delta is worked out from the last one, 120 - 113
  // and 190 - 201.
  input.InjectMouseMove({120, 190});
  Frame();
  EXPECT_EQ(input.mouseDelta(), Vec2(7, -11));
}

TEST_F(InputTest, MouseButtonsAndWheel) {
  input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, true, 40, 50));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  // A flipped wheel reports its amounts with the opposite sign, so 2 has to read as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.HandleEvent(wheel);
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
  EXPECT_TRUE(input.GetMouseButton(MouseButton::Right));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
  // No motion was sent: the position comes from the button event itself.
  EXPECT_EQ(input.mousePosition(), Vec2(40, 50));
  EXPECT_EQ(input.mouseWheel(), Vec2(0, -2));
  input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, false, 40, 50));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Right));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
  EXPECT_EQ(input.mouseWheel(), Vec2(0, 0));
}

TEST_F(InputTest, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
  // The touch already comes in as finger events. Counting SDL's imitation mouse as well would make
  // one tap act twice.
  input.HandleEvent(MotionEvent(300, 300, 50, 50, SDL_TOUCH_MOUSEID));
  input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 300, 300, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_EQ(input.mouseDelta(), Vec2(0, 0));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  // On this size the fractions 0.5, 0.5 become 500, 250, and 0.52, 0.54 become 520, 270.
  input.SetScreenSize({1000, 500});
  const SDL_FingerID finger = 987654321;
  struct Step {
    std::vector<SDL_Event> events;
    TouchPhase phase;
    Vec2 position, delta;
  };
  // Two motions within one frame merge into a single Moved with the summed delta. The finger's
  // last frame still lists the touch, as Ended, and it is gone one frame later.
  const std::vector<Step> steps = {
      {{FingerEvent(SDL_FINGERDOWN, finger, 0.5f, 0.5f)}, TouchPhase::Began, {500, 250}, {0, 0}},
      {{}, TouchPhase::Stationary, {500, 250}, {0, 0}},
      {{FingerEvent(SDL_FINGERMOTION, finger, 0.51f, 0.5f),
        FingerEvent(SDL_FINGERMOTION, finger, 0.52f, 0.54f)},
       TouchPhase::Moved,
       {520, 270},
       {20, 20}},
      {{FingerEvent(SDL_FINGERUP, finger, 0.52f, 0.54f)}, TouchPhase::Ended, {520, 270}, {0, 0}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    for (const SDL_Event& e : steps[i].events) input.HandleEvent(e);
    Frame();
    ASSERT_EQ(input.touchCount(), 1) << "frame " << i;
    const Touch& t = input.touches()[0];
    // SDL's finger id is large and arbitrary; the touch gets a small id of its own.
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.phase, steps[i].phase) << "frame " << i;
    EXPECT_NEAR(t.position.x, steps[i].position.x, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.position.y, steps[i].position.y, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.delta.x, steps[i].delta.x, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.delta.y, steps[i].delta.y, 1e-3) << "frame " << i;
    // Stays at the place of the first contact, however far the finger has moved.
    EXPECT_EQ(t.startPosition, Vec2(500, 250));
  }
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TouchIdsAreSmallAndTheLowestFreeOneIsReused) {
  input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 5000, 0.1f, 0.1f));
  input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 6000, 0.9f, 0.9f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_NE(input.FindTouch(0), nullptr);
  EXPECT_NE(input.FindTouch(1), nullptr);
  input.HandleEvent(FingerEvent(SDL_FINGERUP, 5000, 0.1f, 0.1f));
  Frame();
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
  // The ended touch has given up id 0 by the time this finger is taken in, so 7000 gets 0 and not
  // 2, while 6000 keeps its 1 throughout.
  input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 7000, 0.3f, 0.3f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, QuickTouchBeginsAndEndsOnConsecutiveFrames) {
  // Injected touches keep the id the caller chose.
  input.InjectTouch(3, TouchPhase::Began, {10, 10});
  input.InjectTouch(3, TouchPhase::Moved, {14, 10});
  input.InjectTouch(3, TouchPhase::Ended, {14, 10});
  Frame();
  ASSERT_NE(input.FindTouch(3), nullptr);
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Began);
  // The move is folded into the first frame: the position is already the later one, but the phase
  // stays Began so that the start of the touch isn't lost. The end waits for the next frame.
  EXPECT_EQ(input.FindTouch(3)->position, Vec2(14, 10));
  Frame();
  ASSERT_NE(input.FindTouch(3), nullptr);
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.FindTouch(3), nullptr);
}

TEST_F(InputTest, PointerListenersHearLeftMouseAndTouchesInOrder) {
  using Heard = std::tuple<PointerPhase, int, Vec2>;
  std::vector<Heard> heard;
  // The listener writes into a local of this test, so it must be removed before the test body
  // ends. The token is what removes it.
  const int token =
      input.OnPointer([&](PointerPhase p, int id, Vec2 pos) { heard.emplace_back(p, id, pos); });
  // Listeners get pixels: 0.5, 0.25 on this size is heard as 50, 25.
  input.SetScreenSize({100, 100});
  input.HandleEvent(MotionEvent(5, 5, 5, 5));  // not held: no pointer move
  input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 5, 5));
  input.HandleEvent(MotionEvent(8, 9, 3, 4));
  input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, true, 8, 9));  // not the UI's
  input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
  Frame();
  input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, false, 8, 9));
  input.HandleEvent(FingerEvent(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  input.HandleEvent(FingerEvent(SDL_FINGERUP, 42, 0.5f, 0.5f));
  Frame();
  const std::vector<Heard> expected = {
      {PointerPhase::Down, kMousePointerId, {5, 5}},
      {PointerPhase::Move, kMousePointerId, {8, 9}},
      {PointerPhase::Down, 0, {50, 25}},
      {PointerPhase::Up, kMousePointerId, {8, 9}},
      {PointerPhase::Move, 0, {50, 50}},
      {PointerPhase::Up, 0, {50, 50}},
  };
  EXPECT_EQ(heard, expected);

  input.RemovePointerListener(token);
  // A left press is something the listener would have heard, so an unchanged count shows that it
  // is gone.
  input.InjectMouseButton(MouseButton::Left, true);
  Frame();
  EXPECT_EQ(heard.size(), expected.size());
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
  input.InjectKey(Key::W, true);
  input.InjectMouseButton(MouseButton::Left, true);
  input.InjectTouch(0, TouchPhase::Began, {1, 1});
  const int pad = input.ConnectSyntheticGamepad();
  input.InjectGamepadButton(pad, GamepadButton::A, true);
  Frame();
  // No release events follow. Once the window has lost focus they may never reach it, and whatever
  // was held would stay held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleEvent(focus);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
  // The touch ends through its normal phase, so code that follows touches gets to see it finish.
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetGamepad(0)->GetButtonUp(GamepadButton::A));
  EXPECT_FALSE(input.GetGamepad(0)->GetButton(GamepadButton::A));
}

// --- gamepads ------------------------------------------------------------------------------

TEST_F(InputTest, SyntheticGamepadConnectsAndDisconnectsWhileRunning) {
  const int id = input.ConnectSyntheticGamepad("Test pad");
  // The id is handed out at once, but the pad only counts as connected from the next frame.
  EXPECT_EQ(input.gamepadCount(), 0);
  Frame();
  ASSERT_EQ(input.gamepadCount(), 1);
  const Gamepad* pad = input.FindGamepad(id);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->name(), "Test pad");
  EXPECT_TRUE(pad->synthetic());
  const int second = input.ConnectSyntheticGamepad();
  EXPECT_NE(second, id);
  Frame();
  EXPECT_EQ(input.gamepadCount(), 2);

  input.HandleEvent(PadDeviceEvent(SDL_CONTROLLERDEVICEREMOVED, id));
  Frame();
  ASSERT_EQ(input.gamepadCount(), 1);
  EXPECT_EQ(input.FindGamepad(id), nullptr);
  // The index is a place among the connected pads and moves up when one leaves; the id stays with
  // its pad.
  EXPECT_EQ(input.GetGamepad(0)->id(), second);
  // Events for a pad that is gone are dropped.
  input.HandleEvent(PadButtonEvent(id, SDL_CONTROLLER_BUTTON_A, true));
  Frame();
  EXPECT_EQ(input.gamepadCount(), 1);
  EXPECT_FALSE(input.GetGamepad(0)->GetButton(GamepadButton::A));
}

TEST_F(InputTest, GamepadAxesAreNormalisedWithADeadZone) {
  input.gamepadDeadZone = 0.2f;
  const int id = input.ConnectSyntheticGamepad();
  Frame();
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    GamepadAxis read;
    float expected;
  };
  // Past the dead zone the rest is stretched to the full range: 19660 is 0.6, and (0.6 - 0.2) /
  // 0.8 gives 0.5. That way the value grows from 0 at the edge instead of jumping to 0.2. Triggers
  // have the same dead zone.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 0, GamepadAxis::LeftX, 0},
      {SDL_CONTROLLER_AXIS_LEFTX, 3276, GamepadAxis::LeftX, 0},      // 0.1: inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTX, 19660, GamepadAxis::LeftX, 0.5f},  // 0.6 rescaled
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, GamepadAxis::LeftX, -1},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, 1},  // pushed up reads +
      {SDL_CONTROLLER_AXIS_RIGHTX, -19660, GamepadAxis::RightX, -0.5f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3276, GamepadAxis::RightTrigger, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1},
  };
  for (const Case& c : cases) {
    input.HandleEvent(PadAxisEvent(id, c.axis, c.value));
    Frame();
    EXPECT_NEAR(input.GetGamepad(0)->Axis(c.read), c.expected, 1e-3)
        << "axis " << int(c.axis) << " value " << c.value;
    // Lets go of the axis before the next case. A left X still at -1 would form a diagonal with
    // the left Y that follows, and the Y would read about 0.71 instead of 1.
    input.HandleEvent(PadAxisEvent(id, c.axis, 0));
  }
}

TEST_F(InputTest, StickDeadZoneIsRadial) {
  input.gamepadDeadZone = 0.2f;
  const int id = input.ConnectSyntheticGamepad();
  // Each component is under the dead zone, the pair is not.
  input.InjectGamepadAxis(id, GamepadAxis::LeftX, 0.15f);
  input.InjectGamepadAxis(id, GamepadAxis::LeftY, 0.15f);
  // The corner of the square reads as the rim of the circle.
  input.InjectGamepadAxis(id, GamepadAxis::RightX, 1);
  input.InjectGamepadAxis(id, GamepadAxis::RightY, 1);
  Frame();
  const Gamepad& pad = *input.GetGamepad(0);
  EXPECT_GT(pad.Axis(GamepadAxis::LeftX), 0);
  // The pair's length is 0.15 times the root of 2, about 0.212, which after rescaling leaves about
  // 0.015.
  EXPECT_NEAR(glm::length(pad.LeftStick()), (0.15f * std::sqrt(2.0f) - 0.2f) / 0.8f, 1e-4);
  EXPECT_NEAR(glm::length(pad.RightStick()), 1, 1e-4);
  // The raw value skips both the dead zone and the limit to the circle, under which X alone would
  // read about 0.71.
  EXPECT_NEAR(pad.RawAxis(GamepadAxis::RightX), 1, 1e-6);
}

TEST_F(InputTest, GamepadButtonsGoDownAndUp) {
  const int id = input.ConnectSyntheticGamepad();
  Frame();
  input.HandleEvent(PadButtonEvent(id, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
  Frame();
  // Kept across the frames below, with its flags changing underneath; no pad connects or leaves in
  // the meantime.
  const Gamepad& pad = *input.GetGamepad(0);
  EXPECT_TRUE(pad.GetButtonDown(GamepadButton::LeftShoulder));
  EXPECT_TRUE(pad.GetButton(GamepadButton::LeftShoulder));
  Frame();
  EXPECT_FALSE(pad.GetButtonDown(GamepadButton::LeftShoulder));
  EXPECT_TRUE(pad.GetButton(GamepadButton::LeftShoulder));
  input.HandleEvent(PadButtonEvent(id, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
  Frame();
  EXPECT_TRUE(pad.GetButtonUp(GamepadButton::LeftShoulder));
  EXPECT_FALSE(pad.GetButton(GamepadButton::LeftShoulder));
}

TEST_F(InputTest, ControllerThatCannotBeOpenedIsLoggedAndSkipped) {
  LogCapture log;
  // Relies on there being no controller at index 0 that SDL can open where the test runs.
  input.HandleEvent(PadDeviceEvent(SDL_CONTROLLERDEVICEADDED, 0));
  Frame();
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "game controller 0 could not be opened"));
}

TEST_F(InputTest, TheLastDeviceIsTheOneLastPressedWith) {
  const int pad = input.ConnectSyntheticGamepad();
  Frame();
  // With nothing pressed yet the answer is the keyboard, not an unknown device.
  EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard) << "before any press";
  struct Step {
    const char* what;
    std::function<void()> act;
    InputDevice device;
  };
  // The steps build on each other: a step that is no press expects the device of the step before.
  // The pad's A button stays held from the first step and the stick stays pushed for a while, so
  // only a new press may change the device, not one that is still held.
  const Step steps[] = {
      {"a pad button", [&] { input.InjectGamepadButton(pad, GamepadButton::A, true); },
       InputDevice::Gamepad},
      {"a key", [&] { input.InjectKey(Key::W, true); }, InputDevice::Keyboard},
      {"a stick pushed", [&] { input.InjectGamepadAxis(pad, GamepadAxis::LeftX, 0.9f); },
       InputDevice::Gamepad},
      {"a mouse moved is no press", [&] { input.InjectMouseMove({40, 40}); },
       InputDevice::Gamepad},
      {"a finger", [&] { input.InjectTouch(0, TouchPhase::Began, {5, 5}); },
       InputDevice::Touch},
      {"a stick drifting near rest is no press",
       [&] { input.InjectGamepadAxis(pad, GamepadAxis::LeftX, 0.2f); }, InputDevice::Touch},
      {"a key let go is no press", [&] { input.InjectKey(Key::W, false); }, InputDevice::Touch},
      {"a mouse button", [&] { input.InjectMouseButton(MouseButton::Left, true); },
       InputDevice::Keyboard},
  };
  for (const Step& step : steps) {
    step.act();
    Frame();
    EXPECT_EQ(input.lastDevice(), step.device) << step.what;
  }
}

TEST_F(InputTest, RumbleReachesConnectedPadsForItsDuration) {
  // With no pad connected there is nothing to shake, and the call says so by returning false.
  EXPECT_FALSE(input.Rumble(1, 0.5f));
  input.ConnectSyntheticGamepad();
  Frame();
  // Two arguments are a strength and a duration in seconds; the strength goes to both motors.
  EXPECT_TRUE(input.Rumble(0.75f, 0.5f));
  const Gamepad& pad = *input.GetGamepad(0);
  EXPECT_FLOAT_EQ(pad.rumbleLowFrequency(), 0.75f);
  EXPECT_FLOAT_EQ(pad.rumbleHighFrequency(), 0.75f);
  // 0.4 s lies within the 0.5 s asked for, and the 0.2 s that follow take it past the end.
  world.RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(pad.rumbleLowFrequency(), 0.75f);
  world.RunSeconds(0.2f);
  EXPECT_EQ(pad.rumbleLowFrequency(), 0);
  EXPECT_TRUE(input.Rumble(0.2f, 3.0f, 1));  // clamped to the motor's range
  EXPECT_FLOAT_EQ(pad.rumbleHighFrequency(), 1);
}

}  // namespace
}  // namespace hs
