#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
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

  bool Accepts(const Collider* c) const {
    return c && mask.Contains(c->gameObject().layer()) && (triggers || !c->isTrigger());
  }
  // A body is worth testing when one of its parts may be hit; which part was hit is judged
  // again when it is. Testing a body none of whose parts counts costs the most of all when
  // the query starts inside it (a character's own body): Bullet's penetration solver.
  bool MayHit(const btBroadphaseProxy* proxy) const {
    const ObjectRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    if (r->collider) return Accepts(r->collider);
    if (!r->children) return true;
    return std::any_of(r->children->begin(), r->children->end(),
                       [this](const Collider* c) { return Accepts(c); });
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

// --- rays against boxes, spheres and capsules -------------------------------------------------
// Bullet tests a ray against any convex shape with an iterative convex cast, some ten thousand
// instructions a shape; the shapes colliders make are boxes, spheres and capsules, whose first
// point along a ray has a closed form. Meshes (and anything else) still go to Bullet. As with
// Bullet's cast, a ray that starts inside a shape does not hit it. `p` is the ray's start and
// `d` its whole length in the shape's own frame; the answers are the fraction of `d` and the
// outward normal there.

bool EnterBox(const btVector3& half, const btVector3& p, const btVector3& d, btScalar& t,
              btVector3& normal) {
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (std::abs(p[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - p[i]) / d[i], t1 = (half[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    exit = std::min(exit, t1);
  }
  // Entered before the start: the start is inside.
  if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
  t = enter;
  normal = btVector3(0, 0, 0);
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

bool EnterSphere(const btVector3& centre, btScalar r, const btVector3& p, const btVector3& d,
                 btScalar& t, btVector3& normal) {
  const btVector3 m = p - centre;
  const btScalar c = m.length2() - r * r;
  if (c < 0) return false;  // starts inside
  const btScalar a = d.length2(), b = m.dot(d);
  if (b >= 0 || a <= 0) return false;  // heading away
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t > 1) return false;
  normal = (m + d * t) / r;
  return true;
}

bool EnterCapsule(int up, btScalar r, btScalar halfHeight, const btVector3& p, const btVector3& d,
                  btScalar& t, btVector3& normal) {
  btVector3 axisPoint(0, 0, 0);
  axisPoint[up] = std::clamp(p[up], -halfHeight, halfHeight);
  if ((p - axisPoint).length2() < r * r) return false;  // starts inside
  // Outside all three parts, the first entry into any of them is the entry into the whole.
  bool found = false;
  btScalar best = 2;
  btVector3 n;
  btVector3 cap(0, 0, 0);
  for (const btScalar side : {-halfHeight, halfHeight}) {
    cap[up] = side;
    btScalar tc;
    if (EnterSphere(cap, r, p, d, tc, n) && tc < best) {
      best = tc;
      normal = n;
      found = true;
    }
  }
  btVector3 pf = p, df = d;
  pf[up] = 0;
  df[up] = 0;
  const btScalar a = df.length2(), b = pf.dot(df), c = pf.length2() - r * r;
  if (a > btScalar(1e-12) && c >= 0 && b < 0) {
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar tc = (-b - std::sqrt(disc)) / a;
      const btScalar along = p[up] + d[up] * tc;
      if (tc <= 1 && tc < best && std::abs(along) <= halfHeight) {
        best = tc;
        normal = (pf + df * tc) / r;
        found = true;
      }
    }
  }
  if (!found) return false;  // every part's entry above is within the ray
  t = best;
  return true;
}

bool IsClosedForm(const btCollisionShape* shape) {
  if (shape->getLocalScaling() != btVector3(1, 1, 1)) return false;
  const int type = shape->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
         type == CAPSULE_SHAPE_PROXYTYPE;
}

// Fraction and world normal of the ray's entry into one box, sphere or capsule placed at `at`.
bool EnterShape(const btCollisionShape* shape, const btTransform& at, const btVector3& from,
                const btVector3& to, btScalar& t, btVector3& normal) {
  const btVector3 p = at.invXform(from);
  const btVector3 d = at.invXform(to) - p;
  btVector3 n;
  bool hit = false;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = EnterBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), p, d, t, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = EnterSphere(btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(),
                        p, d, t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      hit = EnterCapsule(capsule->getUpAxis(), capsule->getRadius(), capsule->getHalfHeight(), p, d,
                         t, n);
      break;
    }
    default:
      break;
  }
  if (hit) normal = at.getBasis() * n;
  return hit;
}

// The broadphase's walk along the ray, as btCollisionWorld::rayTest does it, with boxes,
// spheres and capsules (alone or as a compound's parts) tested in closed form.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, RayCallback& result)
      : from(from), to(to), result(result) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& world = o->getWorldTransform();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      const int n = compound->getNumChildShapes();
      bool closedForm = true;
      for (int i = 0; i < n && closedForm; ++i) closedForm = IsClosedForm(compound->getChildShape(i));
      if (closedForm) {
        for (int i = 0; i < n; ++i) {
          Report(o, i, compound->getChildShape(i), world * compound->getChildTransform(i));
        }
        return true;
      }
    } else if (IsClosedForm(shape)) {
      Report(o, -1, shape, world);
      return true;
    }
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, o, shape, world, result);
    return true;
  }

  void Report(const btCollisionObject* o, int part, const btCollisionShape* shape,
              const btTransform& at) {
    btScalar t;
    btVector3 normal;
    if (!EnterShape(shape, at, from, to, t, normal) || t >= result.m_closestHitFraction) return;
    // Named as Bullet names a compound's part: by its index.
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = part;
    btCollisionWorld::LocalRayResult hit(o, part >= 0 ? &info : nullptr, normal, t);
    result.addSingleResult(hit, true);
  }

  btVector3 from, to;
  RayCallback& result;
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
  RayWalk walk(from, to, cb);
  w.world.getBroadphase()->rayTest(from, to, walk);
  if (!cb.collider) return false;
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
