#pragma once
// Lets the hub's hit effects shake the gameplay camera: while enabled it answers the hub's
// shake hook with the CameraShake on its own object (or the published one when its object
// has none). Put it on the camera next to its CameraShake.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hs {

class CameraShake;

class CameraShakeHook : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The world has one shake hook; only the component that set it last clears it.
  static inline Ref<CameraShakeHook> owner_;
};

}  // namespace hs
