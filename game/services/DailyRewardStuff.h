#pragma once
// The 3D prize models over the daily reward panel: the first three stand at fixed points of
// their camera's view, and every model turns about its own vertical axis at 25 degrees a
// second. The panel's 3D part (`dailyRewardObj`) is shown and hidden with this component.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hs {

class Camera;
class GameObject;
class Transform;

class DailyRewardStuff : public Component {
 public:
  static constexpr float kDegreesPerSecond = 25;

  std::vector<Ref<GameObject>> objects;
  Ref<GameObject> dailyRewardObj;
  Ref<Camera> cam;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float speed = 0;
};

}  // namespace hs
