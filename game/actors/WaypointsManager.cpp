#include "game/actors/WaypointsManager.h"

#include "engine/core/Random.h"

namespace hs {

void WaypointsManager::Awake() {
  instance = this;
}

void WaypointsManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

GameObject* WaypointsManager::RandomWaypoint() const {
  // People ask every frame while they face a wall: count and pick without building a list.
  int live = 0;
  for (const auto& w : waypoints) live += w ? 1 : 0;
  if (live == 0) return nullptr;
  int pick = Random::Range(0, live);
  for (const auto& w : waypoints) {
    if (!w) continue;
    if (pick-- == 0) return w.Get();
  }
  return nullptr;
}

}  // namespace hs
