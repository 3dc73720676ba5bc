/*
 * Turns and places an orbit camera around a centre object. LateUpdate eases the rotation first,
 * then the distance, and derives the position from both, so that order matters. Drags and the
 * automatic spin only move the wanted angles xDeg and yDeg; each easing step starts from the
 * transform's own rotation, so a rotation written from outside is picked up in the next frame.
 */
#include "game/camera/CameraRotate.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/Smoothing.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

using smoothing::ClampAngle;

namespace {
constexpr float kAutoRotateDegreesPerSecond = 50;
constexpr float kDragToDegrees = 0.02f;
// Per-frame easing fractions per unit of zoomDampening.
constexpr float kDragEase = 0.02f;
constexpr float kSettleEase = 0.04f;
constexpr float kZoomEase = 0.02f;
constexpr float kResetYaw = -15, kResetPitch = 10;

// Normalising matters because the result goes to the transform and comes back as `from` in the
// next frame, where rounding errors would add up. The clamp stops a large zoomDampening from
// overshooting: 30 * 0.04 = 1.2 becomes 1.
Quat Interpolate(Quat from, Quat to, float fraction) {
  return glm::normalize(glm::slerp(from, to, std::clamp(fraction, 0.0f, 1.0f)));
}
}  // namespace

void CameraRotate::Awake() {
  instance = this;
  m_Transform = &transform();
  Init();
}

void CameraRotate::OnEnable() {
  Init();
}

void CameraRotate::OnDestroy() {
  // A newer camera may have taken over `instance` by now, and its entry must survive.
  if (instance == this) instance.Reset();
}

void CameraRotate::Init() {
  if (!m_Transform) m_Transform = &transform();
  if (!targetObject) {
    GameObject& made = CreateGameObject("Cam Target");
    made.transform().SetPosition(m_Transform->position() +
                                 m_Transform->forward() * averageDistance);
    targetObject = made;
  }
  isDragging = false;
  currentDistance = averageDistance;
  rotation = currentRotation = desiredRotation = m_Transform->rotation();
  targetPosition = OrbitPosition(targetObject->transform());
}

Vec3 CameraRotate::OrbitPosition(const Transform& centre) const {
  return centre.position() - (rotation * kForward * currentDistance + targetOffset);
}

void CameraRotate::ApplyRotation(float fraction) {
  desiredRotation = EulerDegrees({yDeg, xDeg, 0});
  rotation = Interpolate(currentRotation, desiredRotation, fraction);
  m_Transform->SetRotation(rotation);
}

void CameraRotate::Rotate(float dt) {
  currentRotation = m_Transform->rotation();
  const float yMin = float(yMinLimit), yMax = float(yMaxLimit);
  // A drag handed over in the frame of its release still counts.
  const Vec2 handed = pendingDrag_;
  // Emptied in every mode, so movement handed over during an automatic spin cannot jump the view
  // later.
  pendingDrag_ = Vec2(0);
  const Vec2 drag =
      Vec2(TouchControls::GetAxis("Mouse X"), TouchControls::GetAxis("Mouse Y")) + handed;
  if (isAutoRotate) {
    xDeg = ClampAngle(xDeg + dt * kAutoRotateDegreesPerSecond, -360, 360);
    ApplyRotation(zoomDampening * kSettleEase);
  } else if (isDragging || handed != Vec2(0)) {
    // An axis value of 1 at xSpeed 200 turns 200 * 0.02 = 4 degrees; a yaw of 363 wraps to 3, the
    // same view.
    xDeg = ClampAngle(xDeg + drag.x * xSpeed * kDragToDegrees, -360, 360);
    yDeg = ClampAngle(yDeg - drag.y * ySpeed * kDragToDegrees, yMin, yMax);
    ApplyRotation(zoomDampening * kDragEase);
  } else {
    yDeg = ClampAngle(yDeg, yMin, yMax);
    ApplyRotation(zoomDampening * kSettleEase);
  }
}

void CameraRotate::LateUpdate() {
  if (!m_Transform) m_Transform = &transform();
  Rotate(Time::deltaTime());

  // std::clamp needs its bounds in order, so swapped limits are sorted first.
  desiredDistance = std::clamp(desiredDistance, std::min(minDistance, maxDistance),
                               std::max(minDistance, maxDistance));
  currentDistance = Lerp(currentDistance, desiredDistance, zoomDampening * kZoomEase);

  // A showcased item that went away leaves the camera where it is until a new one is set.
  GameObject* centre = targetObject.Get();
  if (!centre) return;
  targetPosition = OrbitPosition(centre->transform());
  if (!isMoving) m_Transform->SetPosition(targetPosition);
}

void CameraRotate::Reset() {
  if (!m_Transform) m_Transform = &transform();
  m_Transform->SetPosition(targetPosition);
  isMoving = false;
  // These are goals; the following LateUpdates ease the rotation to them.
  xDeg = kResetYaw;
  yDeg = kResetPitch;
}

}  // namespace hs
