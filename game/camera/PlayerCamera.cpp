#include "game/camera/PlayerCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/camera/Smoothing.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

using smoothing::ClampAngle;
using smoothing::SmoothDamp;

namespace {
// Drag axis units to degrees, on top of the per-axis speeds.
constexpr float kDragToDegrees = 0.02f;
// Looking up brings the camera a thirtieth of the pitch closer, eased over this time.
constexpr float kPitchDistanceDivisor = 30;
constexpr float kDistanceSmoothTime = 0.2f;
// The camera sits this far in front of its orbit point, towards the target.
constexpr float kForwardNudge = 0.1f;
}  // namespace

void PlayerCamera::Start() {
  tempyMinLimit = yMinLimit;
  tempyMaxLimit = yMaxLimit;
  temp_CameraDistance = cameraDistance;
  temp_offset = targetOffset;
  const Vec3 euler = transform().eulerAngles();
  x = euler.y;
  // Read as signed so a camera placed looking up keeps its pose instead of flipping to the
  // lower limit.
  y = smoothing::SignedDegrees(euler.x);
}

void PlayerCamera::RestoreTuning(float dt) {
  const float k = dt * lerpSpeed;
  cameraDistance = Lerp(cameraDistance, temp_CameraDistance, k);
  targetOffset = glm::mix(targetOffset, temp_offset, std::clamp(k, 0.0f, 1.0f));
  yMinLimit = Lerp(yMinLimit, tempyMinLimit, k);
  yMaxLimit = Lerp(yMaxLimit, tempyMaxLimit, k);
}

void PlayerCamera::ReadOrbitInput() {
  x += TouchControls::GetAxis("Mouse X") * xSpeed * kDragToDegrees;
  y -= TouchControls::GetAxis("Mouse Y") * ySpeed * kDragToDegrees;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  // Whole turns off both the goal and the eased yaw: the same view, bounded numbers.
  if (x > 360 || x < -360) {
    const float turn = x > 0 ? 360.0f : -360.0f;
    x -= turn;
    xSmooth -= turn;
  }
}

void PlayerCamera::LateUpdate() {
  GameObject* followed = target.Get();
  if (!followed) return;
  const float dt = Time::deltaTime();
  Transform& self = transform();
  const Vec3 targetPosition = followed->transform().position();

  RestoreTuning(dt);
  ReadOrbitInput();

  const float pitchPull = std::clamp(y / kPitchDistanceDivisor, -100.0f, 0.0f);
  distance =
      SmoothDamp(distance, pitchPull + cameraDistance, distanceVelocity, kDistanceSmoothTime, dt);

  xSmooth = SmoothDamp(xSmooth, x, xVelocity, smoothTime, dt);
  ySmooth = SmoothDamp(ySmooth, y, yVelocity, smoothTime, dt);
  rotation = EulerDegrees({ySmooth, xSmooth, 0});
  self.SetRotation(rotation);

  targetPos = SmoothDamp(targetPos, Vec3(0, targetOffset.y, 0), posVelocity, smoothRotate, dt);

  const Vec3 lookPoint = targetPos + targetPosition;
  const Vec3 back = rotation * Vec3(0, 0, -1);
  float reach = distance;
  RaycastHit hit;
  if (lineOfSightMask != LayerMask::Nothing() && distance > 0 &&
      Physics::Raycast(lookPoint, back, distance, lineOfSightMask, &hit)) {
    reach = hit.distance;
  }

  const Vec3 side = rotation * Vec3(targetOffset.x, 0, kForwardNudge);
  const Vec3 wanted = lookPoint + side + back * reach;
  self.SetPosition(SmoothDamp(self.position(), wanted, posVelocity, smoothTime, dt));
}

}  // namespace hs
