#pragma once
// The level records: one record per level, one array per arena and side, indexed by the level
// number from 0. They are plain data read from content/levels/ (see LevelLoader.h).
//
// Field kinds:
//   Pose            a position and an Euler rotation in degrees (a spawn point, camera stop)
//   PrefabName      an object template, by its name in the prefab registry (Prefabs::Find)
//   SceneObjectName an object of the gameplay scene, by name (gifts, and the street paths,
//                   whose waypoints are the path object's children)
// Every record type begins with `levelReward`, which is authored but not read: a completed
// level pays a flat reward.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Enums.h"

namespace hs {

struct Pose {
  Vec3 position{0};
  Vec3 eulerAngles{0};  // degrees
  Quat rotation() const { return EulerDegrees(eulerAngles); }
  friend bool operator==(const Pose&, const Pose&) = default;
};

using PrefabName = std::string;
using SceneObjectName = std::string;

// Stadium, human side: reach the destination before a bull hits you.
struct StadiumPlayerLevelInfo {
  int levelReward = 0;
  std::vector<PrefabName> bulls;
  std::vector<Pose> bullInstantiatePos;  // one per entry of bulls
  std::vector<Pose> checkPointPos;       // the checkpoint sequence, at least one
  Pose playerStartPos;
  Pose cameraFlyStartPos;
  Pose cameraFlyEndPos;
  Pose playerEndPos;
  Pose cameraEndPos;
};

// Street, human side: reach the finish line before a bull hits you.
struct StreetPlayerLevelInfo {
  int levelReward = 0;
  std::vector<PrefabName> bulls;
  std::vector<Pose> bullInstantiatePos;  // one per entry of bulls
  Pose playerStartPos;
  Pose endPointPos;
  Pose cameraEndPos;
  Pose playerEndPos;
  std::vector<SceneObjectName> gifts;
};

// Seesaw, human side: survive against the bull until the time runs out.
struct SeesawPlayerLevelInfo {
  int levelReward = 0;
  int levelTime = 0;  // seconds
  int noOfPlayers = 0;
  PrefabName bull;
  Pose bullInstantiatePos;
};

// Stadium, bull side: hit every person in the given time.
struct StadiumBullLevelInfo {
  int levelReward = 0;
  int levelTime = 0;  // seconds
  Pose bullInstantiatePos;
  std::vector<Pose> humanPos;      // one per entry of humans
  std::vector<PrefabName> humans;  // their count is the knock-down target
};

// Street, bull side: hit every person before one reaches the finish line.
struct LevelInfo {
  int levelReward = 0;
  int targetKills = 0;           // replaced by the number of persons when the level is built
  std::vector<int> pathCounter;  // one per person: the waypoint index it starts from
  Pose bullPos;
  Pose endPointPos;
  std::vector<PrefabName> persons;
  std::vector<SceneObjectName> targetPaths;  // one per person
  std::vector<Pose> humanStartPositions;     // one per person
  std::vector<SceneObjectName> gifts;
};

// Seesaw, bull side: hit every rider in time.
struct SeesawBullLevelInfo {
  int levelReward = 0;
  int levelTime = 0;    // seconds
  int noOfPlayers = 0;  // riders in play and the knock-down target
  Pose bullInstantiatePos;
};

// How many levels each arena and side has: the unlock cap, the last level for Next and the
// number of level buttons all read this.
struct LevelCounts {
  static constexpr int kStreet = 15;
  static constexpr int kOther = 10;
  static constexpr int For(Environment environment, CharacterType /*side*/) {
    return environment == Environment::Street ? kStreet : kOther;
  }
};

// --- the one list of record types -----------------------------------------------------------
// Every record type, with the arena and side it belongs to. Everything that handles "all the
// record types" (the loader, the level table, the hub's current record) is derived from this
// list, so a new record type is declared above, read in LevelLoader.cpp (its ReadRecord) and
// listed here once.
template <class Record, Environment E, CharacterType S>
struct LevelRecordEntry {
  using type = Record;
  static constexpr Environment environment = E;
  static constexpr CharacterType side = S;
};
template <class... Entries>
struct LevelRecordList {};

using LevelRecordTypes = LevelRecordList<
    LevelRecordEntry<StadiumPlayerLevelInfo, Environment::Stadium, CharacterType::Player>,
    LevelRecordEntry<StreetPlayerLevelInfo, Environment::Street, CharacterType::Player>,
    LevelRecordEntry<SeesawPlayerLevelInfo, Environment::Seesaw, CharacterType::Player>,
    LevelRecordEntry<StadiumBullLevelInfo, Environment::Stadium, CharacterType::Bull>,
    LevelRecordEntry<LevelInfo, Environment::Street, CharacterType::Bull>,
    LevelRecordEntry<SeesawBullLevelInfo, Environment::Seesaw, CharacterType::Bull>>;

}  // namespace hs
