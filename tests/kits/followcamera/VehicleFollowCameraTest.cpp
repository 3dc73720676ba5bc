#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "kits/followcamera/VehicleFollowCamera.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

struct Pose {
  Vec3 position{0};
  float heading = 0;  // degrees about y
};

// Drives its object along a path given as a function of the world's time.
class Driver : public Component {
 public:
  std::function<Pose(double)> path;
  void Update() override {
    const Pose p = path(Time::time());
    transform().SetPositionAndRotation(p.position, EulerDegrees({0, p.heading, 0}));
  }
};

// Heading 0 runs along +z and 90 along +x. Time is cut off at stopAt, so the target then stands
// still: speed 8, heading 40 and stopAt 3 give 24 m, about (15.4, 0, 18.4), for t = 3 and later.
// The default is far beyond the length of these runs.
Pose Straight(double t, float speed, float headingDegrees, double stopAt = 1e9) {
  const float r = glm::radians(headingDegrees);
  const float s = float(std::min(t, stopAt)) * speed;
  return {Vec3(std::sin(r), 0, std::cos(r)) * s, headingDegrees};
}

// A circle of radius 12 m driven at 9 m/s, starting at the origin heading along +z.
Pose Circle(double t) {
  // Arc length over radius gives the angle in radians: after one second 9 / 12 = 0.75, a heading
  // of about 43 degrees.
  const float radius = 12, angle = float(t) * 9 / radius;
  return {Vec3(radius - radius * std::cos(angle), 0, radius * std::sin(angle)),
          glm::degrees(angle)};
}

