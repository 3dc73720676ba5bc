#pragma once
// A headless world with a 1920x1080 screen (a default canvas then has scale 1, so layout
// units are pixels) and the window's wiring: input pointers go to the UI's event system, as
// the game's main loop routes them. The touch controls start clean in every test.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

inline constexpr Vec2 kScreen{1920, 1080};

class CameraTest : public WorldTest {
 protected:
  CameraTest() {
    TouchControls::ClearVirtualControls();
    UiSystem::Get().SetScreenSize(int(kScreen.x), int(kScreen.y));
    input().SetScreenSize(kScreen);
    input().OnPointer([](PointerPhase phase, int id, Vec2 p) {
      UiSystem& ui = UiSystem::Get();
      if (phase == PointerPhase::Down) ui.PointerDown(id, p);
      if (phase == PointerPhase::Move) ui.PointerMove(id, p);
      if (phase == PointerPhase::Up) ui.PointerUp(id, p);
    });
  }
  ~CameraTest() override { TouchControls::ClearVirtualControls(); }

  static Input& input() { return Input::Get(); }
  static UiSystem& ui() { return UiSystem::Get(); }

  // Holds a drag axis override for `frames` frames, then drops it.
  void DragAxisFor(const char* axis, float perFrame, int frames) {
    TouchControls::SetAxis(axis, perFrame);
    world.RunFrames(frames);
    TouchControls::ClearAxis(axis);
  }
};

inline void ExpectVec3Near(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// The angle in degrees between two rotations.
inline float DegreesBetween(Quat a, Quat b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace hs::test
