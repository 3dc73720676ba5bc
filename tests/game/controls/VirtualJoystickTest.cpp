/*
 * Drives an on-screen stick with pointer events, mouse, keys and a gamepad, and checks the
 * steering vector and the knob that result. Build lays out a background and a knob at a known
 * place, At turns a fraction of that background into a screen point, and Steering reads back the
 * shared SteeringInput that the stick writes to. Some tests call the UI directly and see the
 * effect at once, while input injected through input() needs a frame to run before it shows.
 * Because the vector is shared state and not part of the stick, several tests look at what remains
 * in it when the stick is released, disabled or hidden.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/controls/SteeringInput.h"
#include "game/controls/VirtualJoystick.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace hs {
namespace {

using test::ExpectVec3Near;

// The background's side in layout units. The knob may travel a third of it, 100 units, from the
// centre.
constexpr float kSize = 300;
// One over the square root of two: each component of a unit vector along a diagonal.
constexpr float kDiag = 0.70710678f;

Vec3 Steering() {
  return SteeringInput::Current().Direction();
}

// A stick whose background is 300 x 300 layout units with its lower-left corner at (100, 100)
// of the canvas, so on the 1920x1080 screen it covers x 100..400, y 680..980.
class VirtualJoystickTest : public test::CameraTest {
 protected:
  // Builds the stick so that it covers the same square whatever its pivot is. Call it before using
  // background, knob or stick, which are null until then.
  void Build(Vec2 pivot = {0, 0}) {
    Canvas& canvas = CreateCanvas("controls");
    background = &CreateUiObject("stick", *canvas.gameObject().GetComponent<RectTransform>());
    background->anchorMin = background->anchorMax = {0, 0};
    background->sizeDelta = {kSize, kSize};
    background->pivot = pivot;
    // The anchored position places the pivot, so the pivot's own offset is added. Pivot (0.5, 0.5)
    // gives (250, 250), and the square still runs from 100 to 400.
    background->anchoredPosition = Vec2(100, 100) + pivot * kSize;
    background->gameObject().AddComponent<UiImage>();
    knob = &CreateUiObject("knob", *background);
    knob->Place({0.5f, 0.5f}, {100, 100});
    knob->gameObject().AddComponent<UiImage>();
    stick = &background->gameObject().AddComponent<VirtualJoystick>();
    world.RunFrames(1);
  }

  // The screen point at a fraction of the background, measured from its lower-left corner.
  static Vec2 At(Vec2 fraction) {
    // Layout y grows upwards and screen y downwards, hence the subtraction. At({1, 0.5}) is x 400
    // and y 1080 - 250 = 830.
    return {100 + fraction.x * kSize, test::kScreen.y - (100 + fraction.y * kSize)};
  }

  // Compares in layout units from the centre of the background, where the knob is anchored.
  void ExpectKnob(Vec2 expected) {
    EXPECT_NEAR(knob->anchoredPosition.x, expected.x, 1e-2f) << "knob x";
    EXPECT_NEAR(knob->anchoredPosition.y, expected.y, 1e-2f) << "knob y";
  }

  RectTransform* background = nullptr;
  RectTransform* knob = nullptr;
  VirtualJoystick* stick = nullptr;
};

// The expected vector is the offset from the centre, doubled and cut to length 1, with the
// screen's up going to z. Fraction (0.6, 0.35) is off by (0.1, -0.15) and gives (0.2, 0, -0.3); an
// offset of (1.5, 2) doubles to (3, 4), length 5, and gives (0.6, 0, 0.8).
struct StickCase {
  const char* name;
  Vec2 fraction;  // of the background, from its lower-left corner; may lie outside it
  Vec3 vector;
};

// Inside the background, at its edges and corners, and dragged out beyond it.
const StickCase kStickCases[] = {
    {"centre", {0.5f, 0.5f}, {0, 0, 0}},
    {"middle of the right edge", {1, 0.5f}, {1, 0, 0}},
    {"middle of the top edge", {0.5f, 1}, {0, 0, 1}},
    {"middle of the left edge", {0, 0.5f}, {-1, 0, 0}},
    {"lower-left corner", {0, 0}, {-kDiag, 0, -kDiag}},
    {"upper-right corner", {1, 1}, {kDiag, 0, kDiag}},
    {"halfway right", {0.75f, 0.5f}, {0.5f, 0, 0}},
    {"off-axis inside", {0.6f, 0.35f}, {0.2f, 0, -0.3f}},
    {"far right outside", {3, 0.5f}, {1, 0, 0}},
    {"far below outside", {0.5f, -4}, {0, 0, -1}},
    {"up and right outside", {4, 4}, {kDiag, 0, kDiag}},
    {"outside at 3-4-5", {0.5f + 1.5f, 0.5f + 2}, {0.6f, 0, 0.8f}},
};

TEST_F(VirtualJoystickTest, DragGivesTheVectorAndPlacesTheKnob) {
  // The same table must hold for both pivots, which shows that the vector is measured from the
  // centre of the square and not from the pivot.
  for (Vec2 pivot : {Vec2(0, 0), Vec2(0.5f, 0.5f)}) {
    Build(pivot);
    for (const StickCase& c : kStickCases) {
      SCOPED_TRACE(testing::Message() << c.name << ", pivot " << pivot.x);
      ui().PointerDown(0, At({0.5f, 0.5f}));
      ui().PointerMove(0, At(c.fraction));
      ExpectVec3Near(Steering(), c.vector);
      EXPECT_LE(glm::length(Steering()), 1 + 1e-5f);
      // The knob follows the cut vector, not the finger: (0.2, 0, -0.3) puts it at (20, -30), and
      // a drag far outside leaves it 100 units out.
      ExpectKnob({c.vector.x * kSize / 3, c.vector.z * kSize / 3});
      EXPECT_TRUE(SteeringInput::Current().IsHeld());
      // Each case lets go, so the next one starts with a stick that no pointer holds.
      ui().PointerUp(0, At(c.fraction));
    }
    // The next Build puts a second stick on the same square, so the first is hidden to keep it
    // from competing for the pointer.
    background->gameObject().SetActive(false);
  }
}

TEST_F(VirtualJoystickTest, PressAloneSteersLikeADrag) {
  Build();
  // A pointer id other than 0 is used, and no move follows: the press itself must set the vector.
  // Its length is about 0.71, so nothing is cut.
  ui().PointerDown(3, At({0.75f, 0.25f}));
  ExpectVec3Near(Steering(), {0.5f, 0, -0.5f});
  ExpectKnob({50, -50});
}

TEST_F(VirtualJoystickTest, DraggingOutsideKeepsTheDirectionOnTheKnobCircle) {
  Build();
  ui().PointerDown(0, At({0.5f, 0.5f}));
  // Out past the right edge along a 30 degree line, further and further.
  for (float reach : {0.6f, 1.0f, 2.5f, 8.0f}) {
    SCOPED_TRACE(reach);
    const Vec2 dir{std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f))};
    // Even the shortest reach is past the limit: 0.6 doubles to 1.2, so every step must be cut
    // back to length 1 without changing the angle.
    ui().PointerMove(0, At(Vec2(0.5f) + dir * reach));
    ExpectVec3Near(Steering(), {dir.x, 0, dir.y});
    EXPECT_NEAR(glm::length(knob->anchoredPosition), kSize / 3, 1e-2f);
  }
}

TEST_F(VirtualJoystickTest, ReleaseZeroesAndRecentresWherePointerGoesUp) {
  Build();
  ui().PointerDown(0, At({0.5f, 0.5f}));
  // The offset (0.4, 0.3) doubles to (0.8, 0.6), a vector of full length, so there is something to
  // lose on release.
  ui().PointerMove(0, At({0.9f, 0.8f}));
  ASSERT_GT(glm::length(Steering()), 0.5f);
  ui().PointerUp(0, At({5, 5}));  // released far outside the stick
  ExpectVec3Near(Steering(), {0, 0, 0});
  ExpectKnob({0, 0});
  EXPECT_FALSE(SteeringInput::Current().IsHeld());
}

TEST_F(VirtualJoystickTest, UpRecentresEvenWithoutADrag) {
  Build();
  // The vector and the knob are set by hand, with no press before, so OnPointerUp cannot rely on
  // an earlier drag when it clears them.
  SteeringInput::Current().Hold({0.3f, 0, 0.4f});
  knob->anchoredPosition = {30, 40};
  ASSERT_TRUE(SteeringInput::Current().IsHeld());
  stick->OnPointerUp(PointerEventData{});
  ExpectVec3Near(Steering(), {0, 0, 0});
  ExpectKnob({0, 0});
}

TEST_F(VirtualJoystickTest, VectorHoldsWhileTheFingerRests) {
  Build();
  ui().PointerDown(0, At({0.5f, 0.5f}));
  ui().PointerMove(0, At({0.5f, 0.9f}));
  // No pointer event arrives during these frames, so a stick that reset its vector each frame, or
  // let idle keys overwrite it, would fail.
  world.RunFrames(30);
  ExpectVec3Near(Steering(), {0, 0, 0.8f});
}

TEST_F(VirtualJoystickTest, EnablingTheStickClearsTheVector) {
  Build();
  ui().PointerDown(0, At({0.5f, 0.5f}));
  ui().PointerMove(0, At({1, 1}));
  stick->SetEnabled(false);
  ASSERT_GT(glm::length(Steering()), 0.9f) << "disabling alone keeps it";
  // The clearing happens on enabling, so a vector left over from before does not steer once the
  // stick is back.
  stick->SetEnabled(true);
  ExpectVec3Near(Steering(), {0, 0, 0});
}

TEST_F(VirtualJoystickTest, AFailedConversionChangesNothing) {
  Build();
  ui().PointerDown(0, At({0.75f, 0.5f}));
  // A zero scale cannot be inverted, so the screen point has no local counterpart. The move would
  // otherwise give -0.5; instead the vector and the knob must stay where the press at 0.75 put
  // them.
  background->SetLocalScale({0, 0});  // no area left to measure in
  ui().PointerMove(0, At({0.25f, 0.5f}));
  ExpectVec3Near(Steering(), {0.5f, 0, 0});
  ExpectKnob({50, 0});
}

TEST_F(VirtualJoystickTest, MouseOnTheStickSteersAndDoesNotLookAround) {
  Build();
  // Goes through the input layer rather than ui(), so the claim on the mouse pointer is tested
  // along with the steering.
  input().InjectMouseMove(At({0.5f, 0.5f}));
  input().InjectMouseButton(MouseButton::Left, true);
  // The press gets a frame of its own before the mouse moves, so the next frame sees a drag that
  // began on the stick.
  world.RunFrames(1);
  input().InjectMouseMove(At({0.5f, 1.0f}));
  world.RunFrames(1);
  ExpectVec3Near(Steering(), {0, 0, 1});
  EXPECT_TRUE(TouchControls::IsPointerClaimed(kMousePointerId));
  // The mouse has moved 150 pixels up since the press, yet the look axis must read zero because
  // the stick owns the pointer.
  EXPECT_EQ(TouchControls::GetAxis("Mouse Y"), 0) << "the stick's drag is not a camera drag";
  input().InjectMouseButton(MouseButton::Left, false);
  world.RunFrames(1);
  ExpectVec3Near(Steering(), {0, 0, 0});
}

// Keyboard and gamepad steer through the same vector while no pointer holds the stick.
TEST_F(VirtualJoystickTest, KeysAndPadFeedTheVectorWhenTheStickIsFree) {
  Build();
  const int pad = input().ConnectSyntheticGamepad();
  // hold(true) presses and hold(false) lets go again, so the cases can share one scene without
  // leaving a key down for the next.
  struct Case {
    const char* name;
    std::function<void(bool on)> hold;
    Vec3 vector;
  };
  const Case cases[] = {
      {"D", [&](bool on) { input().InjectKey(Key::D, on); }, {1, 0, 0}},
      {"Up arrow", [&](bool on) { input().InjectKey(Key::Up, on); }, {0, 0, 1}},
      {"W and D, length 1",
       [&](bool on) { input().InjectKey(Key::W, on), input().InjectKey(Key::D, on); },
       {kDiag, 0, kDiag}},
      {"left stick left",
       [&](bool on) { input().InjectGamepadAxis(pad, GamepadAxis::LeftX, on ? -1.0f : 0.0f); },
       {-1, 0, 0}},
      {"left stick full diagonal",
       [&](bool on) {
         // The pad's LeftY keeps its sign on the way to z, so -1 steers towards -z, and a full (1,
         // -1) is brought back to length 1.
         input().InjectGamepadAxis(pad, GamepadAxis::LeftX, on ? 1.0f : 0.0f);
         input().InjectGamepadAxis(pad, GamepadAxis::LeftY, on ? -1.0f : 0.0f);
       },
       {kDiag, 0, -kDiag}},
  };
  world.RunFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold(true);
    // Sixty frames let the vector settle, after the press and again after the release, so the end
    // values are compared and not a value on the way.
    world.RunFrames(60);
    ExpectVec3Near(Steering(), c.vector);
    c.hold(false);
    world.RunFrames(60);
    ExpectVec3Near(Steering(), {0, 0, 0});
  }
}

TEST_F(VirtualJoystickTest, AHeldStickWinsOverTheKeys) {
  Build();
  // D stays down to the end of the test. While the pointer holds the stick the key is ignored, and
  // one frame after the release it steers right again.
  input().InjectKey(Key::D, true);
  world.RunFrames(60);
  ASSERT_NEAR(Steering().x, 1, 1e-3f);
  ui().PointerDown(0, At({0.5f, 0.5f}));
  ui().PointerMove(0, At({0.25f, 0.5f}));
  world.RunFrames(10);
  ExpectVec3Near(Steering(), {-0.5f, 0, 0});
  ui().PointerUp(0, At({0.25f, 0.5f}));
  world.RunFrames(1);
  ExpectVec3Near(Steering(), {1, 0, 0});
}

TEST_F(VirtualJoystickTest, HiddenStickLeavesAClearedVectorAlone) {
  Build();
  // With the stick inactive, the held W must not reach the vector: the stick is what feeds the
  // keys in, so a cleared vector stays zero.
  background->gameObject().SetActive(false);
  SteeringInput::Current().Clear();  // as the hub clears it at a level's end
  input().InjectKey(Key::W, true);
  world.RunFrames(30);
  ExpectVec3Near(Steering(), {0, 0, 0});
}

}  // namespace
}  // namespace hs
