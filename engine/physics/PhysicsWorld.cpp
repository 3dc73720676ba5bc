#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsInternal.h"

namespace hs {
namespace physics_internal {
namespace {
// Contacts closer than this count as touching (Bullet keeps points a little apart, too).
constexpr float kTouchDistance = 0.01f;
constexpr int kAllFilter = -1;

// Bullet's hook for contacts on objects flagged for it (meshes): smooths internal edges.
bool SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  return true;
}

bool SameVec(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f))); }

bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

bool Less(ObjectId a, ObjectId b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Calls `fn` on every component of `object` while the object can still hear it.
template <class Fn>
void Tell(GameObject& object, Fn&& fn) {
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (object.IsDestroying() || !object.activeInHierarchy()) return;
    fn(*object.components()[i]);
  }
}

// Those who hear about `self`'s contacts: its object and, when another one, its body's object.
template <class Fn>
void TellListeners(Collider& self, Fn&& fn) {
  GameObject& own = self.gameObject();
  Rigidbody* body = self.attachedRigidbody();
  GameObject* bodyObject = body ? &body->gameObject() : nullptr;
  Tell(own, fn);
  if (bodyObject && bodyObject != &own) Tell(*bodyObject, fn);
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjectRecord* a = RecordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ObjectRecord* b = RecordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  // Objects that are not ours (query probes) meet everything.
  if (!a || !b) return true;
  return world_.ShouldPair(*a, *b);
}

bool WorldState::ShouldPair(const ObjectRecord& a, const ObjectRecord& b) const {
  if (a.body && a.body == b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return a.body || b.body;
  return a.dynamic || b.dynamic;
}

WorldState::WorldState() {
  matrix.fill(0xffffffffu);
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  gContactAddedCallback = SmoothMeshEdges;
}

WorldState::~WorldState() {
  // Components normally leave first; any still here forget this world.
  for (Collider* c : std::vector<Collider*>(colliders)) {
    RemoveCollider(*c);
    c->system_ = nullptr;
  }
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) {
    RemoveBody(*b);
    b->system_ = nullptr;
  }
}

// --- registration ---------------------------------------------------------------------------

void WorldState::AddCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  s.ownerKnown = false;
  s.seenVersion = 0;
  colliders.push_back(&c);
  structureDirty = true;
}

void WorldState::RemoveCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  s.registered = false;
  EraseOne(colliders, &c);
  RemoveStandalone(c);
  if (Rigidbody* owner = s.owner) {
    SetOwner(c, nullptr);
    // Rebuilt now: the compound must not keep pointing at a shape about to go.
    RebuildBody(*owner);
  }
  s.ownerKnown = false;
}

void WorldState::AddBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) return;
  s.registered = true;
  s.dirty = true;
  bodies.push_back(&b);
  b.ApplyGravity();
  structureDirty = true;
}

void WorldState::RemoveBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (!s.registered) return;
  s.registered = false;
  EraseOne(bodies, &b);
  RemoveBodyFromWorld(b);
  for (Collider* c : std::vector<Collider*>(s.members)) {
    RemoveStandalone(*c);
    SetOwner(*c, nullptr);
    c->state_->ownerKnown = false;
  }
  s.children.clear();
  s.compound = std::make_unique<btCompoundShape>();
  s.body->setCollisionShape(s.compound.get());
  structureDirty = true;
}

// --- keeping Bullet in step with the scene ---------------------------------------------------

Rigidbody* WorldState::FindOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->state_->registered) return rb;
  }
  return nullptr;
}

void WorldState::SetOwner(Collider& c, Rigidbody* owner) {
  ColliderState& s = *c.state_;
  if (s.owner == owner) return;
  if (s.owner) {
    EraseOne(s.owner->state_->members, &c);
    s.owner->state_->dirty = true;
  }
  s.owner = owner;
  if (owner) {
    owner->state_->members.push_back(&c);
    owner->state_->dirty = true;
  }
  s.needsReadd = true;
}

