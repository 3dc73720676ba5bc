#pragma once
// A chase camera for things that drive: it sits `distance` metres behind its target's heading
// and `height` metres above it, swings round when the target turns, and aims a little ahead of
// it. Put it on the camera's object. The swing carries the camera round its target rigidly;
// the position damping only smooths the target's travel.
//
// Damping values are rates in 1/s: each is the speed at which a lag decays (a lag shrinks to
// 1/e in 1/k seconds); 0 means no lag at all. The filters are solved exactly over each frame,
// so the camera takes the same path at 30 and at 120 frames per second.
//
// With `follow` off the camera is left where it is, for game code to place, parent or turn;
// switching it back on swings the camera from wherever it then stands. A missing or destroyed
// target leaves the camera alone too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

class VehicleFollowCamera : public Component {
 public:
  Ref<GameObject> target;
  bool follow = true;

  float distance = 7;    // metres behind the target, along its heading
  float height = 3;      // metres above the target's origin
  float lookAhead = 3;   // metres ahead of the target that the camera aims at
  float lookHeight = 1;  // metres above the target's origin that the camera aims at

  float positionDamping = 5;  // how fast the camera closes on its place behind the target
  float rotationDamping = 3;  // how fast it swings round to the target's heading
  float lookDamping = 12;     // how fast its aim follows the look point
  // The swing never falls further behind the target's heading than this, in degrees, so a
  // target turning on the spot is still seen from behind.
  float maxHeadingLag = 180;

  // Pulls back at speed: `speedDistance` metres per m/s of the target's speed over the ground,
  // never more than `maxSpeedDistance` metres.
  float speedDistance = 0;
  float maxSpeedDistance = 4;

  // Puts the camera at its resting place behind the target, aimed, with no lag left.
  void SnapToTarget();
  // The target's smoothed ground speed, m/s (0 until it has been followed).
  float targetSpeed() const { return speed_; }
  // Where the camera would rest for the target's present pose and speed.
  Vec3 RestingPosition() const;

  void LateUpdate() override;
  void OnDisable() override { tracking_ = false; }

 private:
  void Begin(const Transform& t);
  Vec3 DesiredPosition(const Transform& t, float headingDegrees) const;
  Vec3 LookPoint(const Transform& t) const;
  float CurrentDistance() const;

  bool tracking_ = false;
  Ref<GameObject> tracked_;
  float heading_ = 0;        // degrees about y, the damped swing
  float targetHeading_ = 0;  // the target's heading last frame, unwrapped
  Vec3 lastDesired_{0};
  Vec3 lastTargetPosition_{0};
  float speed_ = 0;
};

}  // namespace hs
