#pragma once
// An orbiting follow camera for one target. The player turns it by dragging on the free
// screen area (the touch controls' "Mouse X" / "Mouse Y"); it eases its angles and its
// distance, looks at a point lifted above the target, and pulls in when something on
// `lineOfSightMask` stands between the target and the camera.
//
// It works in LateUpdate, after every Update, so it sees the target's final position of the
// frame. Without a target it does nothing, and picks up again once one is set. Everything is
// scene data: put it on the camera's object and fill the fields.
//
// The tuning values `cameraDistance`, `targetOffset`, `yMinLimit` and `yMaxLimit` may be
// changed at run time (a zoom, a tighter pitch range): they drift back to the values they had
// at Start at `lerpSpeed`, and the pitch stays inside whatever the limits are in that frame.
//
// The look-at point and the camera position ease with one shared velocity: after a fast move
// of the camera the look point trails a little and the two come to rest together over a few
// seconds, which gives the camera its loose, floating feel.
//
// The wanted yaw `x` is kept within one turn either way: when it passes ±360 both it and the
// eased `xSmooth` move by a whole turn, which leaves the view exactly as it was.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace hs {

class PlayerCamera : public Component {
 public:
  Ref<GameObject> target;
  LayerMask lineOfSightMask;  // empty: nothing blocks the view
  float smoothTime = 0.15f;   // angles and camera position
  float smoothRotate = 0.1f;  // the look-at point
  float xSpeed = 150, ySpeed = 150;
  float yMinLimit = -40, yMaxLimit = 60;  // pitch, degrees; negative looks up
  float tempyMinLimit = 0, tempyMaxLimit = 0;
  float cameraDistance = 2.5f;
  Vec3 targetOffset{0};  // y lifts the look-at point, x shifts the camera sideways
  float lerpSpeed = 2;   // how fast changed tuning values return

  // Working state, readable for tools and tests.
  float x = 0, y = 0;              // wanted yaw and pitch, degrees
  float xSmooth = 0, ySmooth = 0;  // eased yaw and pitch
  float distance = 10;             // eased distance
  float xVelocity = 0, yVelocity = 0, distanceVelocity = 0;
  Vec3 posVelocity{0};  // shared by the look-at point and the camera position
  Vec3 targetPos{0};    // eased look-at offset from the target
  Quat rotation{1, 0, 0, 0};
  float temp_CameraDistance = 0;
  Vec3 temp_offset{0};

  void Start() override;
  void LateUpdate() override;

 private:
  void RestoreTuning(float dt);
  void ReadOrbitInput();
};

}  // namespace hs
