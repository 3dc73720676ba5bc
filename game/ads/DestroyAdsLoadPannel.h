#pragma once
// The ad-loading overlay: removes its own object 0.3 seconds after each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hs {

class DestroyAdsLoadPannel : public Component {
 public:
  static constexpr float kSeconds = 0.3f;
  void OnEnable() override { Destroy(gameObject(), kSeconds); }
};

}  // namespace hs
