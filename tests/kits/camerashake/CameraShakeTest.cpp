#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "kits/camerashake/CameraShake.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Records the local pose of one object when the frame is drawn: what the camera shows.
class PoseProbe final : public WorldSystem {
 public:
  Transform* watched = nullptr;
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  std::vector<Pose> drawn;
  void Render() override {
    if (watched) drawn.push_back({watched->localPosition(), watched->localRotation()});
  }
};

// Stands in for a camera rig: it places the object in Update, as a follow camera would.
class Mover final : public Component {
 public:
  Vec3 wrotePosition{0};
  Quat wroteRotation{1, 0, 0, 0};
  void Update() override {
    const float t = static_cast<float>(Time::time());
    transform().SetLocalPosition({0.5f * t, 1, -4});
    transform().SetLocalRotation(EulerDegrees({10, 5 * t, 0}));
    wrotePosition = transform().localPosition();
    wroteRotation = transform().localRotation();
  }
};

// A LateUpdate that runs after the shake's and writes the position outright.
class LatePlacer final : public Component {
 public:
  Vec3 place{7, 8, 9};
  void LateUpdate() override { transform().SetLocalPosition(place); }
};

// A LateUpdate after the shake's that switches the shake off mid-frame.
class LateSwitchOff final : public Component {
 public:
  CameraShake* shake = nullptr;
  void LateUpdate() override { shake->SetEnabled(false); }
};

float RollDegrees(Quat from, Quat to) {
  const Quat d = glm::inverse(from) * to;
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(d.w))));
}

class CameraShakeTest : public test::WorldTest {
 protected:
  CameraShakeTest() {
    rig.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
    camera.transform().SetParent(&rig.transform(), false);
    camera.transform().SetLocalPosition(restPosition);
    camera.transform().SetLocalRotation(EulerDegrees({20, -35, 3}));
    restRotation = camera.transform().localRotation();
    probe.watched = &camera.transform();
  }

  void ExpectAtRest() const {
    EXPECT_EQ(camera.transform().localPosition(), restPosition);
    EXPECT_EQ(camera.transform().localRotation(), restRotation);
  }

  GameObject& rig = CreateGameObject("rig");
  GameObject& camera = CreateGameObject("camera");
  CameraShake& shake = camera.AddComponent<CameraShake>();
  PoseProbe& probe = world.GetSystem<PoseProbe>();
  Vec3 restPosition{1.25f, 2.5f, -3.75f};
  Quat restRotation;
};

TEST_F(CameraShakeTest, ShakingMovesTheObjectWithinTheStrengthBoundAndFades) {
  constexpr float kAmount = 2, kSeconds = 0.5f;
  shake.Shake(kAmount, kSeconds);
  const int frames = static_cast<int>(kSeconds / world.frameTime) + 1;
  world.RunFrames(frames);
  ASSERT_EQ(probe.drawn.size(), static_cast<size_t>(frames));
  const float bound = kAmount * shake.metresPerStrength,
              rollBound = kAmount * shake.rollPerStrength;
  float farthest = 0, widestRoll = 0;
  for (size_t f = 0; f < probe.drawn.size(); ++f) {
    const float distance = glm::length(probe.drawn[f].position - restPosition);
    const float roll = RollDegrees(restRotation, probe.drawn[f].rotation);
    // The strength left at this frame: (1 - elapsed / length)^2 of the full one.
    const float left = std::max(0.0f, 1 - static_cast<float>(f) * world.frameTime / kSeconds);
    EXPECT_LE(distance, bound * left * left + 1e-5f) << "frame " << f;
    EXPECT_LE(roll, rollBound * left * left + 1e-2f) << "frame " << f;
    farthest = std::max(farthest, distance);
    widestRoll = std::max(widestRoll, roll);
  }
  EXPECT_GT(farthest, 0.2f * bound);
  EXPECT_GT(widestRoll, 0.1f * rollBound);
  // Only a roll about the view axis: the camera keeps looking where it looked.
  for (const auto& pose : probe.drawn) {
    EXPECT_LT(glm::length(pose.rotation * kForward - restRotation * kForward), 1e-5f);
  }
  EXPECT_FALSE(shake.isShaking());
}

TEST_F(CameraShakeTest, TheRestPoseIsBackExactlyBetweenFramesAndAfterTheShake) {
  shake.Shake(3, 0.25f);
  for (int f = 0; f < 30; ++f) {
    world.Step(world.frameTime);
    ExpectAtRest();
  }
  EXPECT_FALSE(shake.isShaking());
  EXPECT_EQ(shake.offset(), Vec3(0));
  const size_t shaken = probe.drawn.size();
  world.RunFrames(5);
  for (size_t f = shaken; f < probe.drawn.size(); ++f) {
    EXPECT_EQ(probe.drawn[f].position, restPosition);
    EXPECT_EQ(probe.drawn[f].rotation, restRotation);
  }
}

