// The level files of every arena and side, read by the real loader with the prefab check on,
// and checked against the arenas they are played in.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/art/ArenaLayout.h"
#include "content/art/ArtPrefabs.h"
#include "content/art/Seesaw.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelLoader.h"
#include "game/core/StaticObjects.h"
#include "tests/content/art/ContentTest.h"

namespace hs::test {
namespace {

LevelSet LoadAll() {
  art::RegisterArtPrefabs();
  LevelSetResult result = LevelLoader::LoadFolder(LevelFolder());
  EXPECT_TRUE(result.ok()) << (result.error ? result.error->message : "");
  return result.levels;
}

float PaceOf(const std::string& prefab) {
  float pace = art::CivilianPaces().front().speed;
  for (const art::CivilianPace& p : art::CivilianPaces()) {
    const std::string suffix = p.suffix;
    if (!suffix.empty() && prefab.ends_with(suffix)) pace = std::max(pace, p.speed);
  }
  return pace;
}

TEST(LevelFiles, EveryArenaAndSideLoadsWithItsFullLevelCount) {
  const LevelSet levels = LoadAll();
  for (Environment e : {Environment::Stadium, Environment::Street, Environment::Seesaw}) {
    for (CharacterType side : {CharacterType::Player, CharacterType::Bull}) {
      EXPECT_EQ(levels.Count(e, side), LevelCounts::For(e, side)) << LevelLoader::FileName(e, side);
    }
  }
}

TEST(LevelFiles, StadiumBullLevelsBringMorePeopleWithLessTimeForEach) {
  const auto levels = LoadAll().Of<StadiumBullLevelInfo>();
  ASSERT_EQ(levels.size(), size_t(LevelCounts::kOther));
  for (size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    const auto& a = levels[i - 1];
    const auto& b = levels[i];
    EXPECT_GT(b.humans.size(), a.humans.size());
    EXPECT_LT(float(b.levelTime) / float(b.humans.size()),
              float(a.levelTime) / float(a.humans.size()));
  }
  for (const auto& level : levels) {
    for (const Pose& p : level.humanPos) {
      EXPECT_LT(glm::length(Vec2(p.position.x, p.position.z)), art::Stadium::kRingRadius - 2);
    }
  }
}

// The street gets harder level by level: never fewer people, and through level 9 they also
// run faster and the leader's run to the line gets shorter. Past that a faster or shorter run
// cannot be won at all (every knock-down stops the bull for a second, and it still has to
// reach the next person), so the last levels add people over the street's full length with
// calmer paces; every level leaves at least this much of the leader's run per person.
constexpr size_t kLastRampLevel = 9;
constexpr float kLeaderSecondsPerPerson = 1.5f;

TEST(LevelFiles, StreetBullLevelsGetMoreCrowdedAndStayWinnable) {
  const auto levels = LoadAll().Of<LevelInfo>();
  ASSERT_EQ(levels.size(), size_t(LevelCounts::kStreet));
  auto meanPace = [](const LevelInfo& l) {
    float sum = 0;
    for (const auto& p : l.persons) sum += PaceOf(p);
    return sum / float(l.persons.size());
  };
  // The run the leading person has to the finish line, in seconds at its pace.
  auto leaderSeconds = [](const LevelInfo& l) {
    float best = 1e9f;
    for (size_t j = 0; j < l.persons.size(); ++j) {
      const float run = l.endPointPos.position.z - l.humanStartPositions[j].position.z;
      best = std::min(best, run / PaceOf(l.persons[j]));
    }
    return best;
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    const auto& b = levels[i];
    EXPECT_GE(leaderSeconds(b) / float(b.persons.size()), kLeaderSecondsPerPerson);
    if (i == 0) continue;
    const auto& a = levels[i - 1];
    EXPECT_GE(b.persons.size(), a.persons.size());
    if (i > kLastRampLevel) continue;
    EXPECT_GE(meanPace(b), meanPace(a));
    EXPECT_LT(leaderSeconds(b), leaderSeconds(a));
  }
  EXPECT_GT(levels.back().persons.size(), 3 * levels.front().persons.size());
}

// --- the human side ----------------------------------------------------------------------------

float BullPace(const std::string& prefab) {
  float pace = art::ComputerBullPaces().front().speed;
  for (const art::ComputerBullPace& p : art::ComputerBullPaces()) {
    const std::string suffix = p.suffix;
    if (!suffix.empty() && prefab.ends_with(suffix)) pace = std::max(pace, p.speed);
  }
  return pace;
}
float TotalPace(const std::vector<PrefabName>& bulls) {
  float sum = 0;
  for (const auto& b : bulls) sum += BullPace(b);
  return sum;
}
float FastestPace(const std::vector<PrefabName>& bulls) {
  float best = 0;
  for (const auto& b : bulls) best = std::max(best, BullPace(b));
  return best;
}
float RouteLength(const StadiumPlayerLevelInfo& l) {
  float length = 0;
  Vec3 at = l.playerStartPos.position;
  for (const Pose& c : l.checkPointPos) {
    length += glm::distance(at, c.position);
    at = c.position;
  }
  return length;
}
float StreetRun(const StreetPlayerLevelInfo& l) {
  return l.endPointPos.position.z - l.playerStartPos.position.z;
}

// How hard a human level is: the bulls' paces added up, times the metres the player has to
// run. Each level is harder than the one before and has no fewer bulls; the last is far harder
// than the first, with faster bulls.
TEST(LevelFiles, HumanLevelsBringMoreAndFasterBullsOverLongerRuns) {
  const LevelSet levels = LoadAll();
  const auto stadium = levels.Of<StadiumPlayerLevelInfo>();
  const auto street = levels.Of<StreetPlayerLevelInfo>();
  ASSERT_EQ(stadium.size(), size_t(LevelCounts::kOther));
  ASSERT_EQ(street.size(), size_t(LevelCounts::kStreet));
  auto check = [](const auto& list, auto run, const char* arena) {
    for (size_t i = 1; i < list.size(); ++i) {
      SCOPED_TRACE(testing::Message() << arena << " level " << i);
      const auto& a = list[i - 1];
      const auto& b = list[i];
      EXPECT_GT(TotalPace(b.bulls) * run(b), TotalPace(a.bulls) * run(a));
      EXPECT_GE(b.bulls.size(), a.bulls.size());
    }
    const auto& first = list.front();
    const auto& last = list.back();
    EXPECT_GT(TotalPace(last.bulls) * run(last), 10 * TotalPace(first.bulls) * run(first)) << arena;
    EXPECT_GT(FastestPace(last.bulls), FastestPace(first.bulls)) << arena;
  };
  check(stadium, RouteLength, "stadium");
  check(street, StreetRun, "street");
  EXPECT_GT(stadium.back().checkPointPos.size(), stadium.front().checkPointPos.size());
  EXPECT_GT(street.back().bulls.size(), 3 * street.front().bulls.size());
}

// Where the human levels put things, against the arenas: inside the ring or the street, clear
// of the props, bulls well away from the player at the start, the street's bulls ahead of
// the player short of the finish, and the celebration with room round it.
class HumanLevelPlaces : public ArenaTest {
 protected:
  std::vector<Vec3> Props(const art::StadiumArena& s) { return PropsUnder(*s.root); }
  std::vector<Vec3> Props(const art::StreetArena& s) { return PropsUnder(*s.root); }
  static std::vector<Vec3> PropsUnder(GameObject& root) {
    std::vector<Vec3> out;
    Transform* props = root.transform().Find("Props");
    EXPECT_NE(props, nullptr);
    if (!props) return out;
    for (Transform* p : props->children()) out.push_back(p->position());
    return out;
  }
  static float Clearance(Vec3 at, const std::vector<Vec3>& props) {
    float best = 1e9f;
    for (const Vec3& p : props) best = std::min(best, glm::distance(Vec2(at.x, at.z), Vec2(p.x, p.z)));
    return best;
  }
};

constexpr float kPropClearance = 2.5f;  // metres from a prop's centre
constexpr float kBullStartGap = 15;     // metres from the player at the start

TEST_F(HumanLevelPlaces, StadiumPosesStayInTheRingClearOfThePropsAndOfThePlayer) {
  LoadArenas(true, false);
  const std::vector<Vec3> props = Props(stadium);
  ASSERT_GE(props.size(), 8u);
  const auto levels = LoadAll().Of<StadiumPlayerLevelInfo>();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "stadium level " << i);
    const auto& l = levels[i];
    ASSERT_EQ(l.bulls.size(), l.bullInstantiatePos.size());
    std::vector<Vec3> places{l.playerStartPos.position, l.playerEndPos.position};
    for (const Pose& c : l.checkPointPos) places.push_back(c.position);
    for (const Vec3& p : places) {
      EXPECT_LT(glm::length(Vec2(p.x, p.z)), art::Stadium::kRingRadius - 3);
      EXPECT_GT(Clearance(p, props), kPropClearance);
    }
    for (size_t k = 1; k < l.checkPointPos.size(); ++k) {
      EXPECT_GT(glm::distance(l.checkPointPos[k].position, l.checkPointPos[k - 1].position), 10)
          << "each checkpoint is a run from the last";
    }
    for (const Pose& b : l.bullInstantiatePos) {
      EXPECT_LT(glm::length(Vec2(b.position.x, b.position.z)), art::Stadium::kRingRadius - 2);
      EXPECT_GT(glm::distance(b.position, l.playerStartPos.position), kBullStartGap);
      EXPECT_GT(Clearance(b.position, props), kPropClearance);
    }
  }
}

