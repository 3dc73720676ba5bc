/*
 * Pins down the rotation convention, the Euler angle range, reparenting with and without keeping
 * the world pose, hierarchy lookups, and the random ranges. The transform tests build small
 * hierarchies in the fixture's world and compare world and local values within a tolerance. The
 * random test needs no world and works on the shared generator, which it seeds itself.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Compares component by component, so eps bounds the error on each axis and not the distance
// between the points.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z
      << ")";
}

using TransformTest = test::WorldTest;

TEST_F(TransformTest, DirectionsFollowTheGameConvention) {
  GameObject& o = CreateGameObject("o");
  // A yaw of +90 swings forward onto right, and a pitch of -90 looks straight up, so a positive
  // pitch looks down.
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), kRight);
  ExpectNear(o.transform().right(), -kForward);
  o.transform().SetEulerAngles({-90, 0, 0});
  ExpectNear(o.transform().forward(), kUp);
}

TEST_F(TransformTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // Angles are read back within one turn: -15 becomes 345 and 370 becomes 10. The tolerance is in
  // degrees and looser than the default because of the round trip through a rotation.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                        Case{{0, 0, -15}, {0, 0, 345}}, Case{{0, 370, 0}, {0, 10, 0}},
                        Case{{-30, -45, 5}, {330, 315, 5}}, Case{{45, 180, 270}, {45, 180, 270}}}) {
    GameObject& o = CreateGameObject("o");
    o.transform().SetEulerAngles(c.in);
    ExpectNear(o.transform().eulerAngles(), c.out, 1e-2f);
  }
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  GameObject& parent = CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(Vec3(2));
  GameObject& child = CreateGameObject("child");
  child.transform().SetPosition({10, 0, 4});

  child.transform().SetParent(&parent.transform(), true);
  ExpectNear(child.transform().position(), {10, 0, 4});
  ExpectNear(child.transform().lossyScale(), Vec3(1));
  // The world offset is (0, 0, 4). The parent's yaw of 90 makes its local x point along world -z,
  // so that is -4 on local x, halved to -2 by the scale of 2.
  ExpectNear(child.transform().localPosition(), {-2, 0, 0});

  child.transform().SetParent(nullptr, true);
  child.transform().SetLocalPosition({1, 0, 0});
  // Passing false keeps the local position instead: local x 1, doubled by the scale, lies 2 along
  // world -z, at (10, 0, -2).
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {1, 0, 0});
  ExpectNear(child.transform().position(), {10, 0, -2});
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {1, 0, 0});
}

TEST_F(TransformTest, HierarchyQueriesAndRefusedCycles) {
  GameObject& a = CreateGameObject("a");
  GameObject& b = CreateGameObject("b", &a.transform());
  GameObject& c = CreateGameObject("c", &b.transform());
  EXPECT_EQ(a.transform().Find("b/c"), &c.transform());
  EXPECT_EQ(a.transform().GetChild(0), &b.transform());
  EXPECT_EQ(a.transform().GetChild(1), nullptr);
  EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
  LogCapture log;
  // Would close the loop a, b, c, a. The call is refused with an error and the hierarchy stays as
  // it was.
  a.transform().SetParent(&c.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
  const uint64_t before = c.transform().version();
  a.transform().SetLocalPosition({0, 1, 0});
  // Code that caches by version can thus watch one transform without watching its ancestors.
  EXPECT_GT(c.transform().version(), before) << "an ancestor's move counts as a change";
}

TEST(RandomTest, RangesAndSeeding) {
  Random::InitState(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4) << "the upper bound is excluded";
    // With 2000 draws from four values, missing either end by chance is practically impossible.
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 3;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(99);
  const int first = Random::Range(0, 1000000);
  // The same seed must restart the same sequence.
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), first);
}

}  // namespace
}  // namespace hs
