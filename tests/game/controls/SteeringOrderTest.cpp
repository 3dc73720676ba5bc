// The order between the stick, the keys and the pad, seen from the bull: whatever reaches the
// steering in a frame turns the bull in that same frame, whether the stick or the bull was
// enabled first.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/actors/CharacterControl.h"
#include "game/controls/SteeringInput.h"
#include "game/controls/VirtualJoystick.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace hs {
namespace {

// The stick's background covers x 100..400, y 680..980 of the 1920x1080 screen.
constexpr Vec2 kStickRightEdge{400, 830};

// The angle is measured from +z towards +x, so a forward of (0, 0, 1) gives 0, (1, 0, 0) gives 90
// and a turn to the left is negative.
float Yaw(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Pairs a readable name with one way of steering right. The pad id is an argument because a pad is
// connected only once the test body runs, and a lambda without captures still converts to the
// plain function pointer.
struct Source {
  const char* name;
  void (*press)(Input& in, int pad);
};
// GoogleTest finds this overload by argument lookup and prints the name for a failing parameter.
void PrintTo(const Source& s, std::ostream* os) {
  *os << s.name;
}

const Source kSources[] = {
    {"KeyD", [](Input& in, int) { in.InjectKey(Key::D, true); }},
    {"RightArrow", [](Input& in, int) { in.InjectKey(Key::Right, true); }},
    {"PadStickRight", [](Input& in, int pad) { in.InjectGamepadAxis(pad, GamepadAxis::LeftX, 1); }},
    {"MouseOnTheStickEdge",
     [](Input& in, int) {
       // The move comes before the button so that the press lands on the stick. The point is the
       // middle of the right edge, y 830 between 680 and 980, which asks for full right.
       in.InjectMouseMove(kStickRightEdge);
       in.InjectMouseButton(MouseButton::Left, true);
     }},
};

// (source, whether the stick is enabled before the bull)
class SteeringOrderTest : public test::CameraTest,
                          public ::testing::WithParamInterface<std::tuple<Source, bool>> {
 protected:
  // No floor is built here, so gravity is switched off to keep the bull from falling while the
  // frames run.
  SteeringOrderTest() { Physics::SetGravity(Vec3(0)); }

  void BuildStick() {
    Canvas& canvas = CreateCanvas("controls");
    RectTransform& bg = CreateUiObject("stick", *canvas.gameObject().GetComponent<RectTransform>());
    // Anchors and pivot sit in the lower-left corner and layout y grows upwards, so units 100..400
    // become screen y 1080 - 400 = 680 to 1080 - 100 = 980.
    bg.anchorMin = bg.anchorMax = bg.pivot = {0, 0};
    bg.sizeDelta = {300, 300};
    bg.anchoredPosition = {100, 100};
    bg.gameObject().AddComponent<UiImage>();
    RectTransform& knob = CreateUiObject("knob", bg);
    knob.Place({0.5f, 0.5f}, {100, 100});
    knob.gameObject().AddComponent<UiImage>();
    bg.gameObject().AddComponent<VirtualJoystick>();
  }

  CharacterControl& BuildBull() {
    GameObject& bull = CreateGameObject("bull");
    // With rotation frozen in the physics, a change of yaw comes from the steering and not from
    // the solver.
    bull.AddComponent<Rigidbody>(400.0f).SetConstraints(RigidbodyConstraints::FreezeRotation);
    bull.AddComponent<BoxCollider>(Vec3(1.2f, 1, 2.4f));
    return bull.AddComponent<CharacterControl>();
  }
};

TEST_P(SteeringOrderTest, WhatSteersInAFrameTurnsTheBullInThatFrame) {
  const auto& [source, stickFirst] = GetParam();
  CharacterControl* bull = nullptr;
  // The two halves are built in the order the parameter asks for; this is the only difference
  // between the paired cases.
  if (stickFirst) BuildStick();
  bull = &BuildBull();
  if (!stickFirst) BuildStick();
  const int pad = input().ConnectSyntheticGamepad();
  world.RunFrames(2);  // everything started, the pad connected
  ASSERT_EQ(Yaw(bull->transform()), 0.0f) << "nothing steers yet";

  source.press(input(), pad);
  // Exactly one frame runs. A bull that read the vector before the input was written would still
  // have yaw 0 here, and a second frame would hide that.
  world.RunFrames(1);
  // Checked before the yaw so a failure tells its cause: no direction means the input did not
  // arrive, a direction without a turn means it arrived too late.
  EXPECT_GT(SteeringInput::Current().Direction().x, 0.0f);
  EXPECT_GT(Yaw(bull->transform()), 0.0f) << "the bull turned right in the frame of the press";
}

INSTANTIATE_TEST_SUITE_P(Bull, SteeringOrderTest,
                         ::testing::Combine(::testing::ValuesIn(kSources), ::testing::Bool()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // names in kSources must have no spaces. One result is
                           // KeyDStickEnabledFirst.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "StickEnabledFirst"
                                                           : "BullEnabledFirst");
                         });

}  // namespace
}  // namespace hs
