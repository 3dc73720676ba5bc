/*
 * Checks the poses the Animator gives a small model built from bare objects, one rig at a time.
 * Each test sets parameters or moves the root, steps the world at a fixed frame time, then reads
 * the parts' rotations back as angles through PitchFrom, RollOf and RaiseFrom. The expected angles
 * come from the Animator's own settings where it has one, so most limits follow a change of
 * tuning, while the waiting times are tied to the frame time set in the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

// Degrees a part is turned away from `rest` about its local x axis (positive tips forward).
float PitchFrom(const Transform& t, Quat rest) {
  // Undoing `rest` first leaves only the turn added to it. A forward vector still at (0, 0, 1)
  // gives 0 degrees, and one tipped to (0, -1, 0) gives 90.
  const Vec3 f = glm::inverse(rest) * t.localRotation() * kForward;
  return glm::degrees(std::atan2(-f.y, f.z));
}

class AnimatorTest : public WorldTest {
 protected:
  // Fifty frames make one second. The stride test repeats this 0.02 in its own step, so the two
  // must change together.
  AnimatorTest() { world.frameTime = 0.02f; }

  // A body with a head and two legs under a root that carries the Animator.
  Animator& Model(Animator::Rig rig) {
    GameObject& root = CreateGameObject("model");
    // The rig and parts are assigned before EndConstruction, so the Animator is complete when
    // construction ends. The head hangs under the body, but the legs hang under the root, so a
    // pose that turned the body alone would leave the legs standing.
    world.BeginConstruction();
    auto& anim = root.AddComponent<Animator>();
    anim.rig = rig;
    anim.body = CreateGameObject("body", &root.transform());
    anim.head = CreateGameObject("head", &anim.body->transform());
    anim.legsA = {CreateGameObject("legL", &root.transform())};
    anim.legsB = {CreateGameObject("legR", &root.transform())};
    world.EndConstruction();
    return anim;
  }
  static Transform& Of(const Ref<GameObject>& o) { return o->transform(); }
};

TEST_F(AnimatorTest, ParametersReadAsSetAndDefaultToNothing) {
  // Rig::None has no pose to play, so the trigger must still be set after three frames.
  Animator& a = Model(Animator::Rig::None);
  EXPECT_FALSE(a.GetBool("isIdle"));
  EXPECT_EQ(a.GetInteger("state"), 0);
  EXPECT_EQ(a.GetFloat("walk"), 0);
  EXPECT_FALSE(a.GetTrigger("attack"));
  a.SetBool("isIdle", true);
  a.SetInteger("state", 2);
  a.SetFloat("walk", -0.25f);
  a.SetTrigger("attack");
  world.RunFrames(3);
  EXPECT_TRUE(a.GetBool("isIdle"));
  EXPECT_EQ(a.GetInteger("state"), 2);
  EXPECT_EQ(a.GetFloat("walk"), -0.25f);
  EXPECT_TRUE(a.GetTrigger("attack")) << "no pose consumes it";
  a.ResetTrigger("attack");
  EXPECT_FALSE(a.GetTrigger("attack"));
}

TEST_F(AnimatorTest, WalkSwingsTheLegsAgainstEachOtherAndStandingStillRestsThem) {
  Animator& a = Model(Animator::Rig::Bull);
  a.SetFloat("walk", 1);
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    world.RunFrames(1);
    const float l = PitchFrom(Of(a.legsA[0]), Quat(1, 0, 0, 0));
    const float r = PitchFrom(Of(a.legsB[0]), Quat(1, 0, 0, 0));
    EXPECT_NEAR(l, -r, 1e-3f);
    widest = std::max(widest, std::abs(l));
  }
  // Frames sample the swing at intervals and can miss its exact peak, so 80% of the stride is
  // enough here, while the line below holds the upper limit strictly.
  EXPECT_GT(widest, 0.8f * a.strideDegrees);
  EXPECT_LE(widest, a.strideDegrees + 1e-3f);
  a.SetFloat("walk", 0);
  world.RunFrames(1);
  EXPECT_NEAR(PitchFrom(Of(a.legsA[0]), Quat(1, 0, 0, 0)), 0, 1e-3f);
}

TEST_F(AnimatorTest, AttackDipsTheHeadOnceAndConsumesTheTrigger) {
  Animator& a = Model(Animator::Rig::Bull);
  world.RunFrames(1);
  a.SetTrigger("attack");
  world.RunFrames(1);
  EXPECT_FALSE(a.GetTrigger("attack"));
  // The dip is caught near its lowest point about 0.22 seconds in. The further 0.35 seconds below
  // must bring it back to exactly 0, with no second dip since the trigger was consumed.
  world.RunSeconds(0.22f);
  EXPECT_GT(a.headDip(), 0.95f);
  EXPECT_GT(PitchFrom(Of(a.head), Quat(1, 0, 0, 0)), 0.9f * a.headDipDegrees) << "down";
  world.RunSeconds(0.35f);
  EXPECT_EQ(a.headDip(), 0);
  EXPECT_NEAR(PitchFrom(Of(a.head), Quat(1, 0, 0, 0)), 0, 1e-3f);
}

TEST_F(AnimatorTest, ADeadPersonFallsFlatInOnePieceAndStaysDownUntilTheAnimatorLetsGo) {
  Animator& a = Model(Animator::Rig::Person);
  // Standing parts at their heights: every one of them must go down, not the body alone.
  Of(a.body).SetLocalPosition({0, 1.1f, 0});
  // Relative to the body, so the head stands at 1.1 + 0.45 = 1.55, the height checked at the end.
  Of(a.head).SetLocalPosition({0, 0.45f, 0});
  Of(a.legsA[0]).SetLocalPosition({-0.1f, 0.9f, 0});
  Of(a.legsB[0]).SetLocalPosition({0.1f, 0.9f, 0});
  world.RunFrames(1);
  a.SetBool("dead", true);
  world.RunSeconds(a.fallSeconds + 0.1f);
  EXPECT_EQ(a.fallAmount(), 1);
  EXPECT_NEAR(PitchFrom(a.transform(), Quat(1, 0, 0, 0)), -90, 0.5f) << "flat on its back";
  for (const Ref<GameObject>& part : {a.body, a.head, a.legsA[0], a.legsB[0]}) {
    const Vec3 p = Of(part).position();
    EXPECT_NEAR(p.y, 0, 0.05f) << part->name() << " lies on the ground";
    // Falling backwards about the root turns height into distance behind it: the legs at 0.9 land
    // near z = -0.9 and the head near -1.55, so -0.8 holds for all four parts.
    EXPECT_LT(p.z, -0.8f) << part->name() << " lies behind the feet";
  }
  world.RunSeconds(1);
  EXPECT_NEAR(PitchFrom(a.transform(), Quat(1, 0, 0, 0)), -90, 0.5f);
  // No frame runs between this and the checks, so disabling has to restore the rest pose by
  // itself.
  a.SetEnabled(false);
  EXPECT_NEAR(PitchFrom(a.transform(), Quat(1, 0, 0, 0)), 0, 1e-3f) << "rest pose back";
  EXPECT_NEAR(Of(a.head).position().y, 1.55f, 1e-3f);
}

TEST_F(AnimatorTest, APersonsStrideFollowsHowFastItMoves) {
  Animator& a = Model(Animator::Rig::Person);
  world.RunFrames(1);
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    // Moves the root by one frame's travel at half of runSpeed. No walk parameter is set, so the
    // stride has to come from the movement alone.
    a.transform().SetPosition(a.transform().position() + Vec3(0, 0, a.runSpeed * 0.5f * 0.02f));
    world.RunFrames(1);
    widest = std::max(widest, std::abs(PitchFrom(Of(a.legsA[0]), Quat(1, 0, 0, 0))));
  }
  EXPECT_GT(widest, 0.4f * a.strideDegrees) << "half speed, half a stride";
  EXPECT_LT(widest, 0.5f * a.strideDegrees + 1e-3f);
}

// Degrees a part is turned about its local z axis (positive lifts +x).
float RollOf(const Transform& t) {
  // Follows where the part's own +x axis points: (1, 0) reads as 0 degrees, and raised to (0.97,
  // 0.26) it reads as about 15.
  const Vec3 x = t.localRotation() * kRight;
  return glm::degrees(std::atan2(x.y, x.x));
}

TEST_F(AnimatorTest, ALeverTipsTheWayItsStateSaysAtItsRateAndStopsAtItsLimit) {
  Animator& a = Model(Animator::Rig::Lever);
  a.leverDegrees = 15;
  a.leverRate = 30;
  world.RunFrames(1);
  world.RunSeconds(0.24f);
  // At 30 degrees a second one frame is 0.6 degrees, so the tolerance of 0.7 forgives being one
  // frame early or late.
  EXPECT_NEAR(a.leverAngle(), 7.5f, 0.7f) << "state 0 tips it positive at 30 degrees a second";
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(a.leverAngle(), 15);
  EXPECT_NEAR(RollOf(Of(a.body)), 15, 1e-3f);
  a.SetInteger("state", 1);
  // From +15 at 30 degrees a second, half a second brings the lever level. The full second after
  // it would reach -30 without the limit, so it also proves the stop at -15.
  world.RunSeconds(0.5f);
  EXPECT_NEAR(a.leverAngle(), 0, 0.7f);
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(a.leverAngle(), -15);
  EXPECT_NEAR(RollOf(Of(a.body)), -15, 1e-3f);
}

// How far a part hangs from straight down: 0 hanging, 90 held out level, 180 straight up.
float RaiseFrom(const Transform& t) {
  const Vec3 down = t.localRotation() * -kUp;
  // Rounding can push the cosine slightly past 1, where acos returns NaN, hence the clamp.
  return glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
}

TEST_F(AnimatorTest, APersonInTheAirSplitsItsLegsAndReachesUp) {
  Animator& a = Model(Animator::Rig::Person);
  // Model() makes no arms, so the tests that need them add their own under the root.
  a.armsA = {CreateGameObject("armL", &a.transform())};
  a.armsB = {CreateGameObject("armR", &a.transform())};
  world.RunFrames(1);
  a.SetBool("InAir", true);
  world.RunFrames(1);
  // A product below zero means the legs point opposite ways, and -100 also asks for a real split:
  // 20 and -20 give -400, while 5 and -5 give only -25.
  EXPECT_LT(
      PitchFrom(Of(a.legsA[0]), Quat(1, 0, 0, 0)) * PitchFrom(Of(a.legsB[0]), Quat(1, 0, 0, 0)),
      -100)
      << "one leg forward, one back";
  for (const auto& arm : {a.armsA[0], a.armsB[0]}) EXPECT_GT(RaiseFrom(Of(arm)), 120);
  a.SetBool("InAir", false);
  world.RunFrames(1);
  for (const auto& arm : {a.armsA[0], a.armsB[0]}) EXPECT_LT(RaiseFrom(Of(arm)), 1);
}

TEST_F(AnimatorTest, EachOfTheThreeDancesMovesTheArmsAndBouncesTheModel) {
  Animator& a = Model(Animator::Rig::Person);
  GameObject& armL = CreateGameObject("armL", &a.transform());
  GameObject& armR = CreateGameObject("armR", &a.transform());
  armL.transform().SetLocalPosition({-0.3f, 1.4f, 0});
  armR.transform().SetLocalPosition({0.3f, 1.4f, 0});
  a.armsA = {&armL};
  a.armsB = {&armR};
  world.RunFrames(1);
  for (int dance = 1; dance <= 3; ++dance) {
    a.SetInteger("dancing", dance);
    float raised = 0, highest = 0;
    // Fifty frames give each dance one second. The next dance starts straight from the last one,
    // without a return to 0 between them.
    for (int i = 0; i < 50; ++i) {
      world.RunFrames(1);
      // The lower of the two arms counts, so both have to be up in the same frame; one arm waving
      // alone does not pass.
      raised = std::max(raised, std::min(RaiseFrom(armL.transform()), RaiseFrom(armR.transform())));
      highest = std::max(highest, a.transform().localPosition().y);
      // The left arm goes out to the left, the right one to the right (or both forward).
      EXPECT_LE((armL.transform().localRotation() * -kUp).x, 0.05f) << "dance " << dance;
      EXPECT_GE((armR.transform().localRotation() * -kUp).x, -0.05f) << "dance " << dance;
    }
    EXPECT_GT(raised, 60) << "dance " << dance << ": the arms never came up";
    EXPECT_GT(highest, 0.03f) << "dance " << dance << ": no bounce";
  }
  a.SetInteger("dancing", 0);
  world.RunFrames(1);
  // An exact comparison, so the bounce must be taken off completely within one frame, leaving no
  // drift in the root's position.
  EXPECT_EQ(a.transform().localPosition(), Vec3(0)) << "back where it stood";
  EXPECT_LT(RaiseFrom(armL.transform()), 1);
}

}  // namespace
}  // namespace hs::test