TEST_F(HumanLevelPlaces, StreetPosesStayOnTheStreetWithTheBullsAheadShortOfTheFinish) {
  LoadArenas(false, true);
  const std::vector<Vec3> props = Props(street);
  ASSERT_GE(props.size(), 8u);
  const float halfWidth = art::Street::kRoadHalfWidth + art::Street::kPavementWidth;
  const Vec3 origin = art::Street::kStreetOrigin;
  auto onStreet = [&](Vec3 p) {
    return std::abs(p.x - origin.x) < halfWidth - 1 && p.z > origin.z + art::Street::kStartZ + 2 &&
           p.z < origin.z + art::Street::kEndZ - 2;
  };
  const auto levels = LoadAll().Of<StreetPlayerLevelInfo>();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "street level " << i);
    const auto& l = levels[i];
    ASSERT_EQ(l.bulls.size(), l.bullInstantiatePos.size());
    const float startZ = l.playerStartPos.position.z, finishZ = l.endPointPos.position.z;
    EXPECT_GT(finishZ - startZ, 80) << "a run up the street";
    for (const Vec3& p : {l.playerStartPos.position, l.endPointPos.position,
                          l.playerEndPos.position, l.cameraEndPos.position}) {
      EXPECT_TRUE(onStreet(p)) << p.x << "," << p.z;
    }
    // The celebration: the player past the line, the camera beyond looking back at it, and
    // no prop between them or in the dancing crowd's ring.
    EXPECT_GT(l.playerEndPos.position.z, finishZ);
    EXPECT_GT(l.cameraEndPos.position.z, l.playerEndPos.position.z + 4);
    for (const Vec3& p : props) {
      const bool between = p.z > l.playerEndPos.position.z - 4 && p.z < l.cameraEndPos.position.z &&
                           std::abs(p.x - l.playerEndPos.position.x) < 4;
      EXPECT_FALSE(between) << "a prop at " << p.x << "," << p.z << " spoils the celebration";
    }
    for (const Pose& b : l.bullInstantiatePos) {
      EXPECT_TRUE(onStreet(b.position)) << b.position.x << "," << b.position.z;
      EXPECT_GT(glm::distance(b.position, l.playerStartPos.position), kBullStartGap);
      EXPECT_LT(b.position.z, finishZ - 10) << "a bull stands clear of the finish line";
      EXPECT_GT(Clearance(b.position, props), 1.5f);
    }
  }
}

