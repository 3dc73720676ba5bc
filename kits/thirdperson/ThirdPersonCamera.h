#pragma once
// The orbiting follow camera of a third-person character: it circles `target` at `distance`,
// looking at a point `height` above the target's origin, turned by RotateCamera (the input
// reader hands it the drag axes), and pulls in whenever something on `cullingLayer` stands
// between that point and where it would be, so that it never sits inside a wall.
//
// It works in LateUpdate, after the character has moved. Disabling it leaves the camera where
// it is, for game code to place or fly; enabling it again takes up the orbit from the target's
// side it left. Without a target it does nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace hs {

class ThirdPersonCamera : public Component {
 public:
  Ref<GameObject> target;
  float height = 1.6f;       // metres above the target's origin that the camera looks at
  float distance = 4.5f;     // metres from that point, when nothing is in the way
  float rightOffset = 0.0f;  // metres the camera sits to the right of the orbit
  float xMouseSensitivity = 2.5f;  // degrees of yaw per unit of the drag axis
  float yMouseSensitivity = 2.0f;
  float yMinLimit = -25, yMaxLimit = 65;  // pitch, degrees; positive looks down
  float followSpeed = 14;    // 1/s: how fast the look point catches up with the target
  float returnSpeed = 3;     // 1/s: how fast the camera backs out again once the way is clear
  float clipRadius = 0.3f;   // the camera's clearance from walls, metres
  LayerMask cullingLayer = LayerMask::Of(Layers::Default) | LayerMask::Of(Layers::Ground) |
                           LayerMask::Of(Layers::Exploder);

  // Yaw and pitch in degrees; set directly to aim the orbit.
  float mouseX = 0;
  float mouseY = 15;

  void RotateCamera(float x, float y);
  // Follows `newTarget` from the side it is on now (camera behind it when `behind`).
  void SetTarget(GameObject* newTarget, bool behind = false);
  // Jumps to the resting place for the present target and angles, with no easing left.
  void Snap();

  // Where it looks (eased) and how far it stands from that point this frame.
  Vec3 lookPoint() const { return lookPoint_; }
  float currentDistance() const { return currentDistance_; }
  // The clear distance from `from` back along `back` (unit), at most `wanted`.
  float ClearDistance(Vec3 from, Vec3 back, float wanted) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Quat Orbit() const;
  void Place(float dt, bool snap);

  Vec3 lookPoint_{0};
  float currentDistance_ = 0;
  bool tracking_ = false;
};

}  // namespace hs