float AngleBetween(Vec3 a, Vec3 b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN and
  // the comparison fails; the clamp prevents that. Neither vector may have zero length.
  return glm::degrees(
      std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

// Members initialise in declaration order, so the objects must stand above the references to their
// components.
struct Rig {
  GameObject& car = CreateGameObject("car");
  Driver& driver = car.AddComponent<Driver>();
  GameObject& cameraObject = CreateGameObject("camera");
  VehicleFollowCamera& camera = cameraObject.AddComponent<VehicleFollowCamera>();
  explicit Rig(std::function<Pose(double)> path) {
    // The path has to be set before the first frame, since Driver calls it without checking and an
    // empty std::function throws. Until that frame the car keeps the pose it was created with.
    driver.path = std::move(path);
    camera.target = &car;
  }
  Transform& cam() { return cameraObject.transform(); }
  // From the camera to the point it should look at.
  Vec3 aimError() const {
    // The look-ahead follows the car's heading, while the look height is added along world y. The
    // result is not normalised; AngleBetween does that.
    const Transform& t = car.transform();
    return t.position() + t.forward() * camera.lookAhead + Vec3(0, camera.lookHeight, 0) -
           cameraObject.transform().position();
  }
};

class VehicleFollowCameraTest : public test::WorldTest {};

struct StartCase {
  const char* label;
  Vec3 start;
  Vec3 startEuler;
};

class ConvergeTest : public VehicleFollowCameraTest,
                     public ::testing::WithParamInterface<StartCase> {};

TEST_P(ConvergeTest, EndsBehindAndAboveTheTargetAimedAhead) {
  // The stop at 3 s matches the first run below, so the first check sees a moving car and the
  // second a standing one.
  Rig rig([](double t) { return Straight(t, 8, 40, 3.0); });
  rig.cam().SetPositionAndRotation(GetParam().start, EulerDegrees(GetParam().startEuler));

  // While the target drives, the camera gets behind it.
  world.RunSeconds(3);
  const Transform& car = rig.car.transform();
  // Projecting onto the car's forward ignores sideways and height offsets; below -3 means more
  // than 3 m behind.
  EXPECT_LT(glm::dot(rig.cam().position() - car.position(), car.forward()), -3.0f);

  // Once it stops, the camera settles at its resting place with no lag left.
  world.RunSeconds(5);
  const Vec3 rest =
      car.position() - car.forward() * rig.camera.distance + Vec3(0, rig.camera.height, 0);
  EXPECT_LT(glm::distance(rig.cam().position(), rest), 0.02f);
  EXPECT_LT(AngleBetween(rig.cam().forward(), rig.aimError()), 0.5f);
}

// The car ends near (15.4, 0, 18.4), so the first start lies beyond its stopping point. The one
// straight above has no horizontal offset from the car at time zero, hence no sideways direction
// to work from. The last is about 7 m back along heading 40.
INSTANTIATE_TEST_SUITE_P(Starts, ConvergeTest,
                         ::testing::Values(StartCase{"InFront", {20, 2, 25}, {0, 180, 0}},
                                           StartCase{"FarToTheSide", {-40, 10, 0}, {0, 90, 0}},
                                           StartCase{"StraightAbove", {0, 30, 0}, {90, 0, 0}},
                                           StartCase{
                                               "AlreadyBehind", {-4.5f, 3, -5.4f}, {0, 40, 0}}),
                         [](const auto& info) { return std::string(info.param.label); });

// One second of a car going round a circle, filmed at `fps`.
struct Shot {
  Vec3 position;
  Vec3 forward;
  float travelled;
};
Shot FilmCircle(int fps) {
  World w;
  // Frame time and frame count are both derived from fps, so 30 frames of 1/30 s and 120 of 1/120
  // s cover the same second.
  w.frameTime = 1.0f / float(fps);
  Rig rig(Circle);
  rig.cam().SetPosition({6, 5, -10});
  const Vec3 start = rig.cam().position();
  w.RunFrames(fps);
  // The distance is the straight line from start to end, not the length of the path flown.
  return {rig.cam().position(), rig.cam().forward(), glm::distance(start, rig.cam().position())};
}

TEST(VehicleFollowCameraRate, SamePoseAfterOneSecondAtThirtyAndAtOneTwentyFps) {
  const Shot slow = FilmCircle(30), fast = FilmCircle(120);
  ASSERT_GT(fast.travelled, 5.0f) << "the camera must really have moved for this to mean anything";
  EXPECT_LT(glm::distance(slow.position, fast.position), 0.05f);
  EXPECT_LT(AngleBetween(slow.forward, fast.forward), 0.8f);
}

TEST_F(VehicleFollowCameraTest, FollowOffLeavesTheCameraWhereGameCodePutIt) {
  Rig rig([](double t) { return Straight(t, 10, 0); });
  rig.camera.follow = false;
  const Vec3 placed{3, 7, -2};
  const Quat turned = EulerDegrees({10, 200, 0});
  rig.cam().SetPositionAndRotation(placed, turned);
  world.RunSeconds(1);
  EXPECT_EQ(rig.cam().position(), placed);
  // A quaternion and its negation are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(rig.cam().rotation(), turned)), 1.0f, 1e-6f);

  // Back on, it swings from where it stands rather than jumping.
  rig.camera.follow = true;
  // By now the car is about 10 m down the road, so a jump to its resting place would exceed the
  // one metre allowed.
  world.RunFrames(1);
  EXPECT_LT(glm::distance(rig.cam().position(), placed), 1.0f);
  world.RunSeconds(4);
  EXPECT_LT(glm::dot(rig.cam().position() - rig.car.transform().position(), kForward), -3.0f);
}

TEST_F(VehicleFollowCameraTest, DisabledComponentDoesNotMoveTheCamera) {
  Rig rig([](double t) { return Straight(t, 10, 0); });
  rig.camera.SetEnabled(false);
  rig.cam().SetPosition({1, 2, 3});
  world.RunSeconds(1);
  EXPECT_EQ(rig.cam().position(), Vec3(1, 2, 3));
}

TEST_F(VehicleFollowCameraTest, DestroyedTargetIsHarmlessAndANewOneIsFollowed) {
  Rig rig([](double t) { return Straight(t, 6, 0); });
  world.RunSeconds(1);
  Destroy(rig.car);
  // One frame passes before the position is recorded, so the comparison starts after the
  // destruction has been dealt with.
  world.RunFrames(1);
  const Vec3 left = rig.cam().position();
  world.RunSeconds(1);
  EXPECT_EQ(rig.cam().position(), left);
  EXPECT_FALSE(rig.camera.target);

  GameObject& other = CreateGameObject("other");
  // Heading -90 faces -x, which puts the resting place on the +x side; the check on x confirms
  // that without relying on RestingPosition.
  other.transform().SetPositionAndRotation({50, 0, 50}, EulerDegrees({0, -90, 0}));
  rig.camera.target = &other;
  world.RunSeconds(5);
  EXPECT_LT(glm::distance(rig.cam().position(), rig.camera.RestingPosition()), 0.05f);
  EXPECT_NEAR(rig.cam().position().x, 50 + rig.camera.distance, 0.05f);
}

TEST_F(VehicleFollowCameraTest, SnapPlacesTheCameraAtOnce) {
  GameObject& car = CreateGameObject("car");
  // Facing +x, the car has its camera place at x = 10 - distance with z unchanged. It has no
  // Driver, so it stays put.
  car.transform().SetPositionAndRotation({10, 1, -4}, EulerDegrees({0, 90, 0}));
  GameObject& cameraObject = CreateGameObject("camera");
  auto& camera = cameraObject.AddComponent<VehicleFollowCamera>();
  camera.target = &car;
  camera.SnapToTarget();
  const Transform& cam = cameraObject.transform();
  EXPECT_NEAR(glm::distance(cam.position(), Vec3(10 - camera.distance, 1 + camera.height, -4)), 0,
              1e-4f);
  const Vec3 look = Vec3(10 + camera.lookAhead, 1 + camera.lookHeight, -4);
  EXPECT_LT(AngleBetween(cam.forward(), look - cam.position()), 0.01f);

  // Nothing is left to settle: a standing target keeps the camera still.
  world.RunSeconds(1);
  EXPECT_NEAR(glm::distance(cam.position(), Vec3(10 - camera.distance, 1 + camera.height, -4)), 0,
              1e-3f);
}

// Distance behind a target driving straight along +z at `speed`, after the lag has settled.
float SettledGap(float speed, float speedDistance) {
  World w;
  Rig rig([speed](double t) { return Straight(t, speed, 0); });
  // Set before the snap, so the run starts from a pose taken with this tunable.
  rig.camera.speedDistance = speedDistance;
  rig.camera.SnapToTarget();
  w.RunSeconds(8);
  return rig.car.transform().position().z - rig.cam().position().z;
}

TEST(VehicleFollowCameraSpeed, PullsBackWithSpeedUpToItsLimit) {
  // The lag behind a target at constant speed is in both gaps, so subtracting this one leaves the
  // pull-back alone. A factor of 1.0 would ask for 10 m at this speed, but 4 is the limit.
  const float plain = SettledGap(10, 0);
  EXPECT_NEAR(SettledGap(10, 0.1f) - plain, 1.0f, 0.05f);  // 0.1 m per m/s at 10 m/s
  EXPECT_NEAR(SettledGap(10, 1.0f) - plain, 4.0f, 0.05f);  // capped at maxSpeedDistance
  EXPECT_NEAR(SettledGap(0, 1.0f), 7.0f, 1e-3f);           // standing still: the plain distance
}

// Degrees between straight behind a target turning on the spot at 100 deg/s and where the
// camera stands, after two seconds of it.
float SpinLag(float maxHeadingLag) {
  World w;
  Rig rig([](double t) { return Pose{Vec3(0), float(t) * 100}; });
  rig.camera.maxHeadingLag = maxHeadingLag;
  rig.camera.SnapToTarget();
  w.RunSeconds(2);
  const Vec3 behind = -rig.car.transform().forward();
  Vec3 at = rig.cam().position() - rig.car.transform().position();
  at.y = 0;
  return AngleBetween(behind, at);
}

TEST(VehicleFollowCameraSpin, ATargetTurningOnTheSpotIsSeenFromBehind) {
  // Only the swing lags (100 deg/s over a damping of 3/s): the position adds nothing to it.
  EXPECT_NEAR(SpinLag(180), 100.0f / 3, 1.0f);
  EXPECT_LE(SpinLag(10), 10.01f);
}

}  // namespace
}  // namespace hs
