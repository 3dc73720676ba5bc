/*
 * Feeds keyboard, mouse, touch and gamepad input into a test world and checks what the static
 * TouchControls interface reports for named axes, buttons and keys. Most tests follow one path:
 * inject a device change or call an on-screen setter, run a frame so that it is taken in, then
 * read the result. Button and key edges last for a single frame and drag axes hold one frame's
 * movement, so the exact number of frames between steps matters. Frames here are a sixtieth of a
 * second, which the smoothing checks count on.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// The event starts zeroed and carries the scancode but no key symbol, so a test using it depends
// on keys being recognised by physical position.
SDL_Event KeyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}

class TouchControlsTest : public test::WorldTest {
 protected:
  TouchControlsTest() {
    TouchControls::Tuning();  // the controls exist before the first frame, as in the game
    // The pad is connected and one frame run here, so each test starts with the gamepad present
    // and no input held.
    pad = input.ConnectSyntheticGamepad();
    Frame();
  }
  void Frame() { world.RunFrames(1); }
  Input& input = world.GetSystem<Input>();
  int pad = 0;
};

// What a device does, and what one named control then reads in the following frame.
struct AxisCase {
  const char* label;
  // Receives the input system and the index of the synthetic pad; keyboard cases ignore the index.
  std::function<void(Input&, int pad)> act;
  const char* axis;
  float expected;
};

TEST_F(TouchControlsTest, NamedAxesFromKeyboardAndGamepad) {
  // The first case goes through a real SDL event and the others inject their state directly.
  // Besides full deflection, the list covers opposite keys cancelling to 0 and controls that must
  // leave an unrelated axis alone.
  const std::vector<AxisCase> cases = {
      {"D", [](Input& i, int) { i.HandleEvent(KeyEvent(SDL_SCANCODE_D, true)); }, "Horizontal", 1},
      {"Right arrow", [](Input& i, int) { i.InjectKey(Key::Right, true); }, "Horizontal", 1},
      {"A", [](Input& i, int) { i.InjectKey(Key::A, true); }, "Horizontal", -1},
      {"Left arrow", [](Input& i, int) { i.InjectKey(Key::Left, true); }, "Horizontal", -1},
      {"A and D", [](Input& i, int) { i.InjectKey(Key::A, true), i.InjectKey(Key::D, true); },
       "Horizontal", 0},
      {"W", [](Input& i, int) { i.InjectKey(Key::W, true); }, "Vertical", 1},
      {"Up arrow", [](Input& i, int) { i.InjectKey(Key::Up, true); }, "Vertical", 1},
      {"S", [](Input& i, int) { i.InjectKey(Key::S, true); }, "Vertical", -1},
      {"Down arrow", [](Input& i, int) { i.InjectKey(Key::Down, true); }, "Vertical", -1},
      {"W leaves Horizontal", [](Input& i, int) { i.InjectKey(Key::W, true); }, "Horizontal", 0},
      {"left stick x", [](Input& i, int p) { i.InjectGamepadAxis(p, GamepadAxis::LeftX, -1); },
       "Horizontal", -1},
      {"left stick up", [](Input& i, int p) { i.InjectGamepadAxis(p, GamepadAxis::LeftY, 1); },
       "Vertical", 1},
      {"right stick leaves Vertical",
       [](Input& i, int p) { i.InjectGamepadAxis(p, GamepadAxis::RightY, 1); }, "Vertical", 0},
  };
  // All cases share one world, so each must end with its axis back at rest or it would spoil the
  // next.
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.label);
    c.act(input, pad);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw(c.axis), c.expected);
    // Keys are smoothed, so the first frame is on the way; a stick is there at once.
    const float smoothed = TouchControls::GetAxis(c.axis);
    // Together these two checks say that the smoothed value does not overshoot and does not start
    // in the wrong direction. Where 0 is expected, the first one demands exactly 0.
    EXPECT_LE(std::abs(smoothed), std::abs(c.expected));
    EXPECT_GE(smoothed * c.expected, 0);
    // Half a second is more than a key needs to travel from 0 to 1 at 3 per second.
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis(c.axis), c.expected);
    // Let go of everything the case held before the next.
    input.ReleaseAll();
    // The stick axes are put back to 0 by hand, and the second that follows gives smoothed keys
    // time to fall to rest.
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightY})
      input.InjectGamepadAxis(pad, a, 0);
    world.RunSeconds(1);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis(c.axis), 0);
  }
}

TEST_F(TouchControlsTest, KeyboardAxisSmoothsUpToOneAndBackToZero) {
  // The rates are set explicitly because the frame counts below are worked out from them: 3 per
  // second is 0.05 a frame.
  TouchControls::Tuning().sensitivity = 3;
  TouchControls::Tuning().gravity = 3;
  input.InjectKey(Key::D, true);
  std::vector<float> rising;
  for (int i = 0; i < 25; ++i) {
    Frame();
    rising.push_back(TouchControls::GetAxis("Horizontal"));
  }
  EXPECT_NEAR(rising[0], 3.0f / 60, 1e-5);
  for (size_t i = 1; i < rising.size(); ++i) EXPECT_GE(rising[i], rising[i - 1]);
  // Index 18 is the 19th frame, at 19 * 0.05 = 0.95. Index 20 would be 1.05 and is held at 1.
  // Index 19 falls on the limit itself, where rounding could leave it just short, so it is not
  // checked.
  EXPECT_LT(rising[18], 1);
  EXPECT_FLOAT_EQ(rising[20], 1);  // a third of a second at 3 per second
  EXPECT_FLOAT_EQ(rising.back(), 1);

  input.InjectKey(Key::D, false);
  Frame();
  // One frame of gravity takes the value from 1 to about 0.95, while the raw axis drops to 0 at
  // once.
  const float falling = TouchControls::GetAxis("Horizontal");
  EXPECT_LT(falling, 1);
  EXPECT_GT(falling, 0);
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Horizontal"), 0);
  // At 3 per second, 0.34 seconds covers 1.02, enough for the 0.95 or so that is left.
  world.RunSeconds(0.34f);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0);
}

TEST_F(TouchControlsTest, OppositeKeySnapsThroughZero) {
  input.InjectKey(Key::D, true);
  world.RunSeconds(0.5f);
  ASSERT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 1);
  // Release and press fall in the same frame. The value jumps from 1 to 0 and then takes its first
  // step, -0.05; without the jump it would still be near 0.95.
  input.InjectKey(Key::D, false);
  input.InjectKey(Key::A, true);
  Frame();
  EXPECT_NEAR(TouchControls::GetAxis("Horizontal"), -3.0f / 60, 1e-5);
}

TEST_F(TouchControlsTest, OnScreenStickOverridesWhenStronger) {
  // A value set from the screen is not smoothed: it reads as 0.4 after a single frame.
  TouchControls::SetAxis("Horizontal", 0.4f);
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0.4f);
  input.InjectGamepadAxis(pad, GamepadAxis::LeftX, -1);
  Frame();
  // The source with the larger magnitude wins and the two are not added, which would have given
  // -0.6.
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), -1);
  input.InjectGamepadAxis(pad, GamepadAxis::LeftX, 0);
  Frame();
  // The on-screen value was held all along and shows again once the stick is centred. It lasts
  // until it is cleared.
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0.4f);
  // Values set from outside are limited to 1, and both this change and the clearing below are
  // visible without running a frame.
  TouchControls::SetAxis("Horizontal", 7);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 1);
  TouchControls::ClearAxis("Horizontal");
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0);
}

// --- drag axes -----------------------------------------------------------------------------

TEST_F(TouchControlsTest, MouseDragWithEitherButtonMovesTheLookAxes) {
  const float scale = TouchControls::Tuning().mouseDragScale;
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    SCOPED_TRACE(int(button));
    // On the second pass the mouse comes back from (130, 80), so the press frame contains a real
    // movement that must not turn the view.
    input.InjectMouseMove({100, 100});
    input.InjectMouseButton(button, true);
    Frame();  // the press frame's movement came before the press
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
    input.InjectMouseMove({130, 80});
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 30 * scale);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse Y"), 20 * scale);  // up the screen
    // The mouse is still held but has not moved. The axis is movement per frame and not a
    // position, so it returns to 0.
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
    input.InjectMouseButton(button, false);
    Frame();
  }
  // Without a button held, moving the mouse does not look around.
  input.InjectMouseMove({300, 300});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
}

TEST_F(TouchControlsTest, TouchDragMovesTheLookAxes) {
  const float scale = TouchControls::Tuning().touchDragScale;
  input.InjectTouch(0, TouchPhase::Began, {600, 400});
  Frame();
  // Ten pixels left and ten down the screen, and both axes come out as -10 times the scale because
  // Mouse Y is positive upwards. The second is read through GetAxisRaw, as a drag has no smoothing
  // to tell the two readings apart.
  input.InjectTouch(0, TouchPhase::Moved, {590, 410});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), -10 * scale);
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Mouse Y"), -10 * scale);
}

TEST_F(TouchControlsTest, RightStickLooksAtItsSpeed) {
  input.InjectGamepadAxis(pad, GamepadAxis::RightX, 1);
  Frame();
  // A stick gives a speed and not a distance, so its look value is multiplied by the frame's time,
  // unlike the pixel drags above.
  EXPECT_NEAR(TouchControls::GetAxis("Mouse X"),
              TouchControls::Tuning().stickLookSpeed * world.frameTime, 1e-4);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse Y"), 0);
}

TEST_F(TouchControlsTest, ClaimedPointerDoesNotLookAround) {
  // The joystick claims the touch it is pressed with, as the UI would while events apply.
  input.OnPointer([](PointerPhase phase, int id, Vec2) {
    if (phase == PointerPhase::Down && id == 0) TouchControls::ClaimPointer(id);
  });
  input.InjectTouch(0, TouchPhase::Began, {100, 600});
  input.InjectTouch(1, TouchPhase::Began, {900, 300});
  Frame();
  EXPECT_TRUE(TouchControls::IsPointerClaimed(0));
  EXPECT_FALSE(TouchControls::IsPointerClaimed(1));
  input.InjectTouch(0, TouchPhase::Moved, {150, 600});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
  // Both touches move in the same frame, by 20 and by 50 pixels. The result must be 20 times the
  // scale, which shows that the claimed touch adds nothing.
  input.InjectTouch(1, TouchPhase::Moved, {920, 300});
  input.InjectTouch(0, TouchPhase::Moved, {200, 600});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 20 * TouchControls::Tuning().touchDragScale);

  // The claim ends with its touch; the next touch with that id is free.
  input.InjectTouch(0, TouchPhase::Ended, {200, 600});
  Frame();
  EXPECT_FALSE(TouchControls::IsPointerClaimed(0));
}

TEST_F(TouchControlsTest, ClaimTestKeepsMouseDragOverTheUiFromLooking) {
  // Everything left of x = 200 is a panel.
  TouchControls::SetClaimTest([](int, Vec2 p) { return p.x < 200; });
  input.InjectMouseMove({100, 100});
  input.InjectMouseButton(MouseButton::Left, true);
  Frame();
  EXPECT_TRUE(TouchControls::IsPointerClaimed(kMousePointerId));
  // The pointer leaves the panel with the button still held. Ownership is settled by where the
  // press began, so the drag stays claimed and the view does not turn.
  input.InjectMouseMove({400, 100});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
  input.InjectMouseButton(MouseButton::Left, false);
  Frame();
  EXPECT_FALSE(TouchControls::IsPointerClaimed(kMousePointerId));

  input.InjectMouseButton(MouseButton::Left, true);  // now at x = 400: the free area
  Frame();
  EXPECT_FALSE(TouchControls::IsPointerClaimed(kMousePointerId));
  input.InjectMouseMove({410, 100});
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 10 * TouchControls::Tuning().mouseDragScale);
}

// --- buttons and keys ----------------------------------------------------------------------

struct ButtonCase {
  const char* label;
  // The flag is true to press and false to release, so one function serves both halves of a case.
  std::function<void(Input&, int pad, bool down)> act;
  std::vector<std::string> pressed;  // every named button the control presses
};

TEST_F(TouchControlsTest, NamedButtonsFromKeyboardAndGamepad) {
  // These helpers build a case's action from one key, button or trigger. The inner lambdas capture
  // it by value because they outlive the helper's call.
  const auto key = [](Key k) { return [k](Input& i, int, bool d) { i.InjectKey(k, d); }; };
  const auto padButton = [](GamepadButton b) {
    return [b](Input& i, int p, bool d) { i.InjectGamepadButton(p, b, d); };
  };
  const auto trigger = [](GamepadAxis a) {
    return [a](Input& i, int p, bool d) { i.InjectGamepadAxis(p, a, d ? 0.9f : 0); };
  };
  // One control may press several names: pad A counts as Jump, Attack and Fire1 at once. W has an
  // empty list and checks that an ordinary key presses none of them.
  const std::vector<ButtonCase> cases = {
      {"Left Shift", key(Key::LeftShift), {"Sprint"}},
      {"Right Shift", key(Key::RightShift), {"Sprint"}},
      {"left shoulder", padButton(GamepadButton::LeftShoulder), {"Sprint"}},
      {"right shoulder", padButton(GamepadButton::RightShoulder), {"Sprint"}},
      {"left trigger", trigger(GamepadAxis::LeftTrigger), {"Sprint"}},
      {"right trigger", trigger(GamepadAxis::RightTrigger), {"Sprint"}},
      {"Space", key(Key::Space), {"Jump"}},
      {"pad A", padButton(GamepadButton::A), {"Jump", "Attack", "Fire1"}},
      {"pad X", padButton(GamepadButton::X), {"Attack", "Fire1"}},
      {"Left Ctrl", key(Key::LeftCtrl), {"Attack", "Fire1"}},
      {"Right Ctrl", key(Key::RightCtrl), {"Attack", "Fire1"}},
      {"Escape", key(Key::Escape), {"Cancel"}},
      {"pad B", padButton(GamepadButton::B), {"Cancel"}},
      {"W", key(Key::W), {}},
  };
  const std::string names[] = {"Sprint", "Jump", "Attack", "Fire1", "Cancel"};
  const auto pressed = [](const ButtonCase& c, const std::string& name) {
    return std::find(c.pressed.begin(), c.pressed.end(), name) != c.pressed.end();
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.label);
    c.act(input, pad, true);
    Frame();
    // Every name is checked, not just the expected ones, so a control that also pressed a wrong
    // button would fail here.
    for (const std::string& name : names) {
      EXPECT_EQ(TouchControls::GetButtonDown(name), pressed(c, name)) << name;
      EXPECT_EQ(TouchControls::GetButton(name), pressed(c, name)) << name;
    }
    // In the second frame of the hold the down edge must be gone while the button still reads as
    // held.
    Frame();
    for (const std::string& name : c.pressed) {
      EXPECT_FALSE(TouchControls::GetButtonDown(name)) << name;
      EXPECT_TRUE(TouchControls::GetButton(name)) << name;
    }
    c.act(input, pad, false);
    Frame();
    for (const std::string& name : names) {
      EXPECT_EQ(TouchControls::GetButtonUp(name), pressed(c, name)) << name;
      EXPECT_FALSE(TouchControls::GetButton(name)) << name;
    }
  }
}

TEST_F(TouchControlsTest, OnScreenButtonPressedAndReleasedBetweenFramesStillCounts) {
  TouchControls::SetButton("Sprint", true);
  TouchControls::SetButton("Sprint", false);
  // The press is kept for one whole frame even though the release has already arrived, and the
  // release is reported in the frame after. Reading the latest state alone would miss such a quick
  // tap.
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonDown("Sprint"));
  EXPECT_TRUE(TouchControls::GetButton("Sprint"));
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonUp("Sprint"));
  EXPECT_FALSE(TouchControls::GetButton("Sprint"));
}

TEST_F(TouchControlsTest, OnScreenOnlyButtonExistsOnceSet) {
  // The capture has to exist before the first read, since the warning is expected from that call.
  LogCapture log;
  EXPECT_FALSE(TouchControls::GetButton("Rider2"));
  EXPECT_FALSE(TouchControls::GetButton("Rider2"));
  // Two reads of the same unknown name give one warning, so polling it each frame does not flood
  // the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Rider2"));
  TouchControls::SetButton("Rider2", true);
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonDown("Rider2"));
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Nonsense"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nonsense"));
}

TEST_F(TouchControlsTest, EmulatedKeysJoinTheKeyboard) {
  struct Case {
    const char* label;
    std::function<void(bool)> act;
    Key key;
  };
  // Keyboard, on-screen and pad sources are all read through the same key queries, and each must
  // give the full sequence of down, held and up.
  const std::vector<Case> cases = {
      {"keyboard P", [&](bool d) { input.InjectKey(Key::P, d); }, Key::P},
      {"on-screen jump", [](bool d) { TouchControls::SetKey(Key::Space, d); }, Key::Space},
      {"on-screen strafe", [](bool d) { TouchControls::SetKey(Key::Tab, d); }, Key::Tab},
      {"pad A as jump", [&](bool d) { input.InjectGamepadButton(pad, GamepadButton::A, d); },
       Key::Space},
      {"pad Y as strafe", [&](bool d) { input.InjectGamepadButton(pad, GamepadButton::Y, d); },
       Key::Tab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.act(true);
    Frame();
    EXPECT_TRUE(TouchControls::GetKeyDown(c.key));
    EXPECT_TRUE(TouchControls::GetKey(c.key));
    // No case presses N, so this catches a source that would report keys in general as held.
    EXPECT_FALSE(TouchControls::GetKey(Key::N));
    Frame();
    EXPECT_FALSE(TouchControls::GetKeyDown(c.key));
    EXPECT_TRUE(TouchControls::GetKey(c.key));
    c.act(false);
    Frame();
    EXPECT_TRUE(TouchControls::GetKeyUp(c.key));
    EXPECT_FALSE(TouchControls::GetKey(c.key));
  }
  // The on-screen jump key also presses the "Jump" button.
  TouchControls::SetKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
}

TEST_F(TouchControlsTest, SceneLoadDropsOnScreenControls) {
  TouchControls::SetButton("Sprint", true);
  TouchControls::SetKey(Key::Space, true);
  TouchControls::SetAxis("Vertical", 1);
  Frame();
  // Confirms that the button was really held before the load; otherwise the checks that it is gone
  // would prove nothing.
  ASSERT_TRUE(TouchControls::GetButton("Sprint"));
  // The next scene is empty, so nothing in it can set the controls again.
  SceneManager::Register("touch controls next", [](Scene&) {});
  world.LoadSceneNow("touch controls next");
  Frame();
  EXPECT_FALSE(TouchControls::GetButton("Sprint"));
  // The dropped button is reported as released in the first frame after the load, so code waiting
  // for the up edge still sees one.
  EXPECT_TRUE(TouchControls::GetButtonUp("Sprint"));
  EXPECT_FALSE(TouchControls::GetKey(Key::Space));
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace hs
