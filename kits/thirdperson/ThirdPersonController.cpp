/*
 * Drives a character's body from input and flags that its owner sets. UpdateMotor must run first
 * in a physics step: it probes the ground and leaves isGrounded, groundAngle and groundNormal_,
 * from which ControlLocomotionType picks the airborne, step-up, too-steep or sloped case.
 * ControlRotationType uses the same heading helpers as the velocity, so the body turns the way it
 * runs. Sprint and Jump act at once, between steps, on the ground state the last probe left.
 * UpdateAnimator only reports the resulting state.
 */
#include "kits/thirdperson/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace hs {
namespace {
constexpr float kMoving = 0.1f;          // input magnitude that counts as moving
constexpr float kSprintMagnitude = 1.5f; // "InputMagnitude" while sprinting
constexpr float kGroundStick = 0.5f;     // m/s downwards that keeps the feet on the ground
constexpr float kJumpLiftOff = 0.2f;     // seconds a jump ignores the ground it left
// The ground probe: a sphere a little narrower than the capsule, swept down from inside it.
constexpr float kProbeShrink = 0.85f;
constexpr float kProbeLift = 0.5f;  // probe centre above the feet, in capsule radii + this

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}
}  // namespace

Rigidbody* ThirdPersonController::body() const {
  return body_.Get();
}
CapsuleCollider* ThirdPersonController::capsule() const {
  return capsule_.Get();
}

// Either component may be missing: without a body the motor methods return early, and without a
// capsule a radius of 0.3 stands in.
void ThirdPersonController::Start() {
  body_ = gameObject().GetComponent<Rigidbody>();
  capsule_ = gameObject().GetComponent<CapsuleCollider>();
  if (body_) body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
}

// --- requests --------------------------------------------------------------------------------

void ThirdPersonController::Sprint(bool value) {
  const bool sideways = isStrafing && std::abs(input.x) > std::abs(input.z);
  const bool allowed = value && inputMagnitude > kMoving && isGrounded && !sideways;
  if (!allowed) {
    isSprinting = false;
  } else if (continuousSprint) {
    isSprinting = !isSprinting;
  } else {
    isSprinting = true;
  }
}

void ThirdPersonController::Jump() {
  if (!isGrounded || isJumping || groundAngle > slopeLimit || !body_) return;
  isJumping = true;
  isGrounded = false;
  jumpClock_ = 0;
  Vec3 v = body_->velocity();
  // The launch speed that gravity uses up at exactly jumpHeight, from v² = 2gh: with a gravity of
  // 9.81 and a height of 1.1 it is about 4.65 m/s.
  v.y = std::sqrt(2 * std::abs(Physics::gravity().y) * jumpHeight);
  body_->SetVelocity(v);
}

// --- the motor -------------------------------------------------------------------------------

void ThirdPersonController::UpdateMotor() {
  // Capped at 1, so a diagonal input of (1, 1), length 1.41, still counts as one full push.
  inputMagnitude = std::min(glm::length(Vec3(input.x, 0, input.z)), 1.0f);
  if (!body_) return;
  const float dt = Time::fixedDeltaTime();
  if (isJumping) jumpClock_ += dt;

  const float radius = capsule_ ? capsule_->radius() : 0.3f;
  const float probe = radius * kProbeShrink;
  const Vec3 feet = transform().position();
  // With a radius of 0.3 the centre starts 0.45 above the feet and the sphere has a radius of
  // 0.255, so flat ground is met after 0.195. With a groundDistance of 0.2, a hit up to 0.395
  // counts as standing.
  const float lift = radius + kProbeLift * radius;
  RaycastHit hit;
  const bool found = Physics::SphereCast(feet + kUp * lift, probe, -kUp, &hit,
                                         lift - probe + groundDistance + 0.3f, groundLayers);
  // The sweep's distance when the feet rest on flat ground.
  const float resting = lift - probe;
  const bool close = found && hit.distance <= resting + groundDistance;
  // Just after a jump the probe still reaches the ground it left. Without this test the next step
  // would count as landed, clear isJumping and let the locomotion overwrite the upward speed.
  const bool leaving = isJumping && (jumpClock_ < kJumpLiftOff || body_->velocity().y > 0);
  isGrounded = close && !leaving;
  if (isGrounded) {
    groundNormal_ = hit.normal;
    groundAngle = glm::degrees(std::acos(std::clamp(hit.normal.y, -1.0f, 1.0f)));
    isJumping = false;
  } else {
    groundNormal_ = kUp;
    groundAngle = 0;
  }
  // Losing the ground without a jump, as when running off a ledge, ends a sprint here; during a
  // jump this line leaves the flag as it was.
  if (!isGrounded) isSprinting = isSprinting && isJumping;
}

Vec3 ThirdPersonController::ReferenceForward() const {
  Vec3 f = rotateTarget ? Flat(rotateTarget->transform().forward()) : kForward;
  // A target looking straight up or down flattens to almost nothing, and dividing by that length
  // would give no usable heading, so world forward is used.
  const float len = glm::length(f);
  return len > 1e-4f ? f / len : kForward;
}

Vec3 ThirdPersonController::MoveDirection() const {
  const Vec3 forward = ReferenceForward();
  // The forward heading turned a quarter about the up axis: forward (0, 0, 1) gives right (1, 0,
  // 0).
  const Vec3 right(forward.z, 0, -forward.x);
  Vec3 d = forward * input.z + right * input.x;
  const float len = glm::length(d);
  return len > 1 ? d / len : d;
}

