// The level files of every arena and side, read by the real loader with the prefab check on,
// and checked against the arenas they are played in.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/art/ArenaLayout.h"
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