// The seesaw's levels on both sides: every rider in play exists in the set piece, the first
// bull level and the tutorial keep to the first plank (the tutorial's pause is lifted only by
// plank 1's control), and the levels get harder: never fewer riders, and the bull side has
// less time for each rider, the human side more time to survive.
TEST(LevelFiles, SeesawLevelsStayOnTheSetPieceAndGetHarder) {
  const LevelSet levels = LoadAll();
  const auto& bull = levels.Of<SeesawBullLevelInfo>();
  const auto& human = levels.Of<SeesawPlayerLevelInfo>();
  ASSERT_EQ(bull.size(), size_t(LevelCounts::kOther));
  ASSERT_EQ(human.size(), size_t(LevelCounts::kOther));
  EXPECT_LE(human[0].noOfPlayers, 2) << "the tutorial resumes through plank 1 alone";
  EXPECT_LE(bull[0].noOfPlayers, 2);
  for (size_t i = 0; i < bull.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    for (const int riders : {bull[i].noOfPlayers, human[i].noOfPlayers}) {
      EXPECT_GE(riders, 2) << "a computer bull tours from one rider to another";
      EXPECT_LE(riders, art::SeesawLayout::kRiders);
      EXPECT_EQ(riders % 2, 0) << "both ends of every plank in play are ridden";
    }
    EXPECT_NE(Prefabs::Find(human[i].bull), nullptr) << human[i].bull;
    if (i == 0) continue;
    EXPECT_GE(bull[i].noOfPlayers, bull[i - 1].noOfPlayers);
    EXPECT_GE(human[i].noOfPlayers, human[i - 1].noOfPlayers);
    EXPECT_LT(float(bull[i].levelTime) / float(bull[i].noOfPlayers),
              float(bull[i - 1].levelTime) / float(bull[i - 1].noOfPlayers));
    EXPECT_GT(human[i].levelTime, human[i - 1].levelTime);
  }
}

