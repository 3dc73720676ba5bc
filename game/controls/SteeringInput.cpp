/*
 * Settles the bull's direction at the moment it is read: `Direction` returns the stored vector
 * while a stick is held or none is shown, and otherwise samples the touch axes.
 */
#include "game/controls/SteeringInput.h"

#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {

// Only longer vectors shrink: keys giving (1, 0, 1) become about (0.71, 0, 0.71), while a
// half-pushed 0.5 stays 0.5.
Vec3 ClampedToUnit(Vec3 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

Vec3 SteeringInput::Direction() const {
  if (held_ || shownSticks_ == 0) return direction_;
  return ClampedToUnit(
      Vec3(TouchControls::GetAxis("Horizontal"), 0, TouchControls::GetAxis("Vertical")));
}

void SteeringInput::Hold(Vec3 direction) {
  direction_ = ClampedToUnit(direction);
  held_ = true;
}

void SteeringInput::Release() {
  Clear();
}

void SteeringInput::StickShown() {
  ++shownSticks_;
  Clear();
}

void SteeringInput::StickHidden() {
  if (shownSticks_ > 0) --shownSticks_;
  held_ = false;
}

void SteeringInput::Set(Vec3 direction) {
  direction_ = direction;
  held_ = false;
}

void SteeringInput::Clear() {
  direction_ = Vec3(0);
  held_ = false;
}

}  // namespace hs
