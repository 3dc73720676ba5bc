/*
 * Recomputes the bob and the sway from the rest pose saved in Start plus a sine of the summed
 * frame time, so rounding does not pile up in the pose, while the spin adds a small turn to the
 * current rotation.
 */
#include "content/art/Motion.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hs::art {
namespace {
constexpr float kTau = 6.2831853f;
}

void Bob::Start() {
  rest_ = transform().localPosition();
}

void Bob::Update() {
  time_ += Time::deltaTime();
  const float wave = std::sin(kTau * (time_ * rate + phase));
  transform().SetLocalPosition(rest_ + Vec3(0, height * wave, 0));
}

void Spin::Update() {
  transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0});
}

void Sway::Start() {
  rest_ = transform().localRotation();
}

void Sway::Update() {
  time_ += Time::deltaTime();
  const float angle = degrees * std::sin(kTau * (time_ * rate + phase));
  // Multiplying on the right turns about the rest pose's own up axis rather than the parent's.
  transform().SetLocalRotation(rest_ * EulerDegrees({0, angle, 0}));
}

}  // namespace hs::art
