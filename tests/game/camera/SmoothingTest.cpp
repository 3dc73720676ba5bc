/*
 * Checks the angle and easing helpers on plain numbers, with no world or camera. The easing
 * functions return the new value and keep their speed in a velocity variable that the caller owns,
 * so a loop has to pass the same variable back on each step. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include "game/camera/Smoothing.h"

namespace hs::smoothing {
namespace {

TEST(SmoothingTest, ClampAngleTakesOneTurnOffThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {370, -360, 360, 10}, {-370, -360, 360, -10}, {360, -360, 360, 360},
      {30, -40, 60, 30},    {75, -40, 60, 60},      {-50, -40, 60, -40},
      {400, -40, 60, 40},   {-400, -40, 60, -40},   {90, 60, -40, 60},  // limits given crosswise
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
  }
}

TEST(SmoothingTest, AnglesReadTheShortWay) {
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(DeltaAngle(-720, 90), 90);
  EXPECT_FLOAT_EQ(SignedDegrees(330), -30);
  EXPECT_FLOAT_EQ(SignedDegrees(-200), 160);
  EXPECT_FLOAT_EQ(SignedDegrees(45), 45);
}

// The 120 steps of 1/60 s make two seconds, ten times the 0.2 s smoothing time, so both the number
// and the point must have arrived by the end.
TEST(SmoothingTest, SmoothDampArrivesWithoutOvershoot) {
  float value = 0, velocity = 0;
  Vec3 point(0), pointVelocity(0);
  for (int i = 0; i < 120; ++i) {
    value = SmoothDamp(value, 10, velocity, 0.2f, 1 / 60.0f);
    point = SmoothDamp(point, Vec3(3, -4, 0), pointVelocity, 0.2f, 1 / 60.0f);
    ASSERT_LE(value, 10);
    ASSERT_LE(glm::length(point), 5 + 1e-5f);
    if (i == 11) {
      EXPECT_GT(value, 4);  // about 0.2 s: well on the way, not there
      EXPECT_LT(value, 8);
    }
  }
  EXPECT_NEAR(value, 10, 1e-3f);
  EXPECT_NEAR(glm::length(point - Vec3(3, -4, 0)), 0, 1e-3f);
}

TEST(SmoothingTest, NoTimeStepLeavesTheValue) {
  float velocity = 3;
  EXPECT_FLOAT_EQ(SmoothDamp(1, 10, velocity, 0.2f, 0), 1);
  EXPECT_FLOAT_EQ(velocity, 3);
  // Already at the target with a zero step: a 0 / 0 here would give NaN, which fails both
  // comparisons.
  float still = 0;
  EXPECT_FLOAT_EQ(SmoothDamp(10, 10, still, 0.2f, 0), 10);
  EXPECT_FLOAT_EQ(still, 0);
}

TEST(SmoothingTest, SmoothDampAngleCrossesNorth) {
  float yaw = 350, velocity = 0;
  for (int i = 0; i < 120; ++i) {
    yaw = SmoothDampAngle(yaw, 10, velocity, 0.1f, 1 / 60.0f);
    ASSERT_GE(yaw, 350 - 1e-3f) << "never swings back through 180";
  }
  // The eased yaw is not wrapped. It climbs from 350 to about 370, so it has to be compared with
  // 10 as an angle.
  EXPECT_NEAR(DeltaAngle(yaw, 10), 0, 1e-3f);
}

}  // namespace
}  // namespace hs::smoothing
