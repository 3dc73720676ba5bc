#pragma once
// Inside the physics module: the Bullet objects behind the components and the world state
// that keeps them in step with the scene. Nothing outside engine/physics includes this.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"

namespace hs {
class Collider;
class Rigidbody;
}  // namespace hs

namespace hs::physics_internal {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet collision object stands for; every object's user pointer is one.
struct ObjectRecord {
  Rigidbody* body = nullptr;  // the body it is part of, if any
  // The one collider of an object of its own; null for a body's compound, whose child shape
  // index names the collider in `children`.
  Collider* collider = nullptr;
  const std::vector<Collider*>* children = nullptr;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;  // the compound of a non-kinematic body

  Collider* ColliderAt(int childIndex) const {
    if (collider) return collider;
    if (!children) return nullptr;
    // A body of one part may collide as that part's own shape, which Bullet gives no index.
    if (children->size() == 1) return (*children)[0];
    if (childIndex < 0 || childIndex >= int(children->size())) return nullptr;
    return (*children)[childIndex];
  }
  // Every contact point on it names the same collider.
  bool OneCollider() const { return collider || (children && children->size() == 1); }
};

inline ObjectRecord* RecordOf(const btCollisionObject* o) {
  return o ? static_cast<ObjectRecord*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
  // What every sync reads comes first, to share a cache line.
  Rigidbody* owner = nullptr;
  bool ownerKnown = false;
  bool ownerOnObject = false;  // the owner is on the collider's own object
  bool moved = true;  // since the last sync, so its place in a compound may have changed
  bool shapeDirty = true;
  bool inWorld = false;
  bool needsReadd = false;
  uint64_t seenVersion = 0;
  uint64_t awakeThroughStep = 0;  // a static object is kept awake until this step is done
  Vec3 builtScale{-1};
  // Mesh data outlives the shape that points into it (members go in reverse order).
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btTriangleInfoMap> meshEdges;
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders, triggers and concave parts are Bullet objects of their own.
  std::unique_ptr<btCollisionObject> object;
  ObjectRecord record;
  bool registered = false;
  bool warnedEmpty = false;
};

struct BodyState {
  // What every sync and step reads comes first, to share a cache line.
  std::unique_ptr<btRigidBody> body;
  bool inWorld = false;
  bool dirty = true;
  bool partsOnBody = false;  // every compound part is on the body's own object
  float dampingStep = -1;    // the step the Bullet damping values were made for
  uint64_t writtenVersion = 0;
  Vec3 preStepVelocity{0};
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*> members;   // every collider attached to this body
  std::vector<Collider*> children;  // compound child index → collider
  ObjectRecord record;
  bool registered = false;
};

struct TouchKey {
  ObjectId a, b;
  friend bool operator==(const TouchKey&, const TouchKey&) = default;
  friend bool operator<(const TouchKey& x, const TouchKey& y) {
    auto order = [](const TouchKey& k) {
      return std::tuple(k.a.index, k.a.generation, k.b.index, k.b.generation);
    };
    return order(x) < order(y);
  }
};

// A pair of colliders that began touching in this step, seen from `a` (normals point from b
// to a). `order` is when the step first met it.
struct Touch {
  TouchKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> contacts;
  size_t order = 0;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const struct WorldState& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const WorldState& world_;
};

struct WorldState {
  WorldState();
  ~WorldState();

  // Members are destroyed in reverse: the dynamics world before what it uses.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter{*this};

  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, Layers::kCount> matrix;  // bit b of row a: layers a and b collide
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  bool structureDirty = true;
  bool refilterAll = false;
  // The pairs touching at the previous step, sorted. Sorted vectors rather than hash sets:
  // the step compares whole sets every time and they must not allocate once warmed up.
  std::vector<TouchKey> touching;
  std::vector<TouchKey> touchingNow;  // this step's, while it is collected
  std::vector<Touch> touches;         // the pairs that began touching this step, in order
  std::vector<char> wasActive;        // per body, before the step

  bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }
  bool ShouldPair(const ObjectRecord& a, const ObjectRecord& b) const;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);

  // `forStep`: a step follows at once, which brings the broadphase up to date itself.
  // Brings every moved object over; for a step (of `stepDt` seconds) also prepares each body.
  void Sync(bool forStep = false, float stepDt = 0);
  void Step(float dt);
  void SetGravity(Vec3 g);

 private:
  Rigidbody* FindOwner(const Collider& c) const;
  void SyncCollider(Collider& c);
  void SetOwner(Collider& c, Rigidbody* owner);
  void RebuildShape(Collider& c);
  void PlaceStandalone(Collider& c);
  void AddStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  void RebuildBody(Rigidbody& b);
  void RemoveBodyFromWorld(Rigidbody& b);
  void SyncBody(Rigidbody& b);
  btTransform ColliderWorldPose(const Collider& c) const;
  btTransform BodyWorldPose(const Rigidbody& b) const;
  void PrepareBody(size_t i, float dt);  // damping, and its velocity and wakefulness before the step
  void WriteBack();
  void CollectTouches();
  void Deliver();
  static bool Standalone(const Collider& c, const ColliderState& s);
  static Vec3 PreStepVelocity(const Collider& c);
  static Collision SeenFrom(const Touch& t, bool fromA);
  void RefreshAabb(btCollisionObject& o);
  void WakeStatic(ColliderState& s);
  void LetStaticSleep(ColliderState& s);
  bool syncingForStep_ = false;
  // Transform::LatestVersion() at the end of the last sync.
  uint64_t syncedClock_ = 0;
  uint64_t stepsDone = 0;
  // Shapes replaced during a sync live until its end, while Bullet may still point at them.
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
};

}  // namespace hs::physics_internal
