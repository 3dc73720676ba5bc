#pragma once
// A simulated body: its object's colliders (and those of children without a Rigidbody of their
// own) form its shape. The centre of mass is the object's origin.
//
// Who moves whom:
//   - dynamic: after each physics step the body writes its pose to the transform. Writing the
//     transform from code teleports the body there (its velocity is kept).
//   - kinematic: the body follows its transform at every step, with the velocity that movement
//     implies, so whatever moves the object (code, a navigation agent, MovePosition) pushes
//     dynamic bodies out of its way. Forces and velocity changes are ignored.
//
// Disabling the component (or its object) takes the body out of the world; its colliders are
// then static until it is enabled again.
//
// Drag is linear damping per step: before the forces of a step are added, the velocity is
// multiplied by 1 / (1 + drag * dt) (the same for angularDrag and the angular velocity). A
// constant force F on mass m therefore tends to a speed of F / (m * drag) * (1 + drag * dt).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

class PhysicsWorld;
namespace physics_internal {
struct BodyState;
struct WorldState;
}  // namespace physics_internal

enum class ForceMode {
  Force,           // newtons, spread over the next physics step (mass matters)
  Acceleration,    // m/s², over the next physics step (mass ignored)
  Impulse,         // N·s, at once (mass matters)
  VelocityChange,  // m/s, at once (mass ignored)
};

// World-axis locks. Frozen position axes keep their velocity component at zero; frozen
// rotation axes never turn.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasAll(RigidbodyConstraints c, RigidbodyConstraints flags) {
  return (c & flags) == flags;
}

class Rigidbody final : public Component {
 public:
  Rigidbody();
  explicit Rigidbody(float mass);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kilograms);  // values below 1e-6 are raised to it, with a warning
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float drag() const { return drag_; }
  void SetDrag(float drag);  // negative values are taken as 0
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // Metres per second, world space. A kinematic body reports the velocity of its last move.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  // Replaces x and z of the velocity, keeping the vertical part (y of `horizontal` is unused).
  void SetHorizontalVelocity(Vec3 horizontal);
  // Radians per second about each world axis.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);

  // Wakes the body. Ignored by kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // As AddForce, at a world point (an off-centre push also turns the body).
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // World-space torque (N·m for Force, rad/s² for Acceleration, N·m·s, rad/s).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Moves the object there at the next physics step: a kinematic body sweeps there, pushing
  // what is in the way; a dynamic one is put there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // The body's pose as the simulation has it (the transform's until the first step).
  Vec3 position() const;
  Quat rotation() const;

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_internal::WorldState;
  void ApplyFactors();
  void ApplyMassProps();
  void ApplyGravity();

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::optional<Vec3> pendingPosition_;
  std::optional<Quat> pendingRotation_;
  std::unique_ptr<physics_internal::BodyState> state_;
  PhysicsWorld* system_ = nullptr;
};

}  // namespace hs
