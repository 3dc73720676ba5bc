#pragma once
// Puts its object on every minimap as a small icon. The icon is 2D, drawn over the map image,
// so the map's camera never sees it and the world needs no marker meshes.
//
// A marker shows while it is enabled, on an active object, and `visible`. Hide() only clears
// `visible`: the enabled flag stays as the scene set it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace hs {

enum class MarkerShape { Circle, Arrow, Square };

class MinimapMarker : public Component {
 public:
  Vec4 color{0.95f, 0.2f, 0.15f, 1};
  float size = 22;                          // layout units of the canvas
  MarkerShape shape = MarkerShape::Circle;  // an arrow points along the object's forward
  bool visible = true;
  // Outside the map, pin the icon to the map's edge (destinations) instead of leaving it off.
  bool clampToEdge = false;
  int order = 0;  // higher orders are drawn over lower ones

  void Show();  // visible again, and enabled
  void Hide() { visible = false; }
  bool shown() const { return visible && isActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;
};

// The markers enabled in this world, in the order they were enabled.
class MinimapMarkers : public WorldSystem {
 public:
  static MinimapMarkers& Get() { return World::Current().GetSystem<MinimapMarkers>(); }
  void Add(MinimapMarker& marker);
  void Remove(MinimapMarker& marker);
  // Live markers only; destroyed ones have dropped out.
  std::vector<MinimapMarker*> All() const;

 private:
  std::vector<Ref<MinimapMarker>> markers_;
};

}  // namespace hs
