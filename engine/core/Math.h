#pragma once
// Vector types and the game's conventions: y is up, +z is forward, +x is right, angles in the
// game's rules are degrees. Rotations compose like the rules expect (a +90 degree turn about y
// takes forward to right).
#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace hs {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// A half-line: an origin and a unit direction (camera picking, physics ray casts).
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat EulerDegrees(Vec3 degrees);
// The inverse of EulerDegrees, each angle in [0, 360).
Vec3 ToEulerDegrees(Quat q);
// Rotation whose forward is `forward` and whose up leans towards `up`.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Wraps an angle in degrees to [0, 360).
float WrapDegrees(float degrees);
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float v);
}  // namespace hs
