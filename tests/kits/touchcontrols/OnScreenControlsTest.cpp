// The on-screen stick, look area and hold buttons, pressed through the UI's real pointer
// routing and read back through the touch controls, as the character's input reader reads
// them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "kits/touchcontrols/OnScreenControls.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Builds a canvas with a stick, a look area and two buttons, presses them and compares what
// TouchControls reports with the expected axes, buttons and keys. Touch injects into Input, whose
// pointer handler passes the event on to UiSystem; some tests call UiSystem directly instead.
// Either way a frame is run before the result is read. The tests share the static TouchControls
// state, which the fixture clears at both ends. Pointer positions count y down from the top of the
// screen, while layout offsets and axes count it upwards.
constexpr float kDiag = 0.70710678f;
constexpr int kFinger = 3;

// On a 1920x1080 screen: a 300-unit stick with its lower-left corner at (100, 100), a look
// area over the right half, and a Jump and a Sprint button on it.
class OnScreenControlsTest : public test::WorldTest {
 protected:
  OnScreenControlsTest() {
    TouchControls::ClearVirtualControls();
    UiSystem::Get().SetScreenSize(1920, 1080);
    // Touches come in through the input layer and are routed to the UI, as in the game.
    Input::Get().SetScreenSize({1920, 1080});
    // This handler is the link from Input to the UI; without it injected touches would reach no
    // control.
    Input::Get().OnPointer([](PointerPhase phase, int id, Vec2 p) {
      UiSystem& ui = UiSystem::Get();
      if (phase == PointerPhase::Down) ui.PointerDown(id, p);
      if (phase == PointerPhase::Move) ui.PointerMove(id, p);
      if (phase == PointerPhase::Up) ui.PointerUp(id, p);
    });
    Canvas& canvas = CreateCanvas("touch");
    RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
    // The look area goes in before the buttons that overlap it. The button tests press points
    // lying inside both and expect the button to answer.
    look = &Box(root, "look", {1, 0}, {960, 1080}, {-480, 540}).AddComponent<TouchLookArea>();
    RectTransform& stickRect = CreateUiObject("stick", root);
    stickRect.anchorMin = stickRect.anchorMax = {0, 0};
    stickRect.sizeDelta = {300, 300};
    stickRect.pivot = {0.5f, 0.5f};
    // The pivot is the centre, so a 300-unit square placed at 250 spans 100 to 400 on both axes,
    // the square OnStick assumes.
    stickRect.anchoredPosition = {250, 250};
    stickRect.gameObject().AddComponent<UiImage>();
    knob = &CreateUiObject("knob", stickRect);
    // The knob lies over the middle of the stick, where the stick test begins its presses, so its
    // image must not take the pointer.
    knob->gameObject().AddComponent<UiImage>().raycastTarget = false;
    stick = &stickRect.gameObject().AddComponent<TouchStick>();
    jump = &Box(root, "jump", {1, 0}, {200, 200}, {-150, 150}).AddComponent<TouchButton>();
    jump->key = Key::Space;
    sprint = &Box(root, "sprint", {1, 0}, {200, 200}, {-400, 150}).AddComponent<TouchButton>();
    sprint->buttonName = "Sprint";
    world.RunFrames(1);
  }
  ~OnScreenControlsTest() override { TouchControls::ClearVirtualControls(); }

  // With the pivot in the middle, `at` is the offset of the centre from the anchor. The image
  // gives the pointer something to hit.
  static GameObject& Box(RectTransform& root, const char* name, Vec2 anchor, Vec2 size, Vec2 at) {
    RectTransform& r = CreateUiObject(name, root);
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = at;
    r.gameObject().AddComponent<UiImage>();
    return r.gameObject();
  }
  // The screen point at a fraction of the stick, from its lower-left corner.
  static Vec2 OnStick(Vec2 fraction) { return {100 + fraction.x * 300, 980 - fraction.y * 300}; }
  // The sprint button, anchored at the lower right with offset (-400, 150), gives (1520, 930).
  static Vec2 CentreOf(const Component& c) {
    const Rect r = c.gameObject().GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static void Touch(TouchPhase phase, Vec2 at, int id = kFinger) {
    Input::Get().InjectTouch(id, phase, at);
  }
  static Vec2 Axes() {
    return {TouchControls::GetAxis("Horizontal"), TouchControls::GetAxis("Vertical")};
  }

  TouchLookArea* look = nullptr;
  TouchStick* stick = nullptr;
  RectTransform* knob = nullptr;
  TouchButton* jump = nullptr;
  TouchButton* sprint = nullptr;
};

// `fraction` is where the finger is dragged to, in OnStick's terms, and `axes` is the expected
// Horizontal and Vertical reading.
struct StickCase {
  const char* name;
  Vec2 fraction;
  Vec2 axes;
};

TEST_F(OnScreenControlsTest, TheStickSetsTheMoveAxesFromItsCentreUpToLengthOne) {
  // An axis is the offset from the centre over half the size: halfway up is 75 / 150 = 0.5. The
  // lower-left corner would be (-1, -1), of length 1.41, and is scaled back to length one, hence
  // -0.707 on each axis.
  const StickCase cases[] = {
      {"centre", {0.5f, 0.5f}, {0, 0}},
      {"right edge", {1, 0.5f}, {1, 0}},
      {"top edge", {0.5f, 1}, {0, 1}},
      {"lower-left corner", {0, 0}, {-kDiag, -kDiag}},
      {"halfway up", {0.5f, 0.75f}, {0, 0.5f}},
      {"dragged far out to the left", {-3, 0.5f}, {-1, 0}},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The press starts at the centre and only then moves, so the stick already holds the finger
    // when a case leads outside it, as the drag to x = -800 does.
    Touch(TouchPhase::Began, OnStick({0.5f, 0.5f}));
    world.RunFrames(1);
    Touch(TouchPhase::Moved, OnStick(c.fraction));
    world.RunFrames(1);
    EXPECT_NEAR(Axes().x, c.axes.x, 1e-3f);
    EXPECT_NEAR(Axes().y, c.axes.y, 1e-3f);
    // The knob travels at most 100 units, a third of 300, and follows the limited axes rather than
    // the finger: the far drag leaves it at -100.
    EXPECT_NEAR(knob->anchoredPosition.x, c.axes.x * 100, 1e-2f) << "a third of the size";
    EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0) << "the stick's finger turns no camera";
    Touch(TouchPhase::Ended, OnStick(c.fraction));
    world.RunFrames(1);
    EXPECT_EQ(Axes(), Vec2(0, 0)) << "let go";
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
  }
}

