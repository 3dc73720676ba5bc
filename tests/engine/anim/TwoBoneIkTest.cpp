// The two-bone solve on its own, and the Animator's IK pass turning a real chain of objects.
#include "engine/anim/TwoBoneIk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

// Shoulder at the origin, a 0.3 m upper arm and a 0.25 m forearm hanging straight down.
const TwoBoneLimb kArm{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.55f, 0}};

void ExpectBonesKept(const TwoBoneLimb& limb, const TwoBoneSolution& s) {
  EXPECT_NEAR(glm::distance(limb.root, s.mid), 0.3f, 1e-4f);
  EXPECT_NEAR(glm::distance(s.mid, s.end), 0.25f, 1e-4f);
}

struct ReachCase {
  const char* name;
  Vec3 goal;
  Vec3 pole;
};

class TwoBoneReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TwoBoneReachTest, TheEndMeetsAGoalWithinReachAndTheTurnsTakeTheBonesThere) {
  const ReachCase& c = GetParam();
  const TwoBoneSolution s = SolveTwoBone(kArm, c.goal, c.pole);
  EXPECT_TRUE(s.reached);
  EXPECT_LT(glm::distance(s.end, c.goal), 1e-4f);
  ExpectBonesKept(kArm, s);
  // The turns are what a chain of objects applies: they must land the joints where the solve
  // says, the lower bone carried by the upper one's turn first.
  const Vec3 upperDir = s.upperTurn * (kArm.mid - kArm.root);
  EXPECT_LT(glm::distance(kArm.root + upperDir, s.mid), 1e-4f);
  const Vec3 lowerDir = s.lowerTurn * (s.upperTurn * (kArm.end - kArm.mid));
  EXPECT_LT(glm::distance(s.mid + lowerDir, s.end), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, TwoBoneReachTest,
    ::testing::Values(ReachCase{"Ahead", {0, -0.1f, 0.4f}, {0, -1, 0}},
                      ReachCase{"Behind", {0.1f, 0.2f, -0.3f}, {1, 0, 0}},
                      ReachCase{"NearlyStraight", {0, 0, 0.549f}, {0, -1, 0}},
                      ReachCase{"CloseIn", {0.05f, -0.05f, 0.05f}, {0, 0, 1}},
                      ReachCase{"PoleOnTheGoalLine", {0, -0.2f, 0.3f}, {0, -0.4f, 0.6f}}),
    [](const auto& info) { return info.param.name; });

TEST(TwoBoneIkTest, AGoalOutOfReachIsPointedAtWithTheLimbAlmostStraight) {
  const Vec3 goal{0, 0, 2};
  const TwoBoneSolution s = SolveTwoBone(kArm, goal, {0, -1, 0});
  EXPECT_FALSE(s.reached);
  ExpectBonesKept(kArm, s);
  EXPECT_NEAR(s.end.z, 0.55f, 1e-3f);
  EXPECT_NEAR(s.end.x, 0, 1e-5f);
  EXPECT_NEAR(s.end.y, 0, 1e-5f);
  // Almost straight: the elbow barely leaves the line, and on the pole's side.
  EXPECT_LT(std::abs(s.mid.y), 0.01f);
  EXPECT_LE(s.mid.y, 0);
}

TEST(TwoBoneIkTest, AGoalInsideTheShorterBoneIsMetAtTheClosestFoldedDistance) {
  const TwoBoneSolution s = SolveTwoBone(kArm, {0, 0, 0.01f}, {0, -1, 0});
  EXPECT_FALSE(s.reached);
  ExpectBonesKept(kArm, s);
  EXPECT_NEAR(glm::length(s.end), 0.05f, 1e-3f) << "folded shut: 0.3 m less 0.25 m";
}

TEST(TwoBoneIkTest, TheMiddleJointBendsTowardsThePole) {
  const Vec3 goal{0, 0, 0.4f};
  for (const Vec3 pole : {Vec3(0, -1, 0), Vec3(0, 1, 0), Vec3(1, 0, 0.2f), Vec3(-1, 0, 0.2f)}) {
    const TwoBoneSolution s = SolveTwoBone(kArm, goal, pole);
    // The elbow's offset from the root-goal line points the pole's way.
    const Vec3 offset = s.mid - glm::normalize(goal) * glm::dot(s.mid, glm::normalize(goal));
    const Vec3 poleAcross = pole - glm::normalize(goal) * glm::dot(pole, glm::normalize(goal));
    EXPECT_GT(glm::dot(glm::normalize(offset), glm::normalize(poleAcross)), 0.999f)
        << pole.x << " " << pole.y << " " << pole.z;
    EXPECT_LT(glm::distance(s.end, goal), 1e-4f);
  }
}

TEST(TwoBoneIkTest, ALimbWithoutLengthIsLeftAlone) {
  const TwoBoneLimb limp{{0, 0, 0}, {0, 0, 0}, {0, -0.3f, 0}};
  const TwoBoneSolution s = SolveTwoBone(limp, {1, 1, 1}, {0, 0, 1});
  EXPECT_EQ(s.mid, limp.mid);
  EXPECT_EQ(s.end, limp.end);
  EXPECT_FALSE(s.reached);
}

// --- the Animator's pass ------------------------------------------------------------------

// Pins the right hand to a marker while `pin` is on, as a rider's controller does.
class HandPin : public Component {
 public:
  Ref<GameObject> marker;
  bool pin = true;
  float weight = 1;
  int calls = 0;
  void OnAnimatorIK(int layer) override {
    ++calls;
    if (!pin || layer != 0) return;
    Animator* a = gameObject().GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    a->SetIKPosition(AvatarIKGoal::RightHand, marker->transform().position());
    a->SetIKRotation(AvatarIKGoal::RightHand, marker->transform().rotation());
  }
};

class AnimatorIkTest : public WorldTest {
 protected:
  // A figure turned half round, its right arm a chain of three objects, and a marker.
  void Build() {
    GameObject& root = CreateGameObject("figure");
    root.transform().SetPosition({2, 0, 1});
    root.transform().SetEulerAngles({0, 180, 0});
    world.BeginConstruction();
    animator = &root.AddComponent<Animator>();
    pin = &root.AddComponent<HandPin>();
    GameObject& upper = CreateGameObject("upperArm", &root.transform());
    upper.transform().SetLocalPosition({0.25f, 1.4f, 0});
    GameObject& lower = CreateGameObject("foreArm", &upper.transform());
    lower.transform().SetLocalPosition({0, -0.3f, 0});
    GameObject& hand = CreateGameObject("hand", &lower.transform());
    hand.transform().SetLocalPosition({0, -0.28f, 0});
    animator->ikLimbs[static_cast<size_t>(AvatarIKGoal::RightHand)] = {&upper, &lower, &hand,
                                                                        {0, -1, -1}};
    marker = &CreateGameObject("grip");
    marker->transform().SetPositionAndRotation({1.6f, 1.2f, 0.6f},
                                               EulerDegrees({0, 90, 30}));
    pin->marker = marker;
    world.EndConstruction();
    this->hand = &hand.transform();
    this->upper = &upper.transform();
    elbow = &lower.transform();
  }