// Sprinting takes precedence over strafing. Otherwise pushes up to 0.5 give walkSpeed and the rest
// blends: with the default speeds a push of 0.75 gives 2.5 + 3.5 * 0.5 = 4.25 m/s.
float ThirdPersonController::WantedSpeed() const {
  if (inputMagnitude <= kMoving) return 0;
  if (isSprinting) return sprintSpeed;
  if (isStrafing) return strafeSpeed;
  // A light push walks, a full push runs.
  return walkSpeed + (runningSpeed - walkSpeed) * std::clamp((inputMagnitude - 0.5f) * 2, 0.0f, 1.0f);
}

void ThirdPersonController::ControlLocomotionType() {
  if (!body_) return;
  const float dt = Time::fixedDeltaTime();
  const Vec3 direction = MoveDirection();
  const float len = glm::length(direction);
  // Only the heading is taken from the direction. Its length is divided out because WantedSpeed
  // has already accounted for how hard the stick is pushed.
  const Vec3 wanted = len > 1e-4f ? direction / len * WantedSpeed() : Vec3(0);
  const Vec3 velocity = body_->velocity();
  const Vec3 flat = Flat(velocity);

  if (!isGrounded) {
    const Vec3 next = MoveTowards(flat, wanted, acceleration * airControl * dt);
    body_->SetHorizontalVelocity(next);
    return;
  }
  Vec3 next = MoveTowards(flat, wanted, acceleration * dt);
  if (len > 1e-4f && TryStepUp(direction / len)) {
    body_->SetVelocity(Vec3(next.x, 0, next.z));
    return;
  }
  if (groundAngle > slopeLimit) {
    // Too steep to stand on: no running into it, and it slides the body off.
    const Vec3 downhill = glm::normalize(Flat(groundNormal_) + Vec3(1e-6f, 0, 0));
    // Positive when the body is heading uphill; adding that much downhill cancels just the
    // climbing part and keeps the movement across the slope.
    const float into = glm::dot(next, -downhill);
    if (into > 0) next += downhill * into;
    body_->SetHorizontalVelocity(next);
    return;
  }
  // Along the ground's slope, so the feet neither leave a slope downhill nor push into one.
  const Vec3 n = groundNormal_;
  Vec3 along = next - n * glm::dot(next, n);
  const float alongLen = glm::length(along);
  // Projecting onto the slope shortens the vector, so it is stretched back to keep the speed.
  // Running at 6 m/s up 45 degrees projects to (3, 3), length 4.24, and is scaled to (4.24, 4.24),
  // length 6.
  if (alongLen > 1e-4f) along *= glm::length(next) / alongLen;
  const float rising = isJumping ? velocity.y : along.y - kGroundStick;
  body_->SetVelocity(Vec3(along.x, rising, along.z));
}

// Three rays decide: one near the feet must meet a steep face, one just above stepHeight must find
// the way free, and one cast down beyond the face finds the top. On success the body is moved at
// once, and the caller then sets its velocity.
bool ThirdPersonController::TryStepUp(Vec3 direction) {
  const float radius = capsule_ ? capsule_->radius() : 0.3f;
  const Vec3 feet = transform().position();
  const float reach = radius + 0.15f;
  RaycastHit low;
  if (!Physics::Raycast(feet + kUp * 0.05f, direction, reach, groundLayers, &low)) return false;
  // A wall or a slope face: only a face steeper than the slope limit is a step.
  if (low.normal.y > std::cos(glm::radians(slopeLimit))) return false;
  if (Physics::Raycast(feet + kUp * (stepHeight + 0.05f), direction, reach + 0.1f, groundLayers)) {
    return false;
  }
  RaycastHit top;
  const Vec3 above = feet + direction * (low.distance + 0.1f) + kUp * (stepHeight + 0.05f);
  if (!Physics::Raycast(above, -kUp, stepHeight + 0.05f, groundLayers, &top)) return false;
  const float rise = top.point.y - feet.y;
  if (rise <= 0.01f || rise > stepHeight) return false;
  // Lands 2 cm above the top and 5 cm forward, so a 0.3 m ledge raises the feet by 0.32.
  transform().SetPosition(feet + kUp * (rise + 0.02f) + direction * 0.05f);
  return true;
}

void ThirdPersonController::ControlRotationType() {
  if (!body_) return;
  Vec3 face{0};
  if (isStrafing) {
    face = ReferenceForward();
  } else if (inputMagnitude > kMoving) {
    face = MoveDirection();
  } else if (freeSpeed.rotateWithCamera && rotateTarget) {
    face = ReferenceForward();
  }
  if (glm::length(face) < 1e-4f) return;
  const Vec3 now = Flat(transform().forward());
  const float current = std::atan2(now.x, now.z);
  const float wanted = std::atan2(face.x, face.z);
  // Wrapped to the shorter way round: from 170 to -170 degrees the raw difference is -340, which
  // becomes +20.
  float delta = wanted - current;
  while (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
  while (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
  const float step = glm::radians(rotationSpeed) * Time::fixedDeltaTime();
  const float yaw = current + std::clamp(delta, -step, step);
  transform().SetRotation(glm::angleAxis(yaw, kUp));
}

void ThirdPersonController::UpdateAnimator() {
  if (!animator) return;
  const bool moving = inputMagnitude > kMoving;
  // The moving test matters because the sprint flag can still be set after the input has gone
  // idle.
  animator->SetFloat("InputMagnitude", isSprinting && moving ? kSprintMagnitude : inputMagnitude);
  animator->SetFloat("InputHorizontal", input.x);
  animator->SetFloat("InputVertical", input.z);
  animator->SetBool("IsGrounded", isGrounded);
  animator->SetBool("IsStrafing", isStrafing);
  animator->SetBool("IsSprinting", isSprinting);
  animator->SetBool("InAir", !isGrounded);
}

}  // namespace hs