TEST_F(OnScreenControlsTest, HidingAHeldStickOrButtonLetsGoOfIt) {
  // Two different pointers, so the stick and the button are held at the same time.
  UiSystem::Get().PointerDown(kMousePointerId, OnStick({1, 0.5f}));
  UiSystem::Get().PointerDown(kFinger, CentreOf(*sprint));
  world.RunFrames(1);
  ASSERT_EQ(Axes(), Vec2(1, 0));
  ASSERT_TRUE(TouchControls::GetButton("Sprint"));
  // No PointerUp is sent, so hiding the objects has to release the axes and the button by itself;
  // otherwise the character would keep running.
  stick->gameObject().SetActive(false);
  sprint->gameObject().SetActive(false);
  world.RunFrames(1);
  EXPECT_EQ(Axes(), Vec2(0, 0));
  EXPECT_FALSE(TouchControls::GetButton("Sprint"));
  EXPECT_FALSE(stick->held());
}

TEST_F(OnScreenControlsTest, ButtonsHoldTheirNamedButtonOrEmulatedKey) {
  UiSystem::Get().PointerDown(kFinger, CentreOf(*sprint));
  world.RunFrames(1);
  EXPECT_TRUE(TouchControls::GetButtonDown("Sprint"));
  world.RunFrames(5);
  EXPECT_TRUE(TouchControls::GetButton("Sprint")) << "held while the finger stays";
  EXPECT_FALSE(TouchControls::GetKey(Key::Space));
  UiSystem::Get().PointerUp(kFinger, CentreOf(*sprint));
  world.RunFrames(1);
  EXPECT_TRUE(TouchControls::GetButtonUp("Sprint"));

  // A tap quicker than a frame still reads as a press of the key.
  UiSystem::Get().PointerDown(kFinger, CentreOf(*jump));
  // Both events arrive before a frame runs, so the press has to be kept until the next frame,
  // reported there, and be gone on the one after.
  UiSystem::Get().PointerUp(kFinger, CentreOf(*jump));
  world.RunFrames(1);
  EXPECT_TRUE(TouchControls::GetKeyDown(Key::Space));
  world.RunFrames(1);
  EXPECT_FALSE(TouchControls::GetKey(Key::Space));
}

TEST_F(OnScreenControlsTest, DraggingTheLookAreaTurnsTheLookAxesOnceAtTheTouchScale) {
  // The centre is (1440, 540), well above the buttons, whose upper edges are at y = 830, so the
  // look area gets the touch.
  const Vec2 from = CentreOf(*look);
  Touch(TouchPhase::Began, from);
  world.RunFrames(1);
  Touch(TouchPhase::Moved, from + Vec2(50, 20));
  world.RunFrames(1);
  const float scale = TouchControls::Tuning().touchDragScale;
  // The axis carries the frame's movement in pixels times the scale, not the distance from where
  // the touch began. Moving 20 pixels down gives a negative Mouse Y.
  EXPECT_NEAR(TouchControls::GetAxis("Mouse X"), 50 * scale, 1e-4f);
  EXPECT_NEAR(TouchControls::GetAxis("Mouse Y"), -20 * scale, 1e-4f) << "down the screen";
  // The finger is still down but has not moved since the last frame, so the earlier 50 pixels must
  // not be counted again.
  world.RunFrames(1);
  EXPECT_EQ(TouchControls::GetAxis("Mouse X"), 0) << "a still finger turns nothing";
  Touch(TouchPhase::Ended, from + Vec2(50, 20));
}

}  // namespace
}  // namespace hs
