/*
 * Keeps the world's list of enabled markers, which they join in OnEnable and leave in OnDisable,
 * and from which a map reads the live ones.
 */
#include "kits/minimap/MinimapMarker.h"

#include <algorithm>

namespace hs {

void MinimapMarker::Show() {
  visible = true;
  SetEnabled(true);
}

void MinimapMarker::OnEnable() {
  MinimapMarkers::Get().Add(*this);
}

void MinimapMarker::OnDisable() {
  // A world without a marker list has nothing to remove from.
  if (MinimapMarkers* markers = World::Current().FindSystem<MinimapMarkers>()) {
    markers->Remove(*this);
  }
}

void MinimapMarkers::Add(MinimapMarker& marker) {
  // Adding a marker twice must not give it two icons.
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) {
    markers_.emplace_back(&marker);
  }
}

void MinimapMarkers::Remove(MinimapMarker& marker) {
  // Also sweeps out references whose marker is gone.
  std::erase_if(markers_, [&](const Ref<MinimapMarker>& m) { return !m || m == &marker; });
}

std::vector<MinimapMarker*> MinimapMarkers::All() const {
  std::vector<MinimapMarker*> out;
  out.reserve(markers_.size());
  for (const Ref<MinimapMarker>& m : markers_) {
    if (MinimapMarker* live = m.Get()) out.push_back(live);
  }
  return out;
}

}  // namespace hs
