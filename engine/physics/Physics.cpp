/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world of the current World.
 * Each query first rejects unusable input, then brings the physics objects up to date with the
 * transforms, and runs a Bullet test whose callback applies the layer and trigger filter. Hits on
 * Bullet objects are mapped back to the Collider they belong to, down to the single part of a
 * compound. The layer collision and gravity calls simply forward to PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsInternal.h"

namespace hs {
using namespace physics_internal;

// Needs a filled-in Collision: gameObject is dereferenced unchecked.
Transform& Collision::transform() const { return gameObject->transform(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {
// Rays longer than this are cut to it: Bullet needs an end point.
constexpr float kLongestRay = 1e5f;

// Every query gets its world through here, so objects moved since the last step are found where
// they are now.
WorldState& SyncedWorld() {
  PhysicsWorld& physics = World::Current().GetSystem<PhysicsWorld>();
  physics.SyncTransforms();
  return physics.state();
}

// The filter every query applies: a collider's own layer, and triggers only when asked.
struct QueryFilter {
  LayerMask mask;
  bool triggers;

  // Takes null and refuses it, so callers can pass on a failed lookup as it is.
  bool Accepts(const Collider* c) const {
    return c && mask.Contains(c->gameObject().layer()) && (triggers || !c->isTrigger());
  }
  // A compound's parts are judged one by one as they are hit.
  bool MayHit(const btBroadphaseProxy* proxy) const {
    // Bullet's proxy points back to the collision object it stands for.
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    // A record with a collider of its own can be judged now. One without has several parts on
    // possibly different layers, so it is let through and Hit() decides for each part.
    return r->collider ? Accepts(r->collider) : true;
  }
  Collider* Hit(const btCollisionObject* o, int childIndex) const {
    const ObjectRecord* r = RecordOf(o);
    Collider* c = r ? r->ColliderAt(childIndex) : nullptr;
    return Accepts(c) ? c : nullptr;
  }
};

// For a compound, Bullet puts the child's index in the triangle field; for a mesh it is the
// triangle's number. A plain convex shape comes without info, hence -1.
int PartIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// Bullet names this member differently for rays and sweeps; the two overloads let NearestHit serve
// both.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& r) {
  return r.m_collisionObject;
}
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& r) {
  return r.m_hitCollisionObject;
}

// The nearest hit of a ray (or sweep) that the filter accepts.
template <class Base, class Result>
struct NearestHit : Base {
  explicit NearestHit(QueryFilter f) : filter(f) {}
  QueryFilter filter;
  Collider* collider = nullptr;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};  // sweeps only; a ray's follows from the fraction

  // Replaces Bullet's own group and mask test, so only the query's filter decides.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayHit(proxy); }
  btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
    // The fraction starts at 1 and shrinks with each accepted hit. With hits at 0.5 and then 0.7
    // the second is ignored; on a tie the first one stays.
    if (r.m_hitFraction >= this->m_closestHitFraction) return this->m_closestHitFraction;
    const btCollisionObject* o = HitObject(r);
    Collider* c = filter.Hit(o, PartIndex(r.m_localShapeInfo));
    // A refused hit leaves the fraction as it was, so a filtered trigger at 0.2 does not hide a
    // wall at 0.5 behind it.
    if (!c) return this->m_closestHitFraction;
    this->m_closestHitFraction = r.m_hitFraction;
    collider = c;
    // Normals in the object's local space only need its rotation, not its position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Ray results have no hit point member, so this must be dropped at compile time for them.
    // Despite its name, the sweep's point is in world space.
    if constexpr (std::is_same_v<Result, btCollisionWorld::LocalConvexResult>) {
      point = r.m_hitPointLocal;
    }
    return r.m_hitFraction;
  }
};
using RayCallback = NearestHit<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    NearestHit<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Collects each collider touching the probe once, however many contact points it produces.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(QueryFilter f, const btCollisionObject* probe) : filter(f), probe(probe) {}
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayHit(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports pairs that are close but still apart; a positive distance means no
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive as either side, so the other object and its part index are picked by
    // comparing pointers.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = filter.Hit(other, firstIsProbe ? i1 : i0);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// A usable direction and length for a cast, or false when there is none.
bool CastSegment(Vec3 direction, float maxDistance, Vec3& unit, float& length) {
  // Both tests are negated so that NaN is refused along with zero. The direction need not be unit:
  // (0, 0, 2) with maxDistance 10 casts 10 along z, not 20.
  const float l = glm::length(direction);
  if (!(l > 1e-12f) || !(maxDistance > 0)) return false;
  unit = direction / l;
  length = std::min(maxDistance, kLongestRay);
  return true;
}

// `hit` may be null when the caller only wants a yes or no. It is filled only after a hit, so a
// miss leaves the caller's struct untouched.
void Fill(RaycastHit* hit, Vec3 point, const btVector3& normal, float distance, Collider* c) {
  if (!hit) return;
  hit->point = point;
  hit->normal = glm::normalize(FromBt(normal));
  hit->distance = distance;
  hit->collider = c;
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit, QueryTriggerInteraction triggers) {
  Vec3 unit;
  float length;
  if (!CastSegment(direction, maxDistance, unit, length)) return false;
  WorldState& w = SyncedWorld();
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback cb({mask, triggers == QueryTriggerInteraction::Collide});
  w.world.rayTest(from, to, cb);
  if (!cb.collider) return false;
  // The fraction is relative to the cut length: 0.25 of a ray of 100 is a distance of 25, and the
  // point follows from it.
  const float distance = cb.m_closestHitFraction * length;
  Fill(hit, origin + unit * distance, cb.normal, distance, cb.collider);
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, mask, hit, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  Vec3 unit;
  float length;
  if (!CastSegment(direction, maxDistance, unit, length) || !(radius > 0)) return false;
  WorldState& w = SyncedWorld();
  btSphereShape sphere(radius);
  // Start and end share the identity rotation (w comes first), so the sphere moves without
  // turning.
  const btTransform from = MakeTransform(origin, Quat(1, 0, 0, 0));
  const btTransform to = MakeTransform(origin + unit * length, Quat(1, 0, 0, 0));
  SweepCallback cb({mask, triggers == QueryTriggerInteraction::Collide});
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.collider) return false;
  // The distance is how far the sphere's centre travelled, not how far away the point is: radius 1
  // cast straight at a wall 10 away gives distance 9 and a point at 10.
  Fill(hit, FromBt(cb.point), cb.normal, cb.m_closestHitFraction * length, cb.collider);
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  if (!(radius > 0)) return {};
  WorldState& w = SyncedWorld();
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world. It points to `sphere`, which therefore
  // has to outlive it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(MakeTransform(center, Quat(1, 0, 0, 0)));
  OverlapCallback cb({mask, triggers == QueryTriggerInteraction::Collide}, &probe);
  w.world.contactTest(&probe, cb);
  return cb.found;
}

// Layer pairs and gravity are settings, not positions, so these calls skip the transform sync.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World::Current().GetSystem<PhysicsWorld>().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return World::Current().GetSystem<PhysicsWorld>().GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() { return World::Current().GetSystem<PhysicsWorld>().gravity(); }

void Physics::SetGravity(Vec3 gravity) {
  World::Current().GetSystem<PhysicsWorld>().SetGravity(gravity);
}

}  // namespace hs