// The street records name scene objects: they must exist in the arena, and each person must
// start inside the trigger of the path point it counts from.
class StreetLevelObjects : public ArenaTest {};

TEST_F(StreetLevelObjects, GiftsPathsAndStartPointsMatchTheStreet) {
  LoadArenas(false, true);
  const LevelSet levels = LoadAll();
  Transform& root = street.root->transform();
  auto checkGift = [&](const std::string& name) {
    GameObject* gift = FindInTree(root, name);
    ASSERT_NE(gift, nullptr) << name;
    EXPECT_TRUE(gift->CompareTag(StaticObjects::Gift));
    EXPECT_FALSE(gift->activeSelf()) << "gifts wait hidden until the level shows them";
  };
  for (size_t i = 0; i < levels.Of<LevelInfo>().size(); ++i) {
    SCOPED_TRACE(testing::Message() << "street bull level " << i);
    const LevelInfo& l = levels.Of<LevelInfo>()[i];
    for (const auto& g : l.gifts) checkGift(g);
    for (size_t j = 0; j < l.persons.size(); ++j) {
      GameObject* path = FindInTree(root, l.targetPaths[j]);
      ASSERT_NE(path, nullptr) << l.targetPaths[j];
      ASSERT_GE(l.pathCounter[j], 0);
      ASSERT_LT(l.pathCounter[j], path->transform().childCount());
      GameObject& point = path->transform().GetChild(l.pathCounter[j])->gameObject();
      EXPECT_TRUE(point.CompareTag(StaticObjects::PathTrigger));
      EXPECT_LT(glm::distance(point.transform().position(), l.humanStartPositions[j].position),
                0.5f);
      EXPECT_GT(l.endPointPos.position.z, point.transform().position().z + 30)
          << "the finish line lies well ahead of every start";
      const Transform* last = path->transform().GetChild(path->transform().childCount() - 1);
      EXPECT_GT(last->position().z, l.endPointPos.position.z)
          << "a path runs on past the finish, so nobody turns back before it";
    }
  }
  for (const auto& l : levels.Of<StreetPlayerLevelInfo>()) {
    for (const auto& g : l.gifts) checkGift(g);
  }
}

}  // namespace
}  // namespace hs::test
