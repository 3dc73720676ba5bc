#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/camera/PlayerCamera.h"
#include "game/camera/Smoothing.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace hs {
namespace {

using test::ExpectVec3Near;

class PlayerCameraTest : public test::CameraTest {
 protected:
  // A camera at `pitch` degrees (negative looks up), following a bare target at `at`.
  PlayerCamera& Make(float pitch = 0, Vec3 at = Vec3(0)) {
    target = &CreateGameObject("target");
    target->transform().SetPosition(at);
    GameObject& cam = CreateGameObject("camera");
    cam.transform().SetEulerAngles({pitch, 0, 0});
    PlayerCamera& pc = cam.AddComponent<PlayerCamera>();
    pc.target = target;
    return pc;
  }

  static Vec3 Position(const PlayerCamera& pc) { return pc.transform().position(); }

  // The look point and the camera share one easing velocity, so after a big move the look
  // point trails and the pair takes some seconds to come fully to rest; positions are then
  // checked to a centimetre.
  void Settle() { world.RunSeconds(30); }
  static constexpr float kRest = 0.01f;

  GameObject* target = nullptr;
};

// The distance eases to cameraDistance, less a thirtieth of an upward pitch.
TEST_F(PlayerCameraTest, DistanceSettlesByPitch) {
  struct Case {
    float pitch;
    float distance;
  };
  for (const Case c :
       {Case{0, 2.5f}, Case{20, 2.5f}, Case{60, 2.5f}, Case{-30, 1.5f}, Case{-15, 2.0f}}) {
    SCOPED_TRACE(c.pitch);
    PlayerCamera& pc = Make(c.pitch);
    Settle();
    EXPECT_NEAR(pc.y, c.pitch, 1e-3f);
    EXPECT_NEAR(pc.distance, c.distance, 1e-3f);
    // The camera stands on its orbit, a tenth in front of the orbit point, looking at it.
    const Vec3 back = pc.rotation * Vec3(0, 0, -1);
    ExpectVec3Near(Position(pc), back * (c.distance - 0.1f), kRest);
    EXPECT_NEAR(glm::dot(pc.transform().forward(), -back), 1, 1e-4f);
    pc.gameObject().SetActive(false);
  }
}

TEST_F(PlayerCameraTest, FollowsTheLiftedLookPointAndShiftsSideways) {
  PlayerCamera& pc = Make(0, {10, 0, 5});
  pc.targetOffset = {0.5f, 1, 0};
  Settle();
  ExpectVec3Near(Position(pc), Vec3(10, 0, 5) + Vec3(0.5f, 1, -2.4f), kRest);
  target->transform().SetPosition({-4, 2, 0});
  Settle();
  ExpectVec3Near(Position(pc), Vec3(-4, 2, 0) + Vec3(0.5f, 1, -2.4f), kRest);
}

TEST_F(PlayerCameraTest, WaitsForATarget) {
  PlayerCamera& pc = Make();
  pc.target.Reset();
  pc.transform().SetPosition({7, 7, 7});
  world.RunSeconds(1);
  ExpectVec3Near(Position(pc), {7, 7, 7});
  EXPECT_EQ(pc.distance, 10) << "nothing eased without a target";
  pc.target = target;
  Settle();
  ExpectVec3Near(Position(pc), {0, 0, -2.4f}, kRest);
}

TEST_F(PlayerCameraTest, PitchStaysInsideTheLimits) {
  struct Case {
    const char* name;
    float mouseY;  // drag up the screen is positive and lowers the pitch
    float settled;
  };
  for (const Case c : {Case{"dragged down", -5, 60}, Case{"dragged up", 5, -40}}) {
    SCOPED_TRACE(c.name);
    PlayerCamera& pc = Make();
    world.RunFrames(1);
    TouchControls::SetAxis("Mouse Y", c.mouseY);
    for (int i = 0; i < 120; ++i) {
      world.RunFrames(1);
      ASSERT_GE(pc.y, pc.yMinLimit - 1e-4f);
      ASSERT_LE(pc.y, pc.yMaxLimit + 1e-4f);
    }
    TouchControls::ClearAxis("Mouse Y");
    world.RunSeconds(2);
    EXPECT_NEAR(pc.y, c.settled, 1e-3f);
    EXPECT_NEAR(pc.ySmooth, c.settled, 1e-2f);
    pc.gameObject().SetActive(false);
  }
}

// Limits widened at run time let the pitch further for a moment, then both drift back.
TEST_F(PlayerCameraTest, WidenedLimitsEaseBackAndTakeThePitchWithThem) {
  struct Case {
    const char* name;
    float mouseY;
    float PlayerCamera::*limit;
    float widened, start;
  };
  const Case cases[] = {
      {"upper", -5, &PlayerCamera::yMaxLimit, 85, 60},
      {"lower", 5, &PlayerCamera::yMinLimit, -80, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerCamera& pc = Make();
    world.RunFrames(1);
    pc.*c.limit = c.widened;
    TouchControls::SetAxis("Mouse Y", c.mouseY);
    float furthest = 0;
    float lastLimit = pc.*c.limit;
    for (int i = 0; i < 300; ++i) {
      world.RunFrames(1);
      ASSERT_GE(pc.y, pc.yMinLimit - 1e-4f);
      ASSERT_LE(pc.y, pc.yMaxLimit + 1e-4f);
      ASSERT_LE(std::abs(pc.*c.limit - c.start), std::abs(lastLimit - c.start)) << "frame " << i;
      lastLimit = pc.*c.limit;
      if (std::abs(pc.y) > std::abs(furthest)) furthest = pc.y;
    }
    TouchControls::ClearAxis("Mouse Y");
    EXPECT_GT(std::abs(furthest), std::abs(c.start) + 10) << "the wider limit was used";
    EXPECT_NEAR(pc.*c.limit, c.start, 1e-2f);
    EXPECT_NEAR(pc.y, c.start, 1e-2f);
    pc.gameObject().SetActive(false);
  }
}

TEST_F(PlayerCameraTest, ChangedDistanceAndOffsetDriftBack) {
  PlayerCamera& pc = Make();
  world.RunFrames(1);
  pc.cameraDistance = 8;
  pc.targetOffset = {1, 3, 0};
  world.RunFrames(1);
  EXPECT_LT(pc.cameraDistance, 8);
  EXPECT_GT(pc.cameraDistance, 7);
  world.RunSeconds(6);
  EXPECT_NEAR(pc.cameraDistance, 2.5f, 1e-3f);
  ExpectVec3Near(pc.targetOffset, {0, 0, 0});
}

// Yaw keeps turning round and round: no jump when the angle passes a whole turn.
TEST_F(PlayerCameraTest, YawWrapsWithoutAJump) {
  for (float mouseX : {5.0f, -5.0f}) {  // 15 degrees a frame either way
    SCOPED_TRACE(mouseX);
    PlayerCamera& pc = Make();
    world.RunSeconds(2);
    TouchControls::SetAxis("Mouse X", mouseX);
    Quat last = pc.transform().rotation();
    float turned = 0;
    float lastYaw = pc.transform().eulerAngles().y;
    for (int i = 0; i < 150; ++i) {
      world.RunFrames(1);
      ASSERT_LE(std::abs(pc.x), 360.0f);
      ASSERT_LT(test::DegreesBetween(last, pc.transform().rotation()), 20.0f) << "frame " << i;
      last = pc.transform().rotation();
      const float yaw = pc.transform().eulerAngles().y;
      turned += smoothing::DeltaAngle(lastYaw, yaw);
      lastYaw = yaw;
    }
    TouchControls::ClearAxis("Mouse X");
    Settle();
    EXPECT_GT(std::abs(turned), 3 * 360.0f);
    EXPECT_EQ(turned > 0, mouseX > 0) << "turned the way of the drag";
    EXPECT_NEAR(smoothing::DeltaAngle(pc.transform().eulerAngles().y, pc.x), 0, 0.05f);
    EXPECT_NEAR(glm::length(Position(pc)), 2.4f, kRest);
    pc.gameObject().SetActive(false);
  }
}

// A box wall 1.4 m behind the target on the camera's side (its near face at z = -1.4).
TEST_F(PlayerCameraTest, WallsOnTheSightLayersPullTheCameraInFront) {
  struct Case {
    const char* name;
    int wallLayer;
    LayerMask mask;
    float wallZ;
    float cameraZ;
  };
  const Case cases[] = {
      {"wall on a blocking layer", Layers::Default, LayerMask::Of(Layers::Default), -1.5f, -1.3f},
      {"one of several layers", Layers::Ground, LayerMask::GetMask({"Default", "Ground"}), -1.5f,
       -1.3f},
      {"default empty mask sees through", Layers::Default, LayerMask(), -1.5f, -2.4f},
      {"wall on another layer", Layers::Ground, LayerMask::Of(Layers::Default), -1.5f, -2.4f},
      {"wall beyond the camera", Layers::Default, LayerMask::Of(Layers::Default), -4, -2.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& wall = CreateGameObject("wall");
    wall.SetLayer(c.wallLayer);
    wall.transform().SetPosition({0, 0, c.wallZ});
    wall.AddComponent<BoxCollider>(Vec3(6, 6, 0.2f));
    PlayerCamera& pc = Make();
    pc.lineOfSightMask = c.mask;
    Settle();
    ExpectVec3Near(Position(pc), {0, 0, c.cameraZ}, kRest);
    wall.SetActive(false);
    pc.gameObject().SetActive(false);
  }
}

TEST_F(PlayerCameraTest, CameraComesBackOutWhenTheWallGoes) {
  GameObject& wall = CreateGameObject("wall");
  wall.transform().SetPosition({0, 0, -1.5f});
  wall.AddComponent<BoxCollider>(Vec3(6, 6, 0.2f));
  PlayerCamera& pc = Make();
  pc.lineOfSightMask = LayerMask::Of(Layers::Default);
  Settle();
  ASSERT_NEAR(Position(pc).z, -1.3f, kRest);
  // Orbiting a quarter turn takes the camera out from behind the wall.
  DragAxisFor("Mouse X", 1, 30);  // 3 degrees a frame, 90 in all
  Settle();
  ExpectVec3Near(Position(pc), {-2.4f, 0, 0}, kRest);
}

}  // namespace
}  // namespace hs
