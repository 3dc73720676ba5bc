#pragma once
// Holds the minimap's camera 50 m above the level's character: the player's bull on the bull
// side, the human otherwise. The camera keeps the rotation the scene gave it (looking down).
// With no character to follow it stays where it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

class MinimapCam : public Component {
 public:
  static constexpr float kHeight = 50;

  Ref<GameObject> player;
  Ref<GameObject> m_Transform;
  Vec3 pos{0};

  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace hs