btTransform WorldState::ColliderWorldPose(const Collider& c) const {
  const Transform& t = c.transform();
  return MakeTransform(t.TransformPoint(c.center()), t.rotation());
}

btTransform WorldState::BodyWorldPose(const Rigidbody& b) const {
  const Transform& t = b.transform();
  return MakeTransform(t.position(), t.rotation());
}

void WorldState::RebuildShape(Collider& c) {
  ColliderState& s = *c.state_;
  RemoveStandalone(c);
  if (s.shape) retired_.push_back(std::move(s.shape));
  s.builtScale = glm::abs(c.transform().lossyScale());
  s.shape = c.CreateShape(s.builtScale, s);
  s.shapeDirty = false;
  if (!s.shape && !s.warnedEmpty) {
    Log::Warning("Collider on '{}' has no shape to collide with", c.gameObject().name());
    s.warnedEmpty = true;
  }
  if (s.owner) s.owner->state_->dirty = true;
  s.needsReadd = true;
}

// A collider is an object of its own unless it is a solid convex part of a body.
bool WorldState::Standalone(const Collider& c, const ColliderState& s) {
  return !s.owner || c.isTrigger() || c.concave();
}

void WorldState::SyncCollider(Collider& c) {
  ColliderState& s = *c.state_;
  const uint64_t version = c.transform().version();
  const bool moved = version != s.seenVersion;
  if (structureDirty || moved || !s.ownerKnown) {
    SetOwner(c, FindOwner(c));
    s.ownerKnown = true;
  }
  if (s.shapeDirty || (moved && !SameVec(glm::abs(c.transform().lossyScale()), s.builtScale))) {
    RebuildShape(c);
  }
  s.seenVersion = version;
  s.moved = moved;
  if (!Standalone(c, s)) {
    RemoveStandalone(c);
    return;
  }
  if (s.inWorld && s.record.layer != c.gameObject().layer()) s.needsReadd = true;
  if (s.needsReadd || !s.inWorld) {
    AddStandalone(c);
  } else if (moved) {
    PlaceStandalone(c);
  }
}

void WorldState::PlaceStandalone(Collider& c) {
  ColliderState& s = *c.state_;
  const btTransform pose = ColliderWorldPose(c);
  if (SamePose(pose, s.object->getWorldTransform())) return;
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  world.updateSingleAabb(s.object.get());
}

void WorldState::AddStandalone(Collider& c) {
  ColliderState& s = *c.state_;
  RemoveStandalone(c);
  s.needsReadd = false;
  if (!s.shape) return;
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  const btTransform pose = ColliderWorldPose(c);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  int flags = o.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= s.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (s.meshEdges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  // Parts of a body move every step; they must never be taken for sleeping.
  o.forceActivationState(s.owner ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  s.record = ObjectRecord{};
  s.record.body = s.owner;
  s.record.collider = &c;
  s.record.layer = c.gameObject().layer();
  s.record.trigger = c.isTrigger();
  o.setUserPointer(&s.record);
  world.addCollisionObject(&o, kAllFilter, kAllFilter);
  s.inWorld = true;
}

void WorldState::RemoveStandalone(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.inWorld) return;
  world.removeCollisionObject(s.object.get());
  s.inWorld = false;
}

void WorldState::RemoveBodyFromWorld(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (!s.inWorld) return;
  world.removeRigidBody(s.body.get());
  s.inWorld = false;
}

void WorldState::RebuildBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  RemoveBodyFromWorld(b);
  s.dirty = false;
  if (!s.registered) return;
  auto compound = std::make_unique<btCompoundShape>();
  s.children.clear();
  const btTransform inverseBody = BodyWorldPose(b).inverse();
  for (Collider* c : s.members) {
    ColliderState& cs = *c->state_;
    if (Standalone(*c, cs) || !cs.shape) continue;
    compound->addChildShape(inverseBody * ColliderWorldPose(*c), cs.shape.get());
    s.children.push_back(c);
  }
  s.body->setCollisionShape(compound.get());
  s.compound = std::move(compound);
  b.ApplyMassProps();
  const btTransform pose = BodyWorldPose(b);
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  s.body->setInterpolationLinearVelocity(s.body->getLinearVelocity());
  s.body->setInterpolationAngularVelocity(s.body->getAngularVelocity());
  s.record.layer = b.gameObject().layer();
  s.record.dynamic = !b.isKinematic();
  world.addRigidBody(s.body.get(), kAllFilter, kAllFilter);
  s.inWorld = true;
  s.writtenVersion = b.transform().version();
}

