#pragma once
// The scene's one list of wander points: stadium people and the menu walkers pick their next
// destination from it. The last manager created is the one published.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace hs {

class WaypointsManager : public Component {
 public:
  static inline Ref<WaypointsManager> instance;

  // Scene data, in order. Empty entries are skipped by RandomWaypoint.
  std::vector<Ref<GameObject>> waypoints;

  // A uniformly chosen live entry of `waypoints` (the current one may come again), or null.
  GameObject* RandomWaypoint() const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hs
