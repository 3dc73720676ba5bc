#include "game/camera/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace hs::smoothing {
namespace {

// The spring's decay over one step, a cheap and very close fit of exp(-omega * dt).
float Decay(float omegaDt) {
  return 1.0f / (1.0f + omegaDt + 0.48f * omegaDt * omegaDt + 0.235f * omegaDt * omegaDt * omegaDt);
}

// A tiny smoothing time still takes a few steps' worth of spring, never a division by zero.
constexpr float kMinSmoothTime = 1e-4f;

}  // namespace

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
  const float omega = 2.0f / std::max(kMinSmoothTime, smoothTime);
  const float decay = Decay(omega * dt);
  const float change = current - goal;
  const float pull = (velocity + omega * change) * dt;
  velocity = (velocity - omega * pull) * decay;
  float out = goal + (change + pull) * decay;
  // A step that would carry the value past its goal lands on it instead.
  if ((goal - current > 0) == (out > goal)) {
    out = goal;
    velocity = 0;
  }
  return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
  const float omega = 2.0f / std::max(kMinSmoothTime, smoothTime);
  const float decay = Decay(omega * dt);
  const Vec3 change = current - goal;
  const Vec3 pull = (velocity + omega * change) * dt;
  velocity = (velocity - omega * pull) * decay;
  Vec3 out = goal + (change + pull) * decay;
  if (glm::dot(goal - current, out - goal) > 0) {
    out = goal;
    velocity = Vec3(0);
  }
  return out;
}

float SmoothDampAngle(float current, float goal, float& velocity, float smoothTime, float dt) {
  return SmoothDamp(current, current + DeltaAngle(current, goal), velocity, smoothTime, dt);
}

float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, std::min(min, max), std::max(min, max));
}

float SignedDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace hs::smoothing