void WorldState::SyncBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.record.layer != b.gameObject().layer()) s.dirty = true;
  if (s.dirty || !s.inWorld) {
    RebuildBody(b);
    return;
  }
  const uint64_t version = b.transform().version();
  if (version != s.writtenVersion) {
    const btTransform pose = BodyWorldPose(b);
    // A kinematic body keeps its previous pose for interpolation: the step derives the
    // velocity that pushes others from the difference.
    s.body->setWorldTransform(pose);
    if (!b.isKinematic()) {
      s.body->setInterpolationWorldTransform(pose);
      s.body->activate(true);
    }
    world.updateSingleAabb(s.body.get());
    s.writtenVersion = version;
  }
  // Parts that moved relative to the body (an animated head) move in the compound.
  const btTransform inverseBody = s.body->getWorldTransform().inverse();
  bool changed = false;
  for (int i = 0; i < int(s.children.size()); ++i) {
    if (!s.children[i]->state_->moved) continue;
    const btTransform local = inverseBody * ColliderWorldPose(*s.children[i]);
    if (SamePose(local, s.compound->getChildTransform(i))) continue;
    s.compound->updateChildTransform(i, local, false);
    changed = true;
  }
  if (changed) {
    s.compound->recalculateLocalAabb();
    world.updateSingleAabb(s.body.get());
  }
}

void WorldState::Sync() {
  if (refilterAll) {
    for (Collider* c : colliders) c->state_->needsReadd = true;
    for (Rigidbody* b : bodies) b->state_->dirty = true;
    refilterAll = false;
  }
  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
  structureDirty = false;
  for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
  retired_.clear();
}

void WorldState::SetGravity(Vec3 g) {
  gravity = g;
  world.setGravity(ToBt(g));
  for (Rigidbody* b : bodies) {
    b->ApplyGravity();
    b->WakeUp();
  }
}

// --- the step --------------------------------------------------------------------------------

void WorldState::PrepareBodies(float dt) {
  for (Rigidbody* b : bodies) {
    BodyState& s = *b->state_;
    s.preStepVelocity = FromBt(s.body->getLinearVelocity());
    if (s.dampingStep == dt) continue;
    // Bullet damps by (1 - d)^dt per step; choose d so that this is 1 / (1 + drag * dt).
    auto damping = [dt](float drag) {
      return drag > 0 ? 1 - std::pow(1 + drag * dt, -1 / dt) : 0.0f;
    };
    s.body->setDamping(damping(b->drag()), damping(b->angularDrag()));
    s.dampingStep = dt;
  }
}

void WorldState::WriteBack(const std::vector<char>& wasActive) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& b = *bodies[i];
    BodyState& s = *b.state_;
    if (b.isKinematic() || !s.inWorld || (!wasActive[i] && !s.body->isActive())) continue;
    const btTransform& pose = s.body->getWorldTransform();
    b.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    s.writtenVersion = b.transform().version();
  }
}

void WorldState::Step(float dt) {
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) {
    if (b->pendingPosition_) b->transform().SetPosition(*b->pendingPosition_);
    if (b->pendingRotation_) b->transform().SetRotation(*b->pendingRotation_);
    b->pendingPosition_.reset();
    b->pendingRotation_.reset();
  }
  Sync();
  PrepareBodies(dt);
  std::vector<char> wasActive(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) wasActive[i] = bodies[i]->state_->body->isActive();
  world.stepSimulation(dt, 0);
  WriteBack(wasActive);
  CollectTouches();
  Deliver();
}

