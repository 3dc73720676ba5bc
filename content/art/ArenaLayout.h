#pragma once
// Where things stand in the gameplay scene. Both arenas live in the one scene at once, side by
// side and far enough apart that neither their colliders nor their navigation meshes touch;
// the level files' poses are world positions inside these footprints.
//
// Stadium: a sand ring of radius kRingRadius round the world origin, walled in, stands beyond.
// Street: a straight road along +z starting at kStreetOrigin, pavements on both sides, houses
// behind them; the people run up it towards the finish line.
#include "engine/core/Math.h"

namespace hs::art {

// Object names the set-ups and level files use.
namespace Names {
inline constexpr char kStadiumEnv[] = "StadiumEnv";
inline constexpr char kStreetEnv[] = "StreetEnv";
inline constexpr char kWanderPoints[] = "WanderPoints";  // children "Wander0", "Wander1", ...
inline constexpr char kStadiumGift[] = "StadiumGift";    // + index: "StadiumGift0", ...
inline constexpr char kStreetGift[] = "StreetGift";      // + index
inline constexpr char kStreetPath[] = "Path";            // + index; children "Point0", ...
inline constexpr char kFinishLine[] = "FinishLine";      // tagged "FailPoint"
inline constexpr char kFinishMarker[] = "FinishMarker";  // its child with the minimap marker
inline constexpr char kStadiumBullStart[] = "StadiumBullStart";
inline constexpr char kStadiumSpawns[] = "StadiumSpawns";  // children "Spawn0", ...
inline constexpr char kStreetBullStart[] = "StreetBullStart";
}  // namespace Names

namespace Stadium {
inline constexpr float kRingRadius = 28;  // inner face of the barrier
inline constexpr float kWallHeight = 1.6f;
inline constexpr int kWanderPoints = 16;
inline constexpr int kSpawnPoints = 12;
inline constexpr int kGifts = 5;
inline constexpr Vec3 kBullStart{0, 0, -18};
}  // namespace Stadium

namespace Street {
inline constexpr Vec3 kStreetOrigin{200, 0, 0};
inline constexpr float kRoadHalfWidth = 6;
inline constexpr float kPavementWidth = 4;
inline constexpr float kPavementHeight = 0.15f;
inline constexpr float kStartZ = -22;  // the street's closed ends, local z
inline constexpr float kEndZ = 212;
// Parallel paths, so people spread over the road and both pavements; local x of each.
inline constexpr float kPathX[] = {-8, -3, 3, 8};
inline constexpr int kPaths = 4;
inline constexpr float kFirstPointZ = -10;
inline constexpr float kPointSpacing = 15;
inline constexpr int kPointsPerPath = 15;  // the last at z = 200, beyond any finish line
inline constexpr float kDefaultFinishZ = 180;
inline constexpr Vec3 kBullStartLocal{0, 0, -14};
inline constexpr int kGifts = 8;
// World position of waypoint `point` of path `path`.
inline Vec3 PathPoint(int path, int point) {
  const float x = kPathX[path];
  const float y = (x > kRoadHalfWidth || x < -kRoadHalfWidth) ? kPavementHeight : 0;
  return kStreetOrigin + Vec3(x, y, kFirstPointZ + kPointSpacing * float(point));
}
}  // namespace Street

}  // namespace hs::art
