#pragma once
// The sun: a directional light shining along its object's forward. The renderer uses the first
// enabled one; the ambient light and fog are in RenderSettings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

class Light : public Component {
 public:
  Vec3 color{1, 0.96f, 0.88f};
  float intensity = 1;
  bool shadows = true;           // soft shadow-map shadows where the quality level allows
  float shadowStrength = 0.75f;  // 0: none, 1: shadowed parts get ambient light only
  float shadowDistance = 60;     // metres from the camera covered by the shadow map

  Vec3 direction() const;  // unit vector the light travels along
  static Light* sun();     // the first enabled light, or null

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hs
