/*
 * Runs pedestrians through a simulated world and checks three things: following a path on the
 * street, wandering between points in the stadium, and being knocked down by a bull's head. Each
 * test builds its ground, obstacles and points first, rebuilds the navigation mesh from them, then
 * creates the person and steps the world. The scene helpers from ActorTest supply the world, the
 * game manager and the record of cries heard. Timings are checked by running to just before and
 * just after the moment a change is due, so a change to a delay or speed in the controller shows
 * up here as a failed bound.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/Text.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/game/actors/ActorScenes.h"

namespace hs::test {
namespace {

// Measures on the ground plane and drops y, so the height of a person's origin or of a point does
// not count towards the distance.
float Flat(Vec3 a, Vec3 b) {
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

// Shared by the street, stadium and knock-down tests. The parameterised fixtures below derive from
// it, so a change to a helper here reaches them too.
class Civilians : public ActorTest {
 protected:
  void Street() { gm->currentEnvironment = Environment::Street; }

  // A path object whose children are the points, each with a path trigger on it.
  GameObject& Path(const std::vector<Vec3>& points) {
    // Children are added in the order of the points, so child i is points[i] and can be compared
    // with a person's pathCounter. The triggers are separate objects and not children of the path;
    // otherwise GetChild would count them as points.
    GameObject& path = CreateGameObject("path");
    for (const Vec3& p : points) {
      GameObject& point = CreateGameObject("point", &path.transform());
      point.transform().SetPosition(p);
      // The box is 2 m high and centred 1 m above the point, so it stands on the ground and spans
      // y from 0 to 2.
      triggers.push_back(&Box("pathTrigger", StaticObjects::PathTrigger, p + Vec3(0, 1, 0),
                              Vec3(1.5f, 2, 1.5f), true));
    }
    return path;
  }

  // A bull's head that sweeps along z through x = 0 and back, as often as asked.
  GameObject& Head(Vec3 from) {
    GameObject& head = CreateGameObject("bullHead");
    head.SetTag(StaticObjects::Head);
    head.transform().SetPosition(from);
    // Kinematic, so the head goes exactly where Sweep puts it and is not slowed or turned aside by
    // the body it hits.
    head.AddComponent<Rigidbody>(300.0f).SetKinematic(true);
    head.AddComponent<SphereCollider>(0.35f);
    return head;
  }
  void Sweep(GameObject& head, Vec3 from, Vec3 to, int frames) {
    auto& body = *head.GetComponent<Rigidbody>();
    for (int i = 1; i <= frames; ++i) {
      // The count starts at 1, so the last step lands exactly on the end point. From z -3 to 3 in
      // 20 frames is 0.3 m a frame. Each MovePosition needs a world frame after it, or the next
      // call would replace the move before physics had seen it.
      body.MovePosition(from + (to - from) * (static_cast<float>(i) / frames));
      world.RunFrames(1);
    }
  }

  std::vector<GameObject*> triggers;
};

// ---- street -------------------------------------------------------------------------------

TEST_F(Civilians, AStreetPersonRunsItsPathAndLoopsToTheFirstPoint) {
  Street();
  Ground();
  // The way back from the last point to the first runs along x + z = 10 and passes about 7 m from
  // the origin, so the loop does not cross the start trigger again.
  const std::vector<Vec3> points{{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  GameObject& path = Path(points);
  // The level puts a trigger where the person starts; it sends it to the path's first point.
  GameObject& start =
      Box("startTrigger", StaticObjects::PathTrigger, Vec3(0, 1, 0), Vec3(1.5f, 2, 1.5f), true);
  // The mesh has to exist before the person does, since the person's agent finds its way on it.
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0));
  person.path = path;
  // -1 stands for no point taken yet; the start trigger raises it to 0, the index of the first
  // child.
  ASSERT_EQ(person.pathCounter, -1);

  std::vector<int> counters;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // Notes a value when it differs from the last one, so frames spent running between points
        // add nothing. Five entries cover one whole loop and the first two points of the next.
        if (counters.empty() || counters.back() != person.pathCounter)
          counters.push_back(person.pathCounter);
        return counters.size() >= 5;
      },
      30));
  EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_TRUE(start.activeSelf()) << "shown again long since";

  // Back to the last point: entering its trigger heads for the first point again.
  ASSERT_TRUE(world.RunUntil([&] { return person.pathCounter == 2; }, 30));
  // Waiting for 2 first matters: the counter stood at 1 above, and the change from 2 to 0 is the
  // wrap being tested.
  ASSERT_TRUE(world.RunUntil([&] { return person.pathCounter == 0; }, 30));
  EXPECT_EQ(person.target.Get(), &path.transform().GetChild(0)->gameObject());
  // The agent's destination is a place on the mesh and may lie slightly off the point, hence the
  // tolerance.
  EXPECT_LT(Flat(person.agent->destination(), points[0]), 0.2f);
  const float away = Flat(person.transform().position(), points[0]);
  world.RunSeconds(0.5f);
  // A right target is not enough: the person must also have closed more than a metre of the
  // distance within half a second.
  EXPECT_LT(Flat(person.transform().position(), points[0]), away - 1) << "and runs there";
}

TEST_F(Civilians, ATakenPathTriggerHidesForTwoSeconds) {
  Street();
  Ground();
  // One point, 20 m off, keeps the person running straight on while the hidden trigger waits to
  // come back.
  GameObject& path = Path({{0, 0, 20}});
  GameObject& start =
      Box("startTrigger", StaticObjects::PathTrigger, Vec3(0, 1, 0), Vec3(1.5f, 2, 1.5f), true);
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0));
  person.path = path;
  ASSERT_TRUE(world.RunUntil([&] { return !start.activeSelf(); }, 1));
  EXPECT_EQ(person.pathCounter, 0);
  // The waits of 1.9 s and 0.2 s put the two checks on either side of the two-second mark.
  world.RunSeconds(1.9f);
  EXPECT_FALSE(start.activeSelf());
  world.RunSeconds(0.2f);
  EXPECT_TRUE(start.activeSelf());
  // The trigger reaches to z 0.75. A person already beyond z 5 cannot be standing in it when it
  // reappears, so it is not taken a second time.
  EXPECT_GT(person.transform().position().z, 5) << "gone on towards the path, not back inside";
  EXPECT_EQ(person.pathCounter, 0);
}

// Each case gives the state of the level before the person reaches the line and the text that must
// be on show afterwards.
struct FailCase {
  const char* name;
  bool levelAlreadyOver;
  const char* reasonShown;
};
void PrintTo(const FailCase& c, std::ostream* os) {
  *os << c.name;
}

class FailPoint : public Civilians, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailPoint, APersonReachingTheFinishLineFailsTheLevel) {
  const FailCase c = GetParam();
  Street();
  Ground();
  gm->failReasonText = CreateGameObject("failReason").AddComponent<Text>();
  GameObject& path = Path({{0, 0, 12}});
  // The box spans z 5.5 to 6.5 and is 10 m wide, so a straight run from the origin to the point at
  // z 12 has to pass through it.
  Box("finishLine", StaticObjects::FailPoint, Vec3(0, 1, 6), Vec3(10, 2, 1), true);
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0));
  person.path = path;
  person.pathCounter = -1;
  // The earlier failure has to come before the run, so the finish line meets a level that is
  // already over and must leave its reason standing.
  if (c.levelAlreadyOver) gm->MissionFail(FailReason::TimesUp);  // the time ran out first
  Box("startTrigger", StaticObjects::PathTrigger, Vec3(0, 1, 0), Vec3(1.5f, 2, 1.5f), true);

  // At z 7 the person is past the far side of the line, so its trigger has had its chance in both
  // cases.
  ASSERT_TRUE(world.RunUntil([&] { return person.transform().position().z > 7; }, 10));
  EXPECT_TRUE(gm->isGameOver());
  EXPECT_EQ(gm->failReasonText->text, c.reasonShown);
}

INSTANTIATE_TEST_SUITE_P(Street, FailPoint,
                         ::testing::Values(FailCase{"DuringPlay", false, "Level Failed"},
                                           FailCase{"AfterTheLevelEnded", true, "Time's Up"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stadium ------------------------------------------------------------------------------

TEST_F(Civilians, APersonFacingAWallDipsItsSpeedOncePerRecovery) {
  Ground();
  // A wall across the whole floor; both wander points lie behind it.
  GameObject& wall = Box("wall", "Untagged", Vec3(0, 1.5f, 5), Vec3(60, 3, 1));
  // This makes the wall known to the navigation mesh, and so it must be added before the rebuild.
  // The test after this one leaves it out on purpose.
  wall.AddComponent<NavMeshSource>(Vec3(60, 3, 1), false);
  GameObject& w = CreateGameObject("waypoints");
  auto& manager = w.AddComponent<WaypointsManager>();
  for (float x : {-5.0f, 5.0f}) {
    GameObject& point = CreateGameObject("wanderPoint");
    point.transform().SetPosition(Vec3(x, 0, 12));
    manager.waypoints.emplace_back(point);
  }
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0));

  world.RunFrames(1);
  ASSERT_TRUE(person.agent);
  // The first frame leaves the speed 9.9 under its base, so a person with a base of 13 reads 3.1
  // here. Adding 9.9 back recovers the base without knowing which whole number was drawn.
  const float base = person.agent->speed + 9.9f;  // the first dip and its first step
  EXPECT_NEAR(base, std::round(base), 1e-4f);
  EXPECT_GE(base, 12);
  EXPECT_LE(base, 14);

  std::vector<int> dipFrames;
  int targetChanges = 0;
  float last = person.agent->speed;
  GameObject* lastTarget = person.target.Get();
  float lowest = last;
  for (int frame = 2; frame <= 250; ++frame) {
    world.RunFrames(1);
    const float now = person.agent->speed;
    // Recovery raises the speed in small steps, so a fall of more than 1 within a frame can only
    // be a new dip. The dip of frame 1 is not in the list, because the loop starts at frame 2.
    if (now < last - 1) dipFrames.push_back(frame);
    lowest = std::min(lowest, now);
    // The remaining 9.9 comes back over frames 2 to 100, which is 0.1 a frame.
    if (frame == 100) {
      EXPECT_NEAR(now, base, 1e-3f) << "climbed back over 100 physics steps";
    }
    targetChanges += person.target.Get() != lastTarget;
    lastTarget = person.target.Get();
    last = now;
  }
  // The recovery ends after frame 100; the next look ahead, at most kLookAheadFrames later
  // (a person that has just turned from the wall looks less often), dips again.
  constexpr int kLook = HumanController::kLookAheadFrames;
  // Dips are at least 100 frames apart, so with the next ones from frame 101 and frame 201 on, a
  // third could not come before frame 301, after the loop has ended.
  ASSERT_EQ(dipFrames.size(), 2u) << "one dip per recovery, though the ray hits at every look";
  EXPECT_GE(dipFrames[0], 101);
  EXPECT_LT(dipFrames[0], 101 + kLook);
  EXPECT_GE(dipFrames[1] - dipFrames[0], 100);
  EXPECT_LT(dipFrames[1] - dipFrames[0], 100 + kLook);
  // A second dip during a recovery would push the speed below the value read after frame 1.
  EXPECT_NEAR(lowest, base - 9.9f, 1e-3f) << "dips never stack";
  EXPECT_GT(targetChanges, 50) << "a new random point is chosen at every look the wall is ahead";
  EXPECT_LT(person.transform().position().z, 5) << "the wall holds the person on its side";
}

// A wall the navigation mesh knows nothing of (a prop's collider) is seen by the look ahead
// alone. A row of people facing it, two on each frame of the look-ahead cycle, with one
// point behind the wall and one behind them: looking ahead, they keep changing their minds
// while the wall is ahead and seldom come up to it; without looking, whoever picks the point
// behind the wall presses against it from then on (half of them, half of the time).
TEST_F(Civilians, PeopleLookingAheadInTurnsKeepOffAWallTheMeshDoesNotKnow) {
  Ground();
  constexpr float kWallFace = 8.5f;
  // The box is 1 m deep, so its centre sits half a metre beyond the face. It gets no
  // NavMeshSource, so agents will plan straight through it.
  Box("prop wall", "Untagged", Vec3(0, 1.5f, kWallFace + 0.5f), Vec3(60, 3, 1));
  GameObject& w = CreateGameObject("waypoints");
  auto& manager = w.AddComponent<WaypointsManager>();
  for (float z : {22.0f, -22.0f}) {
    GameObject& point = CreateGameObject("wanderPoint");
    point.transform().SetPosition(Vec3(0, 0, z));
    manager.waypoints.emplace_back(point);
  }
  ASSERT_TRUE(nav().Rebuild());
  std::vector<HumanController*> row;
  for (int i = 0; i < 2 * HumanController::kLookAheadFrames; ++i) {
    // Eight columns 4 m apart, from x -14 to 14. The modulo sends person 8 back to the first
    // column, so a longer row doubles up instead of running off to the side.
    row.push_back(&Person(Vec3(-14 + 4 * float(i % 8), 0, 0)));
  }
  constexpr int kFrames = 360;
  int atTheWall = 0;
  float closest = 1e9f;
  for (int frame = 0; frame < kFrames; ++frame) {
    world.RunFrames(1);
    for (const HumanController* p : row) {
      const float gap = kWallFace - p->transform().position().z;
      closest = std::min(closest, gap);
      // The gap is taken from the person's centre, so touching the wall still leaves a positive
      // gap. The comparison adds 1 for each person near the wall in each frame.
      atTheWall += gap < 1.4f;  // a person's half width and a little
    }
  }
  EXPECT_GT(closest, 0.0f) << "a person ran into the wall";
  // The bound is a share of all person-frames: for eight people over 360 frames, 2880 in all,
  // fewer than 1152 may be spent at the wall.
  EXPECT_LT(float(atTheWall) / float(kFrames * row.size()), 0.4f)
      << "people stood at the wall as if they never looked";
}

TEST_F(Civilians, AStadiumPersonWandersFromPointToPoint) {
  Ground();
  GameObject& w = CreateGameObject("waypoints");
  auto& manager = w.AddComponent<WaypointsManager>();
  std::vector<GameObject*> points;
  // Both points lie about 17 m from the start, so the person has to travel before either counts as
  // reached.
  for (Vec3 p : {Vec3(-12, 0, -12), Vec3(12, 0, 12)}) {
    GameObject& point = CreateGameObject("wanderPoint");
    point.transform().SetPosition(p);
    manager.waypoints.emplace_back(point);
    points.push_back(&point);
  }
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0), 0);
  // With no ray origin the look ahead plays no part, and what is left is plain wandering.
  person.raycastPos.Reset();  // nothing ahead to look at
  int reached = 0;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        for (GameObject* p : points)
          reached += Flat(person.transform().position(), p->transform().position()) < 1.2f;
        return reached > 0;
      },
      20));
  EXPECT_GE(person.agent->speed, 12) << "a speed of 12, 13 or 14 back after the dip";
  // The small margin allows for rounding error from adding up many small speed steps.
  EXPECT_LE(person.agent->speed, 14.001f);
}

// ---- knocked down -------------------------------------------------------------------------

class KnockedDown : public Civilians, public ::testing::WithParamInterface<Gender> {};

TEST_P(KnockedDown, APersonCriesOnceFallsAndLeavesTheMap) {
  const Gender gender = GetParam();
  Ground();
  GameObject& w = CreateGameObject("waypoints");
  GameObject& spot = CreateGameObject("wanderPoint");
  // The one wander point is 0.2 m away, so the person stays in the path of the head.
  spot.transform().SetPosition(Vec3(0, 0, 0.2f));
  w.AddComponent<WaypointsManager>().waypoints.emplace_back(spot);
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0), 0, gender);
  person.raycastPos.Reset();
  auto& marker = person.gameObject().AddComponent<MinimapMarker>();
  // The plain references to the person and its marker are good only while the object lives. This
  // Ref can still be asked after the object has gone, which the last check needs.
  Ref<GameObject> personObject = person.gameObject();
  world.RunFrames(5);

  const Vec3 from(0, 1, -3), to(0, 1, 3);
  GameObject& head = Head(from);
  Sweep(head, from, to, 20);
  ASSERT_TRUE(person.isDead());
  Sweep(head, to, from, 20);
  // The two extra sweeps must not cause a second cry; the counts below stay at one.
  Sweep(head, from, to, 20);  // and through the fallen body again

  const Heard heard = Listen();
  EXPECT_EQ(heard.male, gender == Gender::Male ? 1 : 0);
  EXPECT_EQ(heard.female, gender == Gender::Female ? 1 : 0);
  EXPECT_FALSE(person.gameObject().GetComponent<CapsuleCollider>()->enabled());
  EXPECT_FALSE(person.agent->enabled()) << "the limbs have the body now";
  EXPECT_TRUE(person.animator->GetBool("dead"));
  EXPECT_EQ(person.animator->transform().localPosition(), Vec3(0));
  EXPECT_EQ(person.gameObject().GetComponent<Rigidbody>()->constraints(),
            RigidbodyConstraints::FreezeRotation)
      << "it lies as it fell";
  EXPECT_FLOAT_EQ(person.gameObject().GetComponent<Rigidbody>()->drag(), 2);
  // Walking to its wander point would take the person no further than about 0.2, so anything past
  // 0.3 comes from the blow.
  EXPECT_GT(person.transform().position().z, 0.3f) << "thrown away from the bull";
  EXPECT_EQ(gm->killsCounter, 0) << "the bull counts its kills, not the person";

  EXPECT_TRUE(marker.visible) << "the marker stays for two seconds";  // 1.2 s after the hit
  // The sweeps took 60 frames of 0.02 s. This wait passes the two-second mark for the marker, the
  // next stops short of five seconds, and the last goes beyond it.
  world.RunSeconds(1.0f);
  EXPECT_FALSE(marker.visible);
  world.RunSeconds(2.6f);
  EXPECT_TRUE(personObject) << "still there 4.8 s after the hit";
  world.RunSeconds(0.4f);
  EXPECT_FALSE(personObject) << "a stadium person goes 5 s after the hit";
}

INSTANTIATE_TEST_SUITE_P(Stadium, KnockedDown, ::testing::Values(Gender::Male, Gender::Female),
                         [](const auto& info) {
                           return info.param == Gender::Male ? "Male" : "Female";
                         });

TEST_F(Civilians, AStreetPersonStaysWhereItFell) {
  Street();
  Ground();
  // No path and no waypoints are set up, so the person stays at the origin for the head to hit.
  ASSERT_TRUE(nav().Rebuild());
  HumanController& person = Person(Vec3(0));
  Ref<GameObject> personObject = person.gameObject();
  world.RunFrames(2);
  GameObject& head = Head(Vec3(0, 1, -3));
  Sweep(head, Vec3(0, 1, -3), Vec3(0, 1, 3), 20);
  ASSERT_TRUE(person.isDead());
  // Longer than the five seconds after which a stadium person is removed.
  world.RunSeconds(6);
  ASSERT_TRUE(personObject);
  EXPECT_GT(person.transform().position().y, -0.5f) << "lying on the ground, not through it";
  EXPECT_LT(glm::length(person.gameObject().GetComponent<Rigidbody>()->velocity()), 0.05f)
      << "at rest";
  EXPECT_EQ(Listen().male, 1);
}

TEST_F(Civilians, OnlyAHeadKnocksAPersonDown) {
  Ground();
  ASSERT_TRUE(nav().Rebuild());
  gm->currentEnvironment = Environment::Street;  // no wandering off
  HumanController& person = Person(Vec3(0));
  world.RunFrames(2);
  GameObject& flank = Head(Vec3(0, 1, -3));
  // Shape, mass and movement are those of a real head, so the tag alone makes the difference.
  flank.SetTag("Untagged");
  Sweep(flank, Vec3(0, 1, -3), Vec3(0, 1, 3), 20);
  EXPECT_FALSE(person.isDead());
  EXPECT_EQ(Listen().male, 0);
}

}  // namespace
}  // namespace hs::test
