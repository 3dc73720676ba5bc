/*
 * Drives a chase camera behind a bull in a simulated world and checks its pose frame by frame.
 * Each case builds a bull and a camera aimed at it, runs frames, then compares the camera with the
 * bull's pose plus an offset turned into its heading. Together the cases cover fixed headings, a
 * bull that moves and turns, a smoothed turn, and a target that is missing and later given back.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraControl.h"
#include "game/camera/Smoothing.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace hs {
namespace {

using test::ExpectVec3Near;

// Turns its object about the up axis every frame, as the bull's controller steers it.
class Turner : public Component {
 public:
  explicit Turner(float degreesPerSecond) : rate(degreesPerSecond) {}
  void Update() override { transform().Rotate({0, rate * Time::deltaTime(), 0}); }
  float rate;
};

class CameraControlTest : public test::CameraTest {
 protected:
  // The fixture's pointers move on to the newest bull, so an earlier one must be put away before
  // the next call.
  CameraControl& Make(float bullYaw, Vec3 bullAt, float cameraPitch = 20) {
    bull = &CreateGameObject("bull");
    bull->transform().SetPositionAndRotation(bullAt, EulerDegrees({0, bullYaw, 0}));
    bull->AddComponent<SphereCollider>(0.5f);
    body = &bull->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject& cam = CreateGameObject("chase camera");
    cam.transform().SetEulerAngles({cameraPitch, 0, 0});
    CameraControl& cc = cam.AddComponent<CameraControl>();
    cc.target = bull;
    return cc;
  }
  // Where the camera belongs: the offset turned into the bull's heading, from the bull.
  Vec3 Expected(const CameraControl& cc) const {
    // Reads the bull's pose as it is now, so compare only after a frame has run. With the offset
    // (0, 6, -8), yaw 90 turns it to (-8, 6, 0), and a bull at (3, 0, 4) gives (-5, 6, 4).
    return bull->transform().rotation() * cc.offsetFromTarget + bull->transform().position();
  }

  GameObject* bull = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(CameraControlTest, SitsBehindTheHeadingAndTurnsWithIt) {
  struct Case {
    float yaw;
    Vec3 bullAt;
    Vec3 camera;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 6, -8}},
      {90, {3, 0, 4}, {-5, 6, 4}},  // heading +x: behind is -x
      {180, {0, 1, 0}, {0, 7, 8}},
      {-90, {0, 0, 0}, {8, 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    CameraControl& cc = Make(c.yaw, c.bullAt);
    world.RunFrames(3);  // from a standing start the spring closes all but 0.4 % a frame
    ExpectVec3Near(cc.transform().position(), c.camera);
    ExpectVec3Near(cc.destination, c.camera);
    const Vec3 euler = cc.transform().eulerAngles();
    EXPECT_NEAR(smoothing::DeltaAngle(euler.y, c.yaw), 0, 0.05f) << "turned with the bull";
    EXPECT_NEAR(euler.x, 20, 0.05f) << "pitch kept";
    EXPECT_NEAR(smoothing::SignedDegrees(euler.z), 0, 0.05f) << "no roll";
    // The first and last cases both stand at the origin, so a bull left active would overlap the
    // new one's collider.
    cc.gameObject().SetActive(false);
    bull->SetActive(false);
  }
}

TEST_F(CameraControlTest, KeepsUpWithAMovingTurningBull) {
  CameraControl& cc = Make(0, {0, 0, 0});
  bull->AddComponent<Turner>(90.0f);
  body->SetVelocity({0, 0, 12});
  // The camera starts away from its place, so it gets two frames to close in before the tight
  // bound applies.
  world.RunFrames(2);
  for (int i = 0; i < 120; ++i) {
    world.RunFrames(1);
    ASSERT_LT(glm::length(cc.transform().position() - Expected(cc)), 1e-2f) << "frame " << i;
  }
  EXPECT_GT(glm::length(bull->transform().position()), 10) << "the bull did travel";
}

// With a turn smoothing time the camera lags the bull's heading, takes the short way across
// north and catches up once the bull holds its heading.
TEST_F(CameraControlTest, SmoothedTurnTakesTheShortWayRound) {
  CameraControl& cc = Make(-20, {0, 0, 0});
  cc.lookSmooth = 0.3f;
  world.RunFrames(240);
  ASSERT_NEAR(smoothing::DeltaAngle(cc.transform().eulerAngles().y, -20), 0, 0.1f);
  bull->transform().SetEulerAngles({0, 30, 0});
  float lastYaw = cc.transform().eulerAngles().y;
  float travelled = 0;
  for (int i = 0; i < 180; ++i) {
    world.RunFrames(1);
    const float yaw = cc.transform().eulerAngles().y;
    // Measured as a wrapped difference, so a step from 359 to 1 counts as +2, not -358. The steps
    // must then add up to 50, from -20 to 30.
    const float step = smoothing::DeltaAngle(lastYaw, yaw);
    ASSERT_GE(step, -1e-3f) << "never turns back, frame " << i;
    travelled += step;
    lastYaw = yaw;
    if (i == 5) {
      EXPECT_GT(smoothing::DeltaAngle(yaw, 30), 5) << "still lagging early on";
    }
  }
  EXPECT_NEAR(travelled, 50, 0.1f);
  EXPECT_NEAR(smoothing::DeltaAngle(cc.transform().eulerAngles().y, 30), 0, 0.1f);
}

TEST_F(CameraControlTest, IdleWithoutATarget) {
  CameraControl& cc = Make(0, {0, 0, 0});
  cc.target.Reset();
  cc.transform().SetPosition({1, 2, 3});
  world.RunFrames(5);
  ExpectVec3Near(cc.transform().position(), {1, 2, 3});
  // The same component has to pick up a target given later, without being made again.
  cc.target = bull;
  world.RunFrames(3);
  ExpectVec3Near(cc.transform().position(), {0, 6, -8});
}

}  // namespace
}  // namespace hs