// --- contacts and events ---------------------------------------------------------------------

void WorldState::CollectTouches() {
  touches.clear();
  std::unordered_map<TouchKey, size_t, TouchKeyHash> index;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const ObjectRecord* r0 = RecordOf(manifold->getBody0());
    const ObjectRecord* r1 = RecordOf(manifold->getBody1());
    if (!r0 || !r1 || !ShouldPair(*r0, *r1)) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = r0->ColliderAt(pt.m_index0);
      Collider* c1 = r1->ColliderAt(pt.m_index1);
      if (!c0 || !c1) continue;
      // Bullet's normal is on body 1, pointing at body 0.
      ContactPoint contact;
      contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBt(pt.m_normalWorldOnB);
      contact.separation = pt.getDistance();
      if (Less(c1->Id(), c0->Id())) {
        std::swap(c0, c1);
        contact.normal = -contact.normal;
      }
      contact.thisCollider = c0;
      contact.otherCollider = c1;
      const TouchKey key{c0->Id(), c1->Id()};
      auto [it, added] = index.try_emplace(key, touches.size());
      if (added) {
        touches.push_back(Touch{key, c0, c1, c0->isTrigger() || c1->isTrigger(), {}});
      }
      touches[it->second].contacts.push_back(contact);
    }
  }
}

Vec3 WorldState::PreStepVelocity(const Collider& c) {
  const Rigidbody* b = c.attachedRigidbody();
  return b ? b->state_->preStepVelocity : Vec3(0);
}

Collision WorldState::SeenFrom(const Touch& t, bool fromA) {
  Collision col;
  Collider& self = fromA ? *t.a : *t.b;
  Collider& other = fromA ? *t.b : *t.a;
  col.collider = &other;
  col.gameObject = &other.gameObject();
  col.rigidbody = other.attachedRigidbody();
  col.contacts = t.contacts;
  if (!fromA) {
    for (ContactPoint& p : col.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  }
  col.relativeVelocity = PreStepVelocity(other) - PreStepVelocity(self);
  return col;
}

void WorldState::Deliver() {
  std::unordered_set<TouchKey, TouchKeyHash> now;
  now.reserve(touches.size());
  std::vector<const Touch*> began;
  for (const Touch& t : touches) {
    now.insert(t.key);
    if (!touching.count(t.key)) began.push_back(&t);
  }
  touching.swap(now);
  for (const Touch* t : began) {
    for (bool fromA : {true, false}) {
      Collider& self = fromA ? *t->a : *t->b;
      Collider& other = fromA ? *t->b : *t->a;
      if (!self.isActiveAndEnabled()) continue;
      if (t->trigger) {
        TellListeners(self, [&](Component& c) { c.OnTriggerEnter(other); });
      } else {
        const Collision collision = SeenFrom(*t, fromA);
        TellListeners(self, [&](Component& c) { c.OnCollisionEnter(collision); });
      }
    }
  }
}

}  // namespace physics_internal

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<physics_internal::WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
  if (dt > 0) state_->Step(dt);
}

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  state_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    Log::Warning("IgnoreLayerCollision: layers {} and {} are not both within 0..31", a, b);
    return;
  }
  auto& m = state_->matrix;
  const bool collide = !ignore;
  if (state_->LayersCollide(a, b) == collide) return;
  m[a] = collide ? m[a] | (1u << b) : m[a] & ~(1u << b);
  m[b] = collide ? m[b] | (1u << a) : m[b] & ~(1u << a);
  // Bullet keeps the pairs it already has; they are made again under the new matrix.
  state_->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return !state_->LayersCollide(a, b);
}

void PhysicsWorld::SyncTransforms() { state_->Sync(); }

}  // namespace hs
