// The home scene's background movers: boats, turning props and strolling people.
#include <gtest/gtest.h>

#include "game/actors/MenuProps.h"
#include "game/actors/WaypointsManager.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace hs::test {
namespace {

// Builds small scenes in code, runs the simulated world for a set time or number of frames, then
// compares transforms and targets with worked-out values. The two helpers below supply the boat
// scenes, and the walker scene reuses the point builder for its single goal. Components get their
// points or curve before the first frame runs, so each mover starts with its setup complete.
class MenuPropsTest : public NavTest {};

// Children are created in the order of the spots, so GetChild(i) is spots[i]; an empty list gives
// a parent with no children.
GameObject& PointsAt(const std::vector<Vec3>& spots) {
  GameObject& points = CreateGameObject("points");
  for (size_t i = 0; i < spots.size(); ++i) {
    GameObject& p = CreateGameObject("p" + std::to_string(i), &points.transform());
    p.transform().SetPosition(spots[i]);
  }
  return points;
}

Boats& Boat(Vec3 at, GameObject* points) {
  GameObject& o = CreateGameObject("boat");
  o.transform().SetPosition(at);
  Boats& boat = o.AddComponent<Boats>();
  boat.waypoints = points;
  return boat;
}

TEST_F(MenuPropsTest, ABoatWithOnePointCruisesThereAndStays) {
  GameObject& points = PointsAt({{20, 0, 0}});
  Boats& boat = Boat({0, 0, 0}, &points);
  world.RunSeconds(1);
  const Vec3 halfway = boat.transform().position();
  EXPECT_NEAR(halfway.x, 10, 0.3f) << "10 m/s";
  // For a unit quaternion w is the cosine of half the turn, so below 0.99 means more than about 16
  // degrees.
  EXPECT_LT(boat.transform().rotation().w, 0.99f) << "it turns toward the point";
  // The 20 m trip takes about 2 s, so at 4 s in total the boat has had time to overshoot or leave.
  world.RunSeconds(3);
  EXPECT_NEAR(glm::distance(boat.transform().position(), Vec3(20, 0, 0)), 0, 1e-3f);
  EXPECT_EQ(boat.currentWaypoint(), points.transform().GetChild(0));
}

TEST_F(MenuPropsTest, BoatsAndWalkersWithoutPointsStandStill) {
  // A parent without children and a null parent are separate cases; both must leave the boat
  // unmoved.
  GameObject& empty = CreateGameObject("none");
  Boats& idle = Boat({3, 0, 4}, &empty);
  Boats& unset = Boat({5, 0, 4}, nullptr);
  AddFloor();
  NavAgent& agent = AddAgent("walker", kStart);
  HumanMainMenu& walker = agent.gameObject().AddComponent<HumanMainMenu>();
  world.RunSeconds(1);
  EXPECT_EQ(idle.transform().position(), Vec3(3, 0, 4));
  EXPECT_EQ(unset.transform().position(), Vec3(5, 0, 4));
  EXPECT_FALSE(walker.target);
  EXPECT_LT(FlatDistance(agent.transform().position(), kStart), 1e-3f);
}

TEST_F(MenuPropsTest, AWalkerThatArrivesPicksItsNextPointInTheSameFrame) {
  Load("walk", [](Scene&) {
    AddFloor();
    GameObject& points = PointsAt({kGoal});
    auto& manager = points.AddComponent<WaypointsManager>();
    manager.waypoints.emplace_back(&points.transform().GetChild(0)->gameObject());
    AddAgent("walker", kStart).gameObject().AddComponent<HumanMainMenu>();
  });
  NavAgent& agent = FindAgent("walker");
  world.RunFrames(1);
  HumanMainMenu& walker = *agent.gameObject().GetComponent<HumanMainMenu>();
  ASSERT_TRUE(walker.target) << "no distance left at the start: it picks at once";
  ASSERT_TRUE(RunUntilAt(agent, kGoal, 15));
}

TEST_F(MenuPropsTest, ARotatorTurnsByTheCurveTimesItsSpeedEveryFrame) {
  const struct {
    float curveValue, speed, degreesPerFrame;
  } cases[] = {{0, 5, 0}, {1, 2, 2}, {0.5f, 3, 1.5f}};
  for (const auto& c : cases) {
    GameObject& o = CreateGameObject("sign");
    Rotator& r = o.AddComponent<Rotator>();
    // A constant curve makes the result independent of the time passed in: 0.5 * 3 gives 1.5
    // degrees a frame, 15 after ten frames.
    r.curve = [v = c.curveValue](float) { return v; };
    r.speed = c.speed;
    world.RunFrames(10);
    EXPECT_NEAR(o.transform().eulerAngles().y, 10 * c.degreesPerFrame, 1e-2f) << c.curveValue;
    Destroy(o);
    world.RunFrames(1);
  }
}

}  // namespace
}  // namespace hs::test
