#include "kits/camerashake/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hs {

void CameraShake::Awake() {
  if (!instance) instance = this;
  for (float& target : to_) target = NextRandom();
}

void CameraShake::Shake(float amount, float seconds) {
  // The negated tests turn NaN away as well.
  if (!(amount > 0) || !(seconds > 0)) return;
  // Strength is peak * (left / length)^2, so taking the larger peak and the longer time left
  // gives a curve that lies on or above both the running shake and the new one.
  peak_ = std::max(currentStrength(), amount);
  length_ = std::max(timeLeft_, seconds);
  timeLeft_ = length_;
}

void CameraShake::Stop() {
  timeLeft_ = 0;
  peak_ = 0;
}

float CameraShake::currentStrength() const {
  if (timeLeft_ <= 0 || length_ <= 0) return 0;
  const float left = timeLeft_ / length_;
  return peak_ * left * left;
}

void CameraShake::LateUpdate() {
  // Normally undone at the end of the last frame already; this only guards the pose.
  Undo();
  if (!isShaking()) return;
  Apply(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraShake::OnDisable() {
  Undo();
  Stop();
}

void CameraShake::Apply(float dt) {
  const float now = currentStrength();
  timeLeft_ -= dt;

  noisePhase_ += dt * std::max(0.0f, frequency);
  while (noisePhase_ >= 1) {
    noisePhase_ -= 1;
    for (int k = 0; k < 4; ++k) from_[k] = to_[k], to_[k] = NextRandom();
  }
  const float w = noisePhase_ * noisePhase_ * (3 - 2 * noisePhase_);
  float glide[4];
  for (int k = 0; k < 4; ++k) glide[k] = from_[k] + (to_[k] - from_[k]) * w;
  Vec3 direction(glide[0], glide[1], glide[2]);
  if (const float length = glm::length(direction); length > 1) direction /= length;
  offset_ = direction * (now * metresPerStrength);
  roll_ = glide[3] * now * rollPerStrength;

  Transform& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  t.SetLocalPosition(restPosition_ + restRotation_ * offset_);
  t.SetLocalRotation(restRotation_ * glm::angleAxis(glm::radians(roll_), kForward));
  // Read back, so the undo can tell its own pose from one somebody else wrote since.
  shakenPosition_ = t.localPosition();
  shakenRotation_ = t.localRotation();
  applied_ = true;
  if (!IsRoutineRunning(undo_)) undo_ = StartRoutine(UndoAtEndOfFrame());
}

void CameraShake::Undo() {
  if (!applied_) return;
  applied_ = false;
  Transform& t = transform();
  const Vec3 position = t.localPosition() == shakenPosition_ ? restPosition_ : t.localPosition();
  const Quat rotation = t.localRotation() == shakenRotation_ ? restRotation_ : t.localRotation();
  t.RestoreLocalPose(position, rotation);
}

Routine CameraShake::UndoAtEndOfFrame() {
  do {
    co_await StaticWaits::endOfFrame;
    Undo();
  } while (isShaking());
}

float CameraShake::NextRandom() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace hs
