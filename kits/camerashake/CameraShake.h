#pragma once
// Shakes its object — normally the camera — for a moment: a random offset and a slight roll
// that fade out over the shake's length.
//
// How it keeps out of the way of whatever else moves the camera:
//   * In LateUpdate it takes the object's local pose as it finds it (wherever the camera rig
//     put it this frame) as the rest pose, and lays the shake over that.
//   * At the end of the same frame, after rendering, it puts the rest pose back bit for bit.
//     So from the next frame's FixedUpdate and Update until the next LateUpdate, every other
//     component sees the camera exactly where it would be without the shake: nothing drifts.
//   * If something else writes the pose after the shake was laid on (a LateUpdate that runs
//     later), that write wins and is left alone: the shake undoes only its own work.
// LateUpdates run in the order their components were enabled, so add this component after
// the camera's follow component on the same object, or put it on a child of the rig.
// Disabling, deactivating or destroying it mid-shake puts the rest pose back at once.
//
// The offset is in the object's own axes (right, up, forward), never longer than
// `metresPerStrength` x the shake's strength now; the roll is about its forward axis, never
// more than `rollPerStrength` degrees x the strength now. A shake's strength falls as the
// square of the time it has left: strength(t) = strength * (1 - t / duration)^2.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

class CameraShake : public Component {
 public:
  // The first CameraShake to wake publishes itself here; later ones leave it be. Reads empty
  // once that one is destroyed (and the next to wake then takes the place).
  static inline Ref<CameraShake> instance;

  float strength = 1;              // what Shake() uses
  float metresPerStrength = 0.1f;  // offset bound per unit of strength
  float rollPerStrength = 1.0f;    // degrees of roll per unit of strength
  float frequency = 25;            // how often a second the shake changes direction
  bool useUnscaledTime = false;    // keep shaking through pauses and slow motion

  static constexpr float kDefaultDuration = 0.3f;

  // Starts a shake, or makes the running one at least as strong and as long as this one
  // would be: from now on its strength never falls below either shake's.
  void Shake(float amount, float seconds = kDefaultDuration);
  void Shake() { Shake(strength); }
  // Ends the shake; the rest pose is back by the end of this frame.
  void Stop();

  bool isShaking() const { return timeLeft_ > 0; }
  float timeLeft() const { return timeLeft_; }
  // The strength the shake has now (0 when still).
  float currentStrength() const;
  // What is laid over the rest pose this frame (zero outside LateUpdate to end of frame).
  Vec3 offset() const { return applied_ ? offset_ : Vec3(0); }
  float roll() const { return applied_ ? roll_ : 0; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Routine UndoAtEndOfFrame();
  void Apply(float dt);
  void Undo();
  float NextRandom();

  float peak_ = 0, length_ = 0, timeLeft_ = 0;
  // Smooth random motion: each of x, y, z and roll glides between random targets.
  float noisePhase_ = 0;
  float from_[4] = {}, to_[4] = {};
  uint32_t random_ = 0x2545F491u;

  bool applied_ = false;
  Vec3 offset_{0};
  float roll_ = 0;
  Vec3 restPosition_{0}, shakenPosition_{0};
  Quat restRotation_{1, 0, 0, 0}, shakenRotation_{1, 0, 0, 0};
  RoutineHandle undo_;
};

}  // namespace hs
