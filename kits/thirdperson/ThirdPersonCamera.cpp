#include "kits/thirdperson/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace hs {
namespace {
// The share of a gap an exponential follow closes in `dt` at `rate` per second.
float Closing(float rate, float dt) {
  return rate <= 0 ? 1.0f : 1.0f - std::exp(-rate * dt);
}
}  // namespace

void ThirdPersonCamera::RotateCamera(float x, float y) {
  mouseX += x * xMouseSensitivity;
  mouseY = std::clamp(mouseY - y * yMouseSensitivity, yMinLimit, yMaxLimit);
  // Kept within one turn so long play never loses precision.
  if (mouseX > 360) mouseX -= 360;
  if (mouseX < -360) mouseX += 360;
}

void ThirdPersonCamera::SetTarget(GameObject* newTarget, bool behind) {
  target = newTarget;
  if (newTarget && behind) {
    const Vec3 f = newTarget->transform().forward();
    mouseX = glm::degrees(std::atan2(f.x, f.z));
  }
  tracking_ = false;
}

void ThirdPersonCamera::Snap() {
  Place(0, true);
}

void ThirdPersonCamera::OnEnable() {
  tracking_ = false;
}

Quat ThirdPersonCamera::Orbit() const {
  return glm::angleAxis(glm::radians(mouseX), kUp) * glm::angleAxis(glm::radians(mouseY), kRight);
}

float ThirdPersonCamera::ClearDistance(Vec3 from, Vec3 back, float wanted) const {
  float clear = wanted;
  RaycastHit hit;
  if (Physics::SphereCast(from, clipRadius, back, &hit, wanted, cullingLayer)) clear = hit.distance;
  // A sweep misses what already touches its start (a wall at the character's back); the thin
  // ray still finds that wall's face.
  if (Physics::Raycast(from, back, wanted, cullingLayer, &hit)) {
    clear = std::min(clear, hit.distance - clipRadius);
  }
  return std::clamp(clear, 0.0f, wanted);
}

void ThirdPersonCamera::LateUpdate() {
  Place(Time::deltaTime(), false);
}

void ThirdPersonCamera::Place(float dt, bool snap) {
  if (!target) return;
  if (!tracking_) {
    // Take up the orbit from where the camera stands now.
    const Vec3 at = target->transform().position() + kUp * height;
    const Vec3 away = transform().position() - at;
    if (!snap && glm::length(Vec3(away.x, 0, away.z)) > 0.1f) {
      mouseX = glm::degrees(std::atan2(-away.x, -away.z));
    }
    lookPoint_ = at;
    currentDistance_ = distance;
    tracking_ = true;
    snap = true;
  }
  const Vec3 at = target->transform().position() + kUp * height;
  lookPoint_ = snap ? at : glm::mix(lookPoint_, at, Closing(followSpeed, dt));

  const Quat orbit = Orbit();
  const Vec3 back = -(orbit * kForward);
  const Vec3 side = orbit * kRight * rightOffset;
  const Vec3 pivot = lookPoint_ + side;
  const float clear = ClearDistance(pivot, back, distance);
  // In at once (a wall must never show from inside), out again gently.
  if (snap || clear < currentDistance_) {
    currentDistance_ = clear;
  } else {
    currentDistance_ += (clear - currentDistance_) * Closing(returnSpeed, dt);
  }
  transform().SetPosition(pivot + back * currentDistance_);
  transform().SetRotation(orbit);
}

}  // namespace hs
