// The arenas' navigation meshes, built by the real Recast path when the scene loads: every
// point a level or a person may head for is reachable from the bull's start, nothing beyond
// the walls is, and people really run the street's paths and wander the ring.
#include <gtest/gtest.h>

#include "content/art/ArenaLayout.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavAgent.h"
#include "game/actors/HumanController.h"
#include "game/core/LevelLoader.h"
#include "tests/content/art/ContentTest.h"

namespace hs::test {
namespace {

// Loads an arena, asks its navigation mesh for paths and nearby points, and then lets people walk
// on it. The mesh tests collect points from the scene and the level files and check them with
// Reachable and OnMesh; the people tests let the world run and look at where a person ended up.
// Distances are taken on the ground plane, so a height difference between a marker and the mesh
// does not count as a miss.
float Flat(Vec3 a, Vec3 b) {
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

class ArenaNavigation : public ArenaTest {
 protected:
  // The path from `from` ends at `to` (it ends as near as the mesh allows otherwise).
  ::testing::AssertionResult Reachable(Vec3 from, Vec3 to) {
    // An unreachable target can still give a path, one that stops at the nearest point, so a
    // non-empty path proves nothing until its end is compared with `to`.
    const std::vector<Vec3> path = nav().FindPath(from, to);
    if (path.empty())
      return ::testing::AssertionFailure() << "no path from " << from.x << "," << from.z;
    const float miss = Flat(path.back(), to);
    // Half a metre allows for the mesh keeping back from edges and for its coarse shape.
    if (miss > 0.5f) {
      return ::testing::AssertionFailure()
             << "path to " << to.x << "," << to.z << " ends " << miss << " m short";
    }
    return ::testing::AssertionSuccess();
  }
  bool OnMesh(Vec3 p) {
    Vec3 found;
    // The search box is narrow sideways and tall: 0.3 m keeps a point beyond a wall from snapping
    // to the mesh inside it, while 2 m forgives a marker's height.
    return nav().SamplePosition(p, Vec3(0.3f, 2, 0.3f), found);
  }
  LevelSet Levels() {
    LevelSetResult r = LevelLoader::LoadFolder(LevelFolder());
    // This does not stop the test on failure, so callers may go on with an incomplete set of
    // levels.
    EXPECT_TRUE(r.ok());
    return r.levels;
  }
};

TEST_F(ArenaNavigation, StadiumSpawnsWanderPointsGiftsAndLevelPosesAreConnected) {
  LoadArenas(true, false);
  ASSERT_TRUE(nav().hasMesh());
  const Vec3 start = stadium.bullStart->transform().position();
  std::vector<Vec3> points;
  for (GameObject* s : stadium.spawns) points.push_back(s->transform().position());
  for (Transform* w : stadium.wanderPoints->transform().children()) points.push_back(w->position());
  for (GameObject* g : stadium.gifts) points.push_back(g->transform().position());
  const LevelSet levels = Levels();
  for (const auto& l : levels.Of<StadiumBullLevelInfo>()) {
    points.push_back(l.bullInstantiatePos.position);
    for (const Pose& p : l.humanPos) points.push_back(p.position);
  }
  ASSERT_GT(points.size(), 40u);
  for (const Vec3& p : points) {
    EXPECT_TRUE(Reachable(start, p));
    EXPECT_TRUE(Reachable(p, points.front()));
  }
}

// The human levels: the player can run its route (start, then each checkpoint in turn, or up
// to the finish line), and every computer bull can run to the player's start, so a player who
// stands still is caught.
TEST_F(ArenaNavigation, HumanRoutesAndEveryBullsRunToThePlayerAreConnected) {
  LoadArenas(true, true);
  ASSERT_TRUE(nav().hasMesh());
  const LevelSet levels = Levels();
  int routes = 0;
  for (const auto& l : levels.Of<StadiumPlayerLevelInfo>()) {
    Vec3 at = l.playerStartPos.position;
    for (const Pose& c : l.checkPointPos) {
      EXPECT_TRUE(Reachable(at, c.position));
      at = c.position;
    }
    for (const Pose& b : l.bullInstantiatePos) {
      EXPECT_TRUE(Reachable(b.position, l.playerStartPos.position));
    }
    ++routes;
  }
  for (const auto& l : levels.Of<StreetPlayerLevelInfo>()) {
    EXPECT_TRUE(Reachable(l.playerStartPos.position, l.endPointPos.position));
    for (const Pose& b : l.bullInstantiatePos) {
      EXPECT_TRUE(Reachable(b.position, l.playerStartPos.position));
    }
    ++routes;
  }
  EXPECT_EQ(routes, LevelCounts::kOther + LevelCounts::kStreet);
}

TEST_F(ArenaNavigation, NothingBeyondTheBarrierIsWalkable) {
  LoadArenas(true, false);
  ASSERT_TRUE(nav().hasMesh());
  // Shows that the sampling finds the mesh where there is one; without it the misses below could
  // have another cause.
  EXPECT_TRUE(OnMesh({0, 0, 0}));
  // Eight directions, 3 m outside the ring: 0 degrees tests x = radius + 3, z = 0.
  for (float a = 0; a < 360; a += 45) {
    const float r = art::Stadium::kRingRadius + 3;
    EXPECT_FALSE(OnMesh({r * std::cos(glm::radians(a)), 0, r * std::sin(glm::radians(a))})) << a;
  }
}

TEST_F(ArenaNavigation, StreetPathPointsStartsGiftsAndFinishesAreConnected) {
  LoadArenas(false, true);
  ASSERT_TRUE(nav().hasMesh());
  const Vec3 start = street.bullStart->transform().position();
  std::vector<Vec3> points;
  for (GameObject* path : street.paths) {
    for (Transform* p : path->transform().children()) points.push_back(p->position());
  }
  for (GameObject* g : street.gifts) points.push_back(g->transform().position());
  const LevelSet levels = Levels();
  for (const auto& l : levels.Of<LevelInfo>()) {
    points.push_back(l.bullPos.position);
    points.push_back(l.endPointPos.position);
    for (const Pose& p : l.humanStartPositions) points.push_back(p.position);
  }
  ASSERT_EQ(street.paths.size(), size_t(art::Street::kPaths));
  for (const Vec3& p : points) {
    EXPECT_TRUE(Reachable(start, p));
    EXPECT_TRUE(Reachable(p, start));
  }
  // The houses are in the way, not walked on.
  EXPECT_FALSE(OnMesh(art::Street::kStreetOrigin + Vec3(16, 0, 60)));
}

TEST_F(ArenaNavigation, TheTwoArenasInOneSceneStayApart) {
  LoadArenas(true, true);
  ASSERT_TRUE(nav().hasMesh());
  const Vec3 ring = stadium.bullStart->transform().position();
  const Vec3 road = street.bullStart->transform().position();
  EXPECT_TRUE(Reachable(ring, art::StadiumWanderPoint(3)));
  EXPECT_TRUE(Reachable(road, art::Street::PathPoint(2, 9)));
  // Both arenas share one mesh but form separate islands. Either no path at all or one that ends
  // short of the road counts as apart.
  EXPECT_FALSE(Reachable(ring, road));
}

// People through the real person controller on the built arenas.
class PeopleInTheArenas : public ArenaNavigation {
 protected:
  // The person starts with no rotation and the caller sets its route afterwards, so that has to
  // happen before the world runs.
  HumanController& Release(const char* prefab, Vec3 at) {
    GameObject& o = Instantiate(*Prefabs::Find(prefab), at, Quat(1, 0, 0, 0));
    return *o.GetComponent<HumanController>();
  }
};

TEST_F(PeopleInTheArenas, AStreetRunnerFollowsItsPathTriggersUpTheRoad) {
  LoadArenas(false, true);
  const int startPoint = 2;
  HumanController& runner = Release("CivilianFemale1", art::Street::PathPoint(1, startPoint));
  runner.environment = Environment::Street;
  runner.path = street.paths[1];
  // Path and counter must agree with the place of release: the runner stands at point 2 of path 1
  // and counts from there.
  runner.pathCounter = startPoint;
  world.RunSeconds(6);
  // In 6 seconds the counter must go from 2 to at least 4, so one lucky trigger is not enough.
  EXPECT_GE(runner.pathCounter, startPoint + 2);
  const Vec3 at = runner.transform().position();
  // Checks the real position too, since a counter could rise without the runner moving: it must be
  // past point 3.
  EXPECT_GT(at.z, art::Street::PathPoint(1, startPoint + 1).z);
  EXPECT_LT(std::abs(at.x - art::Street::PathPoint(1, 0).x), 1.5f) << "it keeps to its own lane";
}

TEST_F(PeopleInTheArenas, AStadiumWandererRoamsTheRingAndStaysInsideIt) {
  LoadArenas(true, false);
  HumanController& walker = Release("CivilianMale2", art::StadiumSpawnPoint(0));
  const Vec3 from = walker.transform().position();
  float farthest = 0, widest = 0;
  // Sampled twice a second for 4 seconds, because a wanderer may turn back and end near its start.
  for (int i = 0; i < 8; ++i) {
    world.RunSeconds(0.5f);
    const Vec3 p = walker.transform().position();
    farthest = std::max(farthest, Flat(p, from));
    // Distance from the world's origin, which is the middle of the ring; `farthest` is measured
    // from the release point instead.
    widest = std::max(widest, glm::length(Vec2(p.x, p.z)));
  }
  EXPECT_GT(farthest, 5.0f);
  EXPECT_LT(widest, art::Stadium::kRingRadius);
}

}  // namespace
}  // namespace hs::test
