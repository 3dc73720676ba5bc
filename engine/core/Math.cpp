/*
 * Converts between Euler angles, quaternions and directions, and steps or blends values, with
 * guards where a plain formula would divide by zero or leave its domain.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace hs {

Quat EulerDegrees(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  // Quaternion products apply right to left, so z turns first.
  return qy * qx * qz;
}

float WrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 ToEulerDegrees(Quat q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Near x = ±90, y and z turn about the same axis, so y takes the whole turn: (90, 50, 20)
    // comes back as (90, 30, 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  const Vec3 deg = glm::degrees(Vec3(x, y, z));
  return {WrapDegrees(deg.x), WrapDegrees(deg.y), WrapDegrees(deg.z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // Parallel `up` and forward have no cross product, so another axis stands in; looking straight
  // up uses kRight.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target prevents overshoot: 0 to 10 by 3 gives 3, 6, 9, 10.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  // Works for a descending range too: a = 10, b = 0, v = 4 gives 0.6.
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace hs
