#pragma once
// The two arenas of the bull side, built into the gameplay scene. Each root carries its sky
// (ArenaLook), so the hub's showing and hiding of roots is all that switches between them.
// Names and places are in ArenaLayout.h.
#include <vector>

#include "content/art/ArenaLayout.h"
#include "engine/core/GameObject.h"

namespace hs::art {

struct StadiumArena {
  GameObject* root = nullptr;          // "StadiumEnv"
  std::vector<GameObject*> gifts;      // "StadiumGift0".., hidden until the level shows them
  GameObject* wanderPoints = nullptr;  // "WanderPoints" with its WaypointsManager
  GameObject* bullStart = nullptr;     // "StadiumBullStart"
  std::vector<GameObject*> spawns;     // "Spawn0".. under "StadiumSpawns"
};

struct StreetArena {
  GameObject* root = nullptr;        // "StreetEnv"
  std::vector<GameObject*> gifts;    // "StreetGift0".., hidden until the level shows them
  std::vector<GameObject*> paths;    // "Path0".., children "Point0".. tagged "PathTrigger"
  GameObject* finishLine = nullptr;  // "FinishLine", tagged "FailPoint"
  GameObject* bullStart = nullptr;   // "StreetBullStart"
};

// A sand ring walled in by a red and white barrier, stands full of a bobbing crowd, flags,
// floodlight towers, breakable barrels, crates and hay bales, gifts and wander points.
StadiumArena BuildStadiumArena(Transform* parent = nullptr);

// A long road between pavements and rows of colourful houses, lamp posts, breakable bins,
// crates and cones, gifts, parallel runner paths and the finish line.
StreetArena BuildStreetArena(Transform* parent = nullptr);

// Where the stadium's people spawn and wander, in world space.
Vec3 StadiumSpawnPoint(int index);
Vec3 StadiumWanderPoint(int index);

}  // namespace hs::art