  Animator* animator = nullptr;
  HandPin* pin = nullptr;
  GameObject* marker = nullptr;
  Transform* hand = nullptr;
  Transform* upper = nullptr;
  Transform* elbow = nullptr;
};

TEST_F(AnimatorIkTest, APinnedHandFollowsItsMarkerAndComesBackToRestWhenLetGo) {
  Build();
  world.RunFrames(1);
  EXPECT_GE(pin->calls, 1) << "the pass asks the object's components for their goals";
  EXPECT_LT(glm::distance(hand->position(), marker->transform().position()), 1e-3f);
  EXPECT_GT(std::abs(glm::dot(hand->rotation(), marker->transform().rotation())), 0.9999f);
  EXPECT_NEAR(glm::distance(upper->position(), elbow->position()), 0.3f, 1e-4f);
  // The elbow bends back and down, as its hint says (the figure faces -z in the world).
  EXPECT_LT(elbow->position().y, upper->position().y);

  // The marker moves (the plank tilts): the hand stays on it frame after frame.
  for (int i = 0; i < 20; ++i) {
    marker->transform().SetPosition(marker->transform().position() + Vec3(0.004f, 0.006f, 0));
    world.RunFrames(1);
    ASSERT_LT(glm::distance(hand->position(), marker->transform().position()), 1e-3f) << i;
  }

  // Half a weight: half way from the pose to the goal.
  pin->weight = 0.5f;
  world.RunFrames(1);
  const Vec3 rest = upper->position() + Vec3(0, -0.58f, 0);
  const Vec3 half = glm::mix(rest, marker->transform().position(), 0.5f);
  EXPECT_LT(glm::distance(hand->position(), half), 1e-3f);

  // Let go: the next pass leaves the arm hanging at rest.
  pin->pin = false;
  world.RunFrames(1);
  EXPECT_LT(glm::distance(hand->position(), rest), 1e-4f);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
}

}  // namespace
}  // namespace hs::test
