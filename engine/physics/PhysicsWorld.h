#pragma once
// The Bullet world behind the physics components, one per World
// (World::Current().GetSystem<PhysicsWorld>(), created by the first collider or body).
//
// Each physics step, after every FixedUpdate: bring Bullet up to date with the scene (new and
// removed components, moved transforms, changed shapes and layers), step it by the fixed step,
// write dynamic bodies back to their transforms, then deliver OnCollisionEnter and
// OnTriggerEnter for the pairs of colliders that touch now and did not touch at the previous
// step. Nothing is changed inside Bullet's callbacks: contacts are collected, then delivered.
//
// Events reach the components of the collider's object and, when it is another object, of the
// body's object — every component that is still there, the disabled ones too, so that one can
// enable itself in response. An object destroyed or deactivated during delivery gets no
// further events.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace hs {

namespace physics_internal {
struct WorldState;
}

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void PhysicsStep(float dt) override;

  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);  // every body that uses gravity, asleep or not

  // Layers collide unless told otherwise; the matrix is symmetric.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Brings Bullet up to date with the scene now (steps and queries do this themselves).
  void SyncTransforms();

  physics_internal::WorldState& state() { return *state_; }

 private:
  std::unique_ptr<physics_internal::WorldState> state_;
};

}  // namespace hs