TEST_F(CameraShakeTest, ShakesAroundWhereverTheRigPutsTheObjectThisFrame) {
  // The rig's Update comes first, so the shake lays itself over the rig's pose of the frame.
  auto& mover = camera.AddComponent<Mover>();
  shake.Shake(2, 1);
  int shownShaken = 0;
  for (int f = 0; f < 30; ++f) {
    world.Step(world.frameTime);
    // What the rig wrote is exactly what the next frame starts from.
    EXPECT_EQ(camera.transform().localPosition(), mover.wrotePosition);
    EXPECT_EQ(camera.transform().localRotation(), mover.wroteRotation);
    EXPECT_LE(glm::length(probe.drawn.back().position - mover.wrotePosition),
              2 * shake.metresPerStrength + 1e-5f);
    shownShaken += probe.drawn.back().position != mover.wrotePosition;
  }
  EXPECT_EQ(shownShaken, 30);
}

TEST_F(CameraShakeTest, APoseWrittenAfterTheShakeIsLeftAlone) {
  auto& placer = camera.AddComponent<LatePlacer>();
  shake.Shake(2, 1);
  world.RunFrames(10);
  EXPECT_EQ(probe.drawn.back().position, placer.place);
  EXPECT_EQ(camera.transform().localPosition(), placer.place);
  // The rotation was not written by anyone else, so the shake's roll comes off it.
  EXPECT_EQ(camera.transform().localRotation(), restRotation);
}

TEST_F(CameraShakeTest, SwitchingItOffMidFrameRestoresThePoseAtOnce) {
  camera.AddComponent<LateSwitchOff>().shake = &shake;
  shake.Shake(2, 1);
  world.Step(world.frameTime);
  ASSERT_EQ(probe.drawn.size(), 1u);
  EXPECT_EQ(probe.drawn[0].position, restPosition);
  EXPECT_EQ(probe.drawn[0].rotation, restRotation);
  EXPECT_FALSE(shake.isShaking());
}

TEST_F(CameraShakeTest, ASecondShakeWhileShakingExtendsAndStrengthens) {
  struct Case {
    float firstAmount, firstSeconds;
    int framesBetween;
    float secondAmount, secondSeconds;
    float strengthAfter, timeLeftAfter;
  };
  // 15 frames of a 0.5 s shake leave a quarter second and (0.25 / 0.5)^2 of its strength.
  const Case cases[] = {
      {2, 0.5f, 15, 1, 0.6f, 1, 0.6f},        // weaker but longer: as strong as it still is, longer
      {2, 0.5f, 15, 0.1f, 0.6f, 0.5f, 0.6f},  // weak and long: keeps the running strength
      {2, 0.5f, 15, 3, 0.1f, 3, 0.25f},       // stronger but short: stronger, the time left stays
      {2, 0.5f, 15, 0.1f, 0.1f, 0.5f, 0.25f},  // weaker and shorter: nothing lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondAmount);
    shake.Stop();
    world.Step(world.frameTime);
    shake.Shake(c.firstAmount, c.firstSeconds);
    world.RunFrames(c.framesBetween);
    shake.Shake(c.secondAmount, c.secondSeconds);
    EXPECT_NEAR(shake.currentStrength(), c.strengthAfter, 1e-3f);
    EXPECT_NEAR(shake.timeLeft(), c.timeLeftAfter, 1e-4f);
    // It then runs out when the longer of the two would have.
    const int frames = static_cast<int>(std::lround(c.timeLeftAfter / world.frameTime));
    world.RunFrames(frames - 1);
    EXPECT_TRUE(shake.isShaking());
    world.RunFrames(1);
    EXPECT_FALSE(shake.isShaking());
    ExpectAtRest();
  }
}

TEST_F(CameraShakeTest, ShakeWithoutArgumentsUsesTheStrengthField) {
  shake.strength = 0.7f;
  shake.Shake();
  EXPECT_FLOAT_EQ(shake.currentStrength(), 0.7f);
  EXPECT_FLOAT_EQ(shake.timeLeft(), CameraShake::kDefaultDuration);
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    shake.Stop();
    shake.Shake(bad, 1);
    shake.Shake(1, bad);
    EXPECT_FALSE(shake.isShaking()) << bad;
  }
}

TEST_F(CameraShakeTest, ScaledTimeHoldsTheShakeInAPauseUnlessToldOtherwise) {
  Time::SetTimeScale(0);
  shake.Shake(1, 0.2f);
  world.RunFrames(30);
  EXPECT_FLOAT_EQ(shake.timeLeft(), 0.2f) << "paused with the game";
  ExpectAtRest();
  shake.useUnscaledTime = true;
  world.RunFrames(30);
  EXPECT_FALSE(shake.isShaking());
  ExpectAtRest();
}

TEST_F(CameraShakeTest, TheFirstComponentIsTheInstanceAndALaterOneDoesNotStealIt) {
  EXPECT_EQ(CameraShake::instance, &shake);
  GameObject& other = CreateGameObject("second camera");
  auto& second = other.AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::instance, &shake);
  CameraShake::instance->Shake(1, 0.5f);
  EXPECT_TRUE(shake.isShaking());
  EXPECT_FALSE(second.isShaking());
}

TEST_F(CameraShakeTest, ADestroyedInstanceReadsEmptyAndTheNextOneTakesItsPlace) {
  ASSERT_EQ(CameraShake::instance, &shake);
  Destroy(camera);
  probe.watched = nullptr;
  world.Step(world.frameTime);
  EXPECT_FALSE(CameraShake::instance);
  auto& next = CreateGameObject("new camera").AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::instance, &next);
}

}  // namespace
}  // namespace hs
