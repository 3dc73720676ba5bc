#pragma once
// What brings the home scene's background to life: boats cruising between points, props that
// turn to a curve, sprites that take the camera's rotation, people strolling between the
// scene's wander points, and a bull that walks with the stick.
//
// A boat with no cruise points and a walker with no wander points stand still.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hs {

class NavAgent;
class Transform;

class Boats : public Component {
 public:
  Ref<GameObject> waypoints;  // its children are the cruise points
  float speed = 10;
  static constexpr float kTurnDegreesPerFrame = 1.5f;
  static constexpr float kArrivalDistance = 1;

  void Start() override;
  void Update() override;
  Transform* currentWaypoint() const;

 private:
  void PickWaypoint();
  Ref<GameObject> current_;
  Quat lookRotation_{1, 0, 0, 0};
};

class Rotator : public Component {
 public:
  std::function<float(float time)> curve;  // no curve: no turn
  float speed = 0;

  void Update() override;

 private:
  float time_ = 0;
};

class BillBoard : public Component {
 public:
  void LateUpdate() override;
};

class HumanMainMenu : public Component {
 public:
  Ref<GameObject> target;

  void Start() override;
  void Update() override;

 private:
  Ref<NavAgent> agent_;
};

// The menu bull: it walks by the stick's input in world axes.
class BullController : public Component {
 public:
  float speed = 1;
  void Update() override;
};

}  // namespace hs
