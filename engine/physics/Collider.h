#pragma once
// Shapes that collide. A collider joins the nearest Rigidbody on its object or a parent (as a
// part of that body's compound shape, keeping its own identity in contacts and hits); with no
// Rigidbody above it, it is static. The shape is placed at `center` in the object's local space
// and scaled by the transform's lossyScale.
//
// A disabled collider (or one on an inactive object) is out of the world: it neither collides,
// triggers nor is hit by queries. A trigger collider is passed through and reports
// OnTriggerEnter instead of OnCollisionEnter; triggers need a Rigidbody on at least one side,
// solid collisions a non-kinematic Rigidbody on at least one side.
//
// Filtering: a body's solid parts collide by the layer of the Rigidbody's object; triggers,
// static colliders and MeshColliders by their own object's layer. Queries test each collider's
// own layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace hs {

class PhysicsWorld;
class Rigidbody;
namespace physics_internal {
struct ColliderState;
struct WorldState;
}  // namespace physics_internal

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Local-space offset of the shape from the object's origin.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  // The body this collider is part of, or null when it is static. Known from the first physics
  // step (or query) after the collider was enabled.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // Call when the shape's dimensions change; it is rebuilt before the next step or query.
  void MarkShapeChanged();

 private:
  friend struct physics_internal::WorldState;
  // A shape centred on the origin at `scale` (absolute lossyScale), or null when there is
  // nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                        physics_internal::ColliderState& state) const = 0;
  // Concave shapes cannot be part of a moving compound: they stay objects of their own.
  virtual bool concave() const { return false; }

  bool isTrigger_ = false;
  Vec3 center_{0};
  std::unique_ptr<physics_internal::ColliderState> state_;
  PhysicsWorld* system_ = nullptr;
};

// An axis-aligned box of `size` in the object's local space.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0));
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                physics_internal::ColliderState& state) const override;
  Vec3 size_{1};
};

// A sphere; the largest axis of the scale scales the radius.
class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vec3 center = Vec3(0));
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                physics_internal::ColliderState& state) const override;
  float radius_ = 0.5f;
};

// A capsule along the local y axis. `height` is the whole length, caps included (never less
// than two radii); the radius scales with the larger of the x and z scale, the height with y.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, Vec3 center = Vec3(0));
  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetRadius(float radius);
  void SetHeight(float height);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                physics_internal::ColliderState& state) const override;
  float radius_ = 0.5f;
  float height_ = 2;
};

// A static triangle mesh (ground, buildings) in the object's local space, three indices per
// triangle. It never gives a body mass or inertia: under a Rigidbody it moves with the body
// but only pushes, like a kinematic part. Triangles with an index outside the vertices are
// dropped with a warning.
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                physics_internal::ColliderState& state) const override;
  bool concave() const override { return true; }
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace hs
