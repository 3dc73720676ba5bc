#pragma once
// The chase camera of the player's bull: it sits at `offsetFromTarget` in the bull's heading
// frame and turns with the bull. Scene data only; the bull must be in the scene at Start.
//
// The heading is the bull's own rotation: the bull's controller writes its steered heading
// into its transform every frame, and this camera runs after every Update, so it reads that
// frame's heading without knowing the controller's type.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

class Rigidbody;
class Transform;

class CameraControl : public Component {
 public:
  Ref<GameObject> target;  // the bull
  float lookSmooth = 0;    // smoothing time of the turn; 0 turns with the bull at once
  Vec3 offsetFromTarget{0, 6, -8};

  Vec3 destination{0};  // where the camera wants to be this frame
  float rotateVel = 0;  // velocity of the turn smoothing
  Transform* m_Transform = nullptr;
  Ref<Rigidbody> rb;  // the bull's body, looked up at Start

  void Start() override;
  void LateUpdate() override;

 private:
  void MoveToTarget(const Transform& bull, float dt);
  void LookAtTarget(const Transform& bull, float dt);
};

}  // namespace hs
