#include "kits/followcamera/VehicleFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hs {
namespace {

// Where a first-order lag x' = k (d - x) stands after `dt`, when its goal moved in a straight
// line from d0 to d1 during the step. Exact, so the frame rate does not change the path.
template <class T>
T Lag(T x0, T d0, T d1, float k, float dt) {
  if (dt <= 0) return x0;
  if (k <= 0) return d1;
  const T drift = (d1 - d0) / (k * dt);  // the goal's speed over k
  return d1 - drift + (x0 - d0 + drift) * std::exp(-k * dt);
}

float DeltaDegrees(float from, float to) {
  const float d = std::fmod(to - from + 180.0f, 360.0f);
  return (d < 0 ? d + 360.0f : d) - 180.0f;
}

// Heading about y in degrees: 0 along +z, 90 along +x.
float HeadingOf(Vec3 direction, float fallback) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return fallback;
  return glm::degrees(std::atan2(direction.x, direction.z));
}

Vec3 HeadingDirection(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0, std::cos(r)};
}

float HorizontalLength(Vec3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

float VehicleFollowCamera::CurrentDistance() const {
  return distance + std::clamp(speedDistance * speed_, 0.0f, std::max(maxSpeedDistance, 0.0f));
}

Vec3 VehicleFollowCamera::DesiredPosition(const Transform& t, float headingDegrees) const {
  return t.position() - HeadingDirection(headingDegrees) * CurrentDistance() + Vec3(0, height, 0);
}

Vec3 VehicleFollowCamera::LookPoint(const Transform& t) const {
  const Vec3 ahead = HeadingDirection(HeadingOf(t.forward(), targetHeading_));
  return t.position() + ahead * lookAhead + Vec3(0, lookHeight, 0);
}

Vec3 VehicleFollowCamera::RestingPosition() const {
  const GameObject* t = target.Get();
  if (!t) return transform().position();
  return DesiredPosition(t->transform(), HeadingOf(t->transform().forward(), targetHeading_));
}

void VehicleFollowCamera::Begin(const Transform& t) {
  targetHeading_ = HeadingOf(t.forward(), 0);
  // Swing from wherever the camera stands: its bearing to the target is its present heading.
  heading_ = HeadingOf(t.position() - transform().position(), targetHeading_);
  heading_ = targetHeading_ + DeltaDegrees(targetHeading_, heading_);
  lastTargetPosition_ = t.position();
  lastDesired_ = DesiredPosition(t, heading_);
  speed_ = 0;
  tracked_ = target;
  tracking_ = true;
}

void VehicleFollowCamera::SnapToTarget() {
  GameObject* t = target.Get();
  if (!t) return;
  const Transform& tt = t->transform();
  Begin(tt);
  heading_ = targetHeading_;
  lastDesired_ = DesiredPosition(tt, heading_);
  transform().SetPositionAndRotation(lastDesired_, LookRotation(LookPoint(tt) - lastDesired_));
}

void VehicleFollowCamera::LateUpdate() {
  if (!follow) {
    tracking_ = false;
    return;
  }
  GameObject* t = target.Get();
  if (!t) {
    tracking_ = false;
    return;
  }
  const Transform& tt = t->transform();
  if (!tracking_ || tracked_ != target) Begin(tt);

  const float dt = Time::deltaTime();
  if (dt <= 0) return;

  const Vec3 targetPosition = tt.position();
  const Vec3 pivot = lastTargetPosition_;
  const float groundSpeed = HorizontalLength(targetPosition - lastTargetPosition_) / dt;
  speed_ += (groundSpeed - speed_) * (1 - std::exp(-4.0f * dt));
  lastTargetPosition_ = targetPosition;

  const float previousHeading = targetHeading_;
  const float previousSwing = heading_;
  targetHeading_ += DeltaDegrees(targetHeading_, HeadingOf(tt.forward(), targetHeading_));
  heading_ = Lag(heading_, previousHeading, targetHeading_, rotationDamping, dt);
  const float maxLag = std::clamp(maxHeadingLag, 0.0f, 180.0f);
  heading_ = std::clamp(heading_, targetHeading_ - maxLag, targetHeading_ + maxLag);
  // Keep both angles near zero without changing their difference.
  const float wrap = 360.0f * std::round(targetHeading_ / 360.0f);
  targetHeading_ -= wrap;
  heading_ -= wrap;

  // The swing turns the camera and its last goal round the target at once; only what is
  // left (the target's travel) goes through the position lag.
  const Quat swing = glm::angleAxis(glm::radians(heading_ + wrap - previousSwing), kUp);
  const Vec3 carried = pivot + swing * (transform().position() - pivot);
  const Vec3 carriedGoal = pivot + swing * (lastDesired_ - pivot);
  const Vec3 desired = DesiredPosition(tt, heading_);
  const Vec3 position = Lag(carried, carriedGoal, desired, positionDamping, dt);
  lastDesired_ = desired;

  const Quat aim = LookRotation(LookPoint(tt) - position);
  const float blend = lookDamping > 0 ? 1 - std::exp(-lookDamping * dt) : 1.0f;
  transform().SetPositionAndRotation(position, glm::slerp(transform().rotation(), aim, blend));
}

}  // namespace hs
