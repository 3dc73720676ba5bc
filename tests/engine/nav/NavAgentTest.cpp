/*
 * Drives navigation agents through small built scenes and checks where they end up, how they move
 * and what the crowd reports about them. Most tests load a scene through the NavTest fixture, give
 * an agent a destination, step the world by frames or seconds and compare positions in the ground
 * plane. A destination is requested first and its path arrives in a later frame, so tests that
 * read the path step the world until it is no longer pending. Parameterised suites run one body
 * over several courses, stopping set-ups, ways of disabling and crowd sizes. Scene sizes and
 * tolerances belong together: moving a wall or a start point changes the numbers expected further
 * down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace hs::test {
namespace {

// ---- walking round an obstacle ----------------------------------------------------------

struct Course {
  const char* name;
  float wallYaw;
  bool wallAsMesh;
  bool floorAsMesh;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const Course& c, std::ostream* os) {
  *os << c.name;
}

// The same 2 x 3 x 12 m wall as AddWall, given as loose triangles (winding does not matter
// for obstacles).
void AddMeshWall(float yaw) {
  GameObject& o = CreateGameObject("wall");
  o.transform().SetPosition(Vec3(0, 1.5f, 0));
  o.transform().SetEulerAngles(Vec3(0, yaw, 0));
  std::vector<Vec3> v;
  // The bits of i pick the corner: bit 0 the side in x, bit 1 in y, bit 2 in z. Corner 5 (binary
  // 101) is therefore (1, -1.5, 6). The index list below relies on this order; its first six
  // entries, 0 1 3 and 0 3 2, are the end face at z = -6.
  for (int i = 0; i < 8; ++i) {
    v.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.5f : -1.5f, (i & 4) ? 6.0f : -6.0f);
  }
  o.AddComponent<NavMeshSource>(
      v, std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5},
      false);
}

void AddMeshFloor() {
  GameObject& o = CreateGameObject("floor");
  // A single flat quad at y = 0, without the thickness of the box floor. Unlike an obstacle it has
  // to face up: for 0, 3, 2 the edges (0, 0, 30) and (30, 0, 30) have a cross product along +y,
  // and 0, 2, 1 winds the same way.
  o.AddComponent<NavMeshSource>(
      std::vector<Vec3>{{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}},
      std::vector<uint32_t>{0, 3, 2, 0, 2, 1}, true);
}

class AroundObstacle : public NavTest, public ::testing::WithParamInterface<Course> {};

TEST_P(AroundObstacle, ReachesTheGoalWithoutEnteringTheObstacle) {
  const Course c = GetParam();
  // The case is captured by value because the builder is handed over to the scene registry, so it
  // does not depend on this function's locals.
  Load("course", [c](Scene&) {
    c.floorAsMesh ? AddMeshFloor() : AddFloor();
    c.wallAsMesh ? AddMeshWall(c.wallYaw) : AddWall(c.wallYaw);
    AddAgent("walker", kStart);
  });
  ASSERT_TRUE(nav().hasMesh());
  NavAgent& agent = FindAgent("walker");
  ASSERT_TRUE(agent.isOnNavMesh());
  // The floor under the wall is no part of the mesh, though the wall is hollow and tall.
  Vec3 found;
  // The search box reaches 0.5 m sideways, less than the wall's half thickness of 1 m, so it
  // cannot find the floor beside the wall. Its height of 5 takes in the space within the wall as
  // well.
  EXPECT_FALSE(nav().SamplePosition(Vec3(0, 0, 0), Vec3(0.5f, 5, 0.5f), found));
  EXPECT_TRUE(nav().SamplePosition(kGoal, Vec3(0.5f, 1, 0.5f), found));

  ASSERT_TRUE(agent.SetDestination(kGoal));
  const Transform& wall = FindGameObject("wall")->transform();
  Vec3 last = agent.transform().position();
  float travelled = 0;
  float closestToWall = 1e9f;
  // The predicate does the measuring as well as the waiting: each time it is evaluated it adds the
  // step just taken and updates the smallest gap to the wall. `last` keeps the latest position,
  // which the checks after the run read.
  const bool reached = world.RunUntil(
      [&] {
        const Vec3 now = agent.transform().position();
        travelled += glm::distance(last, now);
        last = now;
        // Going into the wall's own space takes out its yaw, so one pair of half extents serves
        // the straight and the turned courses.
        const Vec3 local = wall.InverseTransformPoint(now);
        // The larger of the two overshoots is the gap. At local (1.5, 0) it is max(0.5, -6) = 0.5,
        // and at the centre max(-1, -6) = -1. Diagonally off a corner it gives less than the true
        // distance, (1.3, 6.4) giving 0.4 instead of 0.5, so it errs on the strict side.
        const float outside =
            std::max(std::fabs(local.x) - 1.0f, std::fabs(local.z) - 6.0f);  // < 0: inside
        closestToWall = std::min(closestToWall, outside);
        return FlatDistance(now, kGoal) < 0.1f;
      },
      30);
  EXPECT_TRUE(reached) << "ended at " << last.x << ", " << last.z;
  EXPECT_GT(closestToWall, 0.1f);
  // The straight line is 16 m, so more than 17.6 m must be walked. Round the end of the unturned
  // wall the way is at least 9.2 + 2 + 9.2 = 20.4 m, which leaves the bound clear of rounding and
  // corner cutting.
  EXPECT_GT(travelled, glm::distance(kStart, kGoal) * 1.1f);
  EXPECT_NEAR(last.y, 0.0f, 0.15f);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Courses, AroundObstacle,
                         ::testing::Values(Course{"BoxWall", 0, false, false},
                                           Course{"TurnedBoxWall", 30, false, false},
                                           Course{"MeshWall", 0, true, false},
                                           Course{"MeshFloorTurnedMeshWall", -25, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- remaining distance and heading -----------------------------------------------------

TEST_F(NavTest, RemainingDistanceFallsAlongThePath) {
  Load("remaining", [](Scene&) {
    AddFloor();
    AddWall();
    AddAgent("walker", kStart);
  });
  NavAgent& agent = FindAgent("walker");
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  ASSERT_TRUE(agent.SetDestination(kGoal));
  // SetDestination only files a request here: the path is still pending when it returns, and until
  // it is found the distance stays infinite instead of falling back to the straight line.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_TRUE(std::isinf(agent.remainingDistance())) << "no path has been searched yet";

  world.RunUntil([&] { return !agent.pathPending(); }, 1);
  ASSERT_TRUE(agent.hasPath());
  // PathLength starts measuring at the point it is given, so the sum is the same whether or not
  // the corner list begins with the start itself; a repeated start adds zero.
  const float planned = PathLength(nav().FindPath(kStart, kGoal), kStart);
  EXPECT_GT(planned, glm::distance(kStart, kGoal) * 1.1f);
  EXPECT_NEAR(agent.remainingDistance(), planned, 0.5f);

  float previous = agent.remainingDistance();
  int samples = 0;
  // The cap of 100 samples ends the loop if the agent gets stuck, and the check for more than 10
  // samples afterwards makes sure the comparison inside really ran along the way.
  while (FlatDistance(agent.transform().position(), kGoal) > 0.1f && samples < 100) {
    world.RunFrames(15);
    const float now = agent.remainingDistance();
    // The comparison is strict, so an agent that stands still between two samples fails as surely
    // as one whose distance grows.
    EXPECT_LT(now, previous) << "sample " << samples;
    previous = now;
    ++samples;
  }
  EXPECT_LT(previous, 0.15f);
  EXPECT_GT(samples, 10);
}

// Two staggered walls make a slalom with more turns than the crowd keeps corners for, so the
// distance is first measured over the whole corridor and, past the turns, read from the
// corners the crowd steers by; at every point it is the length of a path searched afresh.
TEST_F(NavTest, RemainingDistanceIsThePathLengthOnAWindingCourse) {
  Load("slalom", [](Scene&) {
    AddFloor();
    // This wall covers z = -3 to 15 and so closes the upper part of the floor at x = -3; the next
    // covers z = -15 to 3 at x = 3. The agent has to pass below z = -3 first and then above z = 3.
    AddBox("lower wall", Vec3(-3, 1.5f, 6), Vec3(1, 3, 18), false);
    AddBox("upper wall", Vec3(3, 1.5f, -6), Vec3(1, 3, 18), false);
    AddAgent("walker", kStart);
  });
  NavAgent& agent = FindAgent("walker");
  // Rounding the two wall ends takes two turns each, four in all, which with the goal makes five
  // corners. With fewer the course would not exercise the change from one way of measuring to the
  // other.
  ASSERT_GE(nav().FindPath(kStart, kGoal).size(), 5u) << "the course has too few turns";
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunUntil([&] { return !agent.pathPending(); }, 1);
  ASSERT_TRUE(agent.hasPath());
  int samples = 0;
  while (FlatDistance(agent.transform().position(), kGoal) > 0.5f && samples < 200) {
    const Vec3 at = agent.transform().position();
    const float fresh = PathLength(nav().FindPath(at, kGoal), at);
    // The allowance has a fixed part and 2 % of the length: with 20 m to go it is 0.3 + 0.4 = 0.7
    // m, and it tightens towards 0.3 m near the goal.
    EXPECT_NEAR(agent.remainingDistance(), fresh, 0.3f + 0.02f * fresh)
        << "at " << at.x << ", " << at.z;
    world.RunFrames(5);
    ++samples;
  }
  EXPECT_GT(samples, 20);
  // The loop also ends after 200 samples, so arrival has to be checked separately.
  EXPECT_LT(FlatDistance(agent.transform().position(), kGoal), 0.5f) << "did not get there";
}

// A point asked for again after the mesh changed is looked up on the new mesh: the answer
// remembered from the old one (where the wall now stands) is not given again.
TEST_F(NavTest, ADestinationAskedAgainAfterARebuildLiesOnTheNewMesh) {
  NavAgent& agent = LoadWalker("rebuilt");
  const Vec3 point(0.2f, 0, 0);
  ASSERT_TRUE(agent.SetDestination(point));
  EXPECT_LT(FlatDistance(agent.destination(), point), 0.05f);
  // The wall has to be in the scene before Rebuild gathers it. It covers x = -1 to 1, so the point
  // asked for, at x = 0.2, is no longer on walkable ground.
  AddWall();
  ASSERT_TRUE(nav().Rebuild());
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(point));
  // The nearest floor now starts about 1 m from the centre line, on either side, hence the
  // absolute value; 0.95 allows for a small inaccuracy of the mesh edge. An answer kept from the
  // old mesh would give 0.2.
  EXPECT_GE(std::fabs(agent.destination().x), 0.95f) << "a destination inside the wall";
}

TEST_F(NavTest, AgentTurnsTowardsWhereItIsGoing) {
  Load("heading", [](Scene&) {
    AddFloor();
    NavAgent& a = AddAgent("walker", Vec3(0, 0, -10));
    a.transform().SetForward(kRight);  // facing +x, about to walk along +z
  });
  NavAgent& agent = FindAgent("walker");
  agent.angularSpeed = 90;
  ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, 10)));
  world.RunSeconds(0.5f);
  // Turning at 90 degrees a second, half a second turns at most 45 degrees.
  const Vec3 f = agent.transform().forward();
  // Rounding can bring the dot product of two unit vectors slightly above 1, where acos returns
  // NaN and both comparisons below would fail; the clamp prevents that.
  const float turned = glm::degrees(std::acos(std::clamp(glm::dot(f, kRight), -1.0f, 1.0f)));
  // The lower bound shows that the turn has begun, with room for a late start, and the upper one
  // that it keeps to angularSpeed instead of snapping round.
  EXPECT_GT(turned, 30.0f);
  EXPECT_LT(turned, 46.0f);
  // Two seconds in all would allow 180 degrees, twice the quarter turn needed. A dot product above
  // 0.99 means within about 8 degrees of +z, and the check on up() shows that the turn did not tip
  // the agent over.
  world.RunSeconds(1.5f);
  EXPECT_GT(glm::dot(agent.transform().forward(), kForward), 0.99f);
  EXPECT_NEAR(agent.transform().up().y, 1.0f, 1e-4f);
}

// ---- stopping -----------------------------------------------------------------------------

struct StopCase {
  const char* name;
  float stoppingDistance;
  bool autoBraking;
  float nearest, farthest;  // where it comes to rest, from the goal
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class Stopping : public NavTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, ComesToRestAtTheStoppingDistance) {
  const StopCase c = GetParam();
  NavAgent& agent = LoadWalker("stopping");
  agent.stoppingDistance = c.stoppingDistance;
  agent.autoBraking = c.autoBraking;
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunSeconds(1);
  // The agent must be moving before the wait for standstill starts; otherwise the wait would be
  // met at once by an agent that never set off.
  ASSERT_GT(glm::length(agent.velocity()), 1.0f);
  ASSERT_TRUE(world.RunUntil([&] { return glm::length(agent.velocity()) < 0.01f; }, 20));
  const float rest = FlatDistance(agent.transform().position(), kGoal);
  EXPECT_GE(rest, c.nearest);
  EXPECT_LE(rest, c.farthest);
  world.RunSeconds(1);
  // A second later it must be within a millimetre of the same spot, so a brief slow moment on the
  // way does not pass for rest. The path is kept even after arrival.
  EXPECT_NEAR(FlatDistance(agent.transform().position(), kGoal), rest, 1e-3f) << "it stays";
  EXPECT_TRUE(agent.hasPath());
}

// With braking the agent rests on the 2 m line, give or take a little. Without it, it is expected
// to roll on past the line and end 0.4 to 1.9 m from the goal, so the two ranges overlap only
// between 1.8 and 1.9.
INSTANTIATE_TEST_SUITE_P(Cases, Stopping,
                         ::testing::Values(StopCase{"AtTheGoal", 0, true, 0, 0.1f},
                                           StopCase{"BrakingShort", 2, true, 1.8f, 2.05f},
                                           StopCase{"CoastingIntoTheStop", 2, false, 0.4f, 1.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
  const char* name;
  bool whileRunning;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class SpeedZero : public NavTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedZero, KeepsTheAgentStill) {
  NavAgent& agent = LoadWalker("speed");
  // The two cases differ in when the speed drops to zero: before a destination exists, or after a
  // second of walking. Both then go through the same checks.
  if (!GetParam().whileRunning) agent.speed = 0;
  ASSERT_TRUE(agent.SetDestination(kGoal));
  if (GetParam().whileRunning) {
    world.RunSeconds(1);
    ASSERT_GT(FlatDistance(agent.transform().position(), kStart), 2.0f);
    agent.speed = 0;
  }
  // One frame lets the new speed take effect before the position is recorded. No braking distance
  // is granted beyond it: from here on the agent may drift by less than a millimetre.
  world.RunFrames(1);
  const Vec3 held = agent.transform().position();
  world.RunSeconds(2);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
  EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
  EXPECT_TRUE(agent.hasPath());

  // No new destination is given: the path has survived the standstill, and restoring the speed
  // alone must bring the agent to the goal.
  agent.speed = 3.5f;
  EXPECT_TRUE(RunUntilAt(agent, kGoal, 20));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedZero,
                         ::testing::Values(SpeedCase{"FromTheStart", false},
                                           SpeedCase{"WhileRunning", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, IsStoppedHaltsAndResumes) {
  NavAgent& agent = LoadWalker("stopped");
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunSeconds(1);
  agent.isStopped = true;
  // Unlike a speed of zero, isStopped is given up to two seconds to slow the agent down, so the
  // position is recorded only once it is at rest.
  ASSERT_TRUE(world.RunUntil([&] { return glm::length(agent.velocity()) < 0.01f; }, 2));
  const Vec3 held = agent.transform().position();
  world.RunSeconds(1);
  EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
  // More than 5 m short of the goal shows that the flag halted it midway and that it had not
  // simply arrived.
  EXPECT_GT(FlatDistance(held, kGoal), 5.0f);
  agent.isStopped = false;
  EXPECT_TRUE(RunUntilAt(agent, kGoal, 20));
}

TEST_F(NavTest, ResetPathForgetsTheDestination) {
  NavAgent& agent = LoadWalker("reset");
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunSeconds(1);
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  world.RunSeconds(2);
  // Two seconds have gone by for leftover speed to die away, and the distance below shows that it
  // did not walk on to the forgotten goal.
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  EXPECT_GT(FlatDistance(agent.transform().position(), kGoal), 5.0f);
}

// ---- following ----------------------------------------------------------------------------

class Mover : public Component {
 public:
  Vec3 velocity{0};
  // Scaling by the frame time makes the velocity metres per second whatever the frame rate.
  void Update() override { transform().Translate(velocity * Time::deltaTime(), true); }
};

// Sets its agent's destination to the target every frame, as chasing characters do.
class Chaser : public Component {
 public:
  Ref<GameObject> target;
  void Update() override {
    if (target) GetAgent().SetDestination(target->transform().position());
  }
  // Needs a NavAgent on the same object, since the result of the lookup is dereferenced directly.
  // The scene below adds the Chaser to an object that AddAgent made.
  NavAgent& GetAgent() { return *gameObject().GetComponent<NavAgent>(); }
};

TEST_F(NavTest, DestinationSetEveryFrameFollowsAMovingTarget) {
  Load("chase", [](Scene&) {
    AddFloor();
    AddWall();
    GameObject& target = CreateGameObject("target");
    // The target runs along z = -10, clear of the wall, which ends at z = -6. The chaser starts on
    // the other side at z = 8 and has twice its speed. After six seconds the target has covered 15
    // m and is at x = 5, well before the floor's edge at x = 15.
    target.transform().SetPosition(Vec3(-10, 0, -10));
    target.AddComponent<Mover>().velocity = Vec3(2.5f, 0, 0);
    NavAgent& agent = AddAgent("chaser", Vec3(-8, 0, 8));
    agent.speed = 5;
    agent.stoppingDistance = 1;
    agent.gameObject().AddComponent<Chaser>().target = target;
  });
  NavAgent& agent = FindAgent("chaser");
  GameObject& target = *FindGameObject("target");
  const Vec3 targetStart = target.transform().position();

  // It catches up within a few seconds and then keeps up with the target.
  world.RunSeconds(6);
  float worst = 0;
  for (int i = 0; i < 180; ++i) {
    world.RunFrames(1);
    worst =
        std::max(worst, FlatDistance(agent.transform().position(), target.transform().position()));
  }
  // The stopping distance of 1 m plus 0.6 m of lag behind a moving target. The worst frame counts,
  // so dropping back even briefly fails.
  EXPECT_LT(worst, 1.6f);
  EXPECT_GT(FlatDistance(target.transform().position(), targetStart), 15.0f);
  EXPECT_GT(FlatDistance(agent.transform().position(), targetStart), 12.0f)
      << "it must follow the target, not stop where it first was";

  target.GetComponent<Mover>()->velocity = Vec3(0);
  world.RunSeconds(2);
  const float rest = FlatDistance(agent.transform().position(), target.transform().position());
  EXPECT_LE(rest, 1.1f);
  // Once the target stands still the chaser must settle around its stopping distance: near enough,
  // but not run right up to it.
  EXPECT_GT(rest, 0.5f);
}

// ---- enabling and disabling ---------------------------------------------------------------

enum class Switch { Component, Object };

class Disabling : public NavTest, public ::testing::WithParamInterface<Switch> {
 protected:
  // Goes through the agent's own enabled flag or through its object's active flag, so the test
  // shows that both leave and rejoin the crowd alike.
  void SetOn(NavAgent& agent, bool on) {
    if (GetParam() == Switch::Component) {
      agent.SetEnabled(on);
    } else {
      agent.gameObject().SetActive(on);
    }
  }
};

TEST_P(Disabling, DisabledAgentStaysWhereItIsAndContinuesWhenEnabled) {
  NavAgent& agent = LoadWalker("disable");
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunSeconds(1);
  ASSERT_EQ(nav().crowdAgentCount(), 1);

  SetOn(agent, false);
  // No frame runs between switching off and these checks: the agent has to leave the crowd within
  // the call itself.
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  const Vec3 held = agent.transform().position();
  ASSERT_GT(FlatDistance(held, kStart), 2.0f);
  world.RunSeconds(1);
  // Compared exactly, since a disabled agent is not to be moved at all.
  EXPECT_EQ(agent.transform().position(), held);

  // Lifted off the ground while disabled: enabling puts it back on the mesh below.
  agent.transform().SetPosition(held + Vec3(0, 0.7f, 0));
  SetOn(agent, true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
  EXPECT_LT(FlatDistance(agent.transform().position(), held), 0.05f);
  // The destination set before the agent was disabled still holds, so it walks on without being
  // asked again.
  EXPECT_TRUE(RunUntilAt(agent, kGoal, 20));
}

INSTANTIATE_TEST_SUITE_P(Switches, Disabling, ::testing::Values(Switch::Component, Switch::Object),
                         [](const auto& info) {
                           return std::string(info.param == Switch::Component ? "Component"
                                                                              : "Object");
                         });

TEST_F(NavTest, MovingTheObjectFromCodeWarpsTheAgent) {
  NavAgent& agent = LoadWalker("warp");
  ASSERT_TRUE(agent.SetDestination(kGoal));
  world.RunSeconds(0.5f);
  agent.transform().SetPosition(Vec3(6, 0, 6));
  world.RunFrames(1);
  // The agent has to take over the new place instead of dragging the object back to where the
  // crowd last had it. The 0.2 m leaves room for the step it may already have made towards its
  // goal, which it keeps.
  EXPECT_LT(FlatDistance(agent.transform().position(), Vec3(6, 0, 6)), 0.2f);
  EXPECT_TRUE(RunUntilAt(agent, kGoal, 10));

  // A refused warp returns false and leaves the agent where it was, at the goal.
  EXPECT_FALSE(agent.Warp(Vec3(100, 0, 0))) << "far from any mesh";
  EXPECT_LT(FlatDistance(agent.transform().position(), kGoal), 0.1f);
  EXPECT_TRUE(agent.Warp(Vec3(-5, 0, 5)));
  EXPECT_LT(FlatDistance(agent.transform().position(), Vec3(-5, 0, 5)), 1e-3f);
}

// ---- agents without a mesh -----------------------------------------------------------------

TEST_F(NavTest, AgentPlacedBeforeTheMeshJoinsOnceItIsBuilt) {
  NavAgent& agent = AddAgent("early", kStart + Vec3(0, 0.3f, 0));
  EXPECT_FALSE(nav().hasMesh());
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(kGoal));
  world.RunFrames(10);
  // Without a mesh the agent does not touch its transform, so even the 0.3 m it hovers above the
  // ground is kept exactly.
  EXPECT_EQ(agent.transform().position(), kStart + Vec3(0, 0.3f, 0));

  AddFloor();
  ASSERT_TRUE(nav().Rebuild());
  // Rebuild itself takes the waiting agent in and sets it down on the floor, with no frame in
  // between. The refused destination was not kept, so it is set again below.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
  ASSERT_TRUE(agent.SetDestination(kGoal));
  EXPECT_TRUE(RunUntilAt(agent, kGoal, 20));

  // Without any source the mesh goes, and the agent with it.
  Destroy(*FindGameObject("floor"));
  // A frame passes so that the destruction has taken effect before Rebuild looks for sources;
  // finding none, it returns false.
  world.RunFrames(1);
  EXPECT_FALSE(nav().Rebuild());
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(kStart));
}

TEST_F(NavTest, TheLastLevelsMeshDoesNotCaptureTheNextLevelsAgents) {
  Load("first", [](Scene&) { AddFloor(); });
  ASSERT_TRUE(nav().hasMesh());
  // Just past the first floor's edge, but well inside the second floor: on the old mesh it
  // would have been pulled back to x = 14.6.
  const Vec3 spawn(15.5f, 0, 0);
  Load("second", [spawn](Scene&) {
    // This floor covers x = 14 to 44. The spawn point is 0.5 m beyond the first floor's edge at x
    // = 15 and 1.5 m inside this one, so a shift of more than a millimetre gives away the wrong
    // mesh.
    AddBox("floor", Vec3(29, -0.5f, 0), Vec3(30, 1, 30), true);
    AddAgent("walker", spawn);
  });
  NavAgent& agent = FindAgent("walker");
  ASSERT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(FlatDistance(agent.transform().position(), spawn), 1e-3f);
}

TEST_F(NavTest, CrowdTakesMoreThanAThousandAgents) {
  EXPECT_GE(nav().crowdCapacity(), 1024);
  Load("crowd", [](Scene&) {
    AddFloor();
    for (int i = 0; i < 1100; ++i) {
      // Rows of 33 agents, 0.8 m apart. The last, a1099, is in row 33 at column 10, that is at
      // (-5, 0, 13.4), with nobody beside it on the +x side it is sent towards.
      AddAgent("a" + std::to_string(i), Vec3(-13 + (i % 33) * 0.8f, 0, -13 + (i / 33) * 0.8f));
    }
  });
  EXPECT_EQ(nav().crowdAgentCount(), 1100);
  EXPECT_GE(nav().crowdCapacity(), 1100);
  NavAgent& last = FindAgent("a1099");
  EXPECT_TRUE(last.isOnNavMesh());
  ASSERT_TRUE(last.SetDestination(Vec3(13, 0, 13)));
  const Vec3 before = last.transform().position();
  world.RunFrames(30);
  // A small distance is enough: it shows that an agent beyond the first 1024 is really steered and
  // not merely counted.
  EXPECT_GT(glm::distance(last.transform().position(), before), 0.1f);
}

// ---- crowds crossing ---------------------------------------------------------------------

// Two blocks of agents two metres apart, one each side of a 60 x 40 m floor, swap sides row by
// row, so every agent meets the other block's agents of its row head-on and must step round.
// An agent leaves the floor on reaching its goal, as through a door, so that it stands in no
// one's way. Either side of the size from which the crowd steers with lighter avoidance, all
// must get through without walking through each other.
class CrossingCrowd : public NavTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrossingCrowd, SwapsSidesWithoutPassingThroughEachOther) {
  const int columns = GetParam();
  constexpr int kRows = 15;
  constexpr float kSpacing = 2.0f;
  constexpr float kRadius = 0.4f;
  std::vector<Vec3> goals;
  Load("crossing", [&](Scene&) {
    AddBox("floor", Vec3(0, -0.5f, 0), Vec3(60, 1, 40), true);
    for (int side : {-1, 1}) {
      for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < kRows; ++r) {
          // Integer division gives 7, so the rows run from z = -14 to 14. With ten columns x
          // reaches 28, still inside the floor's edge at 30.
          const Vec3 at(side * (10 + c * kSpacing), 0,
                        static_cast<float>(r - kRows / 2) * kSpacing);
          // The agent's number is the size of goals before its own goal is added, so agent "a17"
          // owns goals[17]. The checks below parse the name to find it, and swapping these two
          // lines would shift all of them by one.
          AddAgent("a" + std::to_string(goals.size()), at).radius = kRadius;
          goals.emplace_back(-at.x, 0, at.z);
        }
      }
    }
  });
  const int count = static_cast<int>(goals.size());
  ASSERT_EQ(nav().crowdAgentCount(), count);
  // Two columns make 2 * 2 * 15 = 60 agents and ten make 300. If kLargeCrowd moves outside that
  // range, this fails and the column counts need choosing anew.
  EXPECT_EQ(count > NavMeshSystem::kLargeCrowd, columns > 5) << "the cases straddle the size";
  std::vector<NavAgent*> walking;
  for (int i = 0; i < count; ++i) {
    walking.push_back(&FindAgent("a" + std::to_string(i)));
    ASSERT_TRUE(walking.back()->SetDestination(goals[i]));
  }

  float closest = 1e9f;
  const bool allThrough = world.RunUntil(
      [&] {
        // Each pair still walking is measured before arrivals are taken out, so the frame in which
        // an agent arrives counts too. With 300 agents that is 44850 pairs at first.
        for (size_t i = 0; i < walking.size(); ++i) {
          const Vec3 p = walking[i]->transform().position();
          for (size_t j = i + 1; j < walking.size(); ++j) {
            closest = std::min(closest, FlatDistance(p, walking[j]->transform().position()));
          }
        }
        std::erase_if(walking, [&](NavAgent* a) {
          const int index = std::stoi(a->gameObject().name().substr(1));
          if (FlatDistance(a->transform().position(), goals[index]) > 0.3f) return false;
          // Deactivating takes the agent out of the crowd but does not destroy it, and returning
          // true drops its pointer from the list, so later frames no longer measure against it.
          a->gameObject().SetActive(false);
          return true;
        });
        return walking.empty();
      },
      60.0f);
  EXPECT_TRUE(allThrough) << walking.size() << " of " << count << " agents are not through";
  // Crowded agents may press into each other a little (by a tenth of a body), never further:
  // a crowd steering without avoidance comes within about one radius.
  EXPECT_GT(closest, 1.8f * kRadius);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrossingCrowd, ::testing::Values(2, 10));

}  // namespace
}  // namespace hs::test
