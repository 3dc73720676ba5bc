#pragma once
// A label that shows the player's energy as "points/10", kept current every frame.
#include "engine/core/Component.h"

namespace hs {

class EnergyCounter : public Component {
 public:
  void OnEnable() override { Update(); }
  void Update() override;
};

}  // namespace hs
