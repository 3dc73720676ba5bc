#pragma once
// The easing the cameras share: a critically damped spring towards a goal, with a velocity
// the caller keeps between frames, so a moving goal is chased without overshoot or jitter.
// A smoothing time is roughly the time the value takes to reach its goal; the step is the
// frame time (0 leaves the value where it is).
#include "engine/core/Math.h"

namespace hs::smoothing {

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt);
Vec3 SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt);
// As SmoothDamp, for angles in degrees: takes the short way round, so 350 eases to 10
// through 360 rather than back through 180.
float SmoothDampAngle(float current, float goal, float& velocity, float smoothTime, float dt);

// The signed shortest turn from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to);
// One turn is taken off an angle past ±360 (added below -360, subtracted above 360), then
// the result is clamped to [min, max].
float ClampAngle(float angle, float min, float max);
// An angle in degrees as -180..180 (a pitch of 330 reads as -30).
float SignedDegrees(float degrees);

}  // namespace hs::smoothing
