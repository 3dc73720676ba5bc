#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
// Our objects' broadphase groups say what kind of object each is, beside Bullet's default bit
// (which queries look for): the broadphase offers pairs by the thousand that can never meet
// (a crowd's kinematic capsules among themselves and on the floor), and these bits turn them
// away without reaching for either object's record.
constexpr int kOurs = 1 << 8;
constexpr int kMovesByPhysics = 1 << 9;
constexpr int kSenses = 1 << 10;

int GroupOf(const ObjectRecord& r) {
  return btBroadphaseProxy::DefaultFilter | kOurs | (r.dynamic ? kMovesByPhysics : 0) |
         (r.trigger ? kSenses : 0);
}

// Bullet's hook for contacts on objects flagged for it (meshes): smooths internal edges.
bool SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  return true;
}

// Points are found before the step moves the bodies. One still a little apart that the solver
// pushed on is a contact Bullet closes within this step (it stops a falling body on the
// surface): the bodies touch from this step on, and the impact is this step's.
bool Touching(const btManifoldPoint& pt) {
  return pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0;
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
  // What ShouldPair says of two objects of ours of which neither is a trigger or dynamic.
  const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
  if ((g0 & g1 & kOurs) && !((g0 | g1) & (kMovesByPhysics | kSenses))) return false;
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
  // New pairs are looked for once per step over the whole tree of moving bodies, not once
  // per moved body against both trees: far cheaper with many walking (kinematic) agents.
  broadphase.m_deferedcollide = true;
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
  s.ownerOnObject = owner && &owner->transform() == &c.transform();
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
  LetStaticSleep(s);
  const uint64_t version = c.transform().version();
  const bool moved = version != s.seenVersion;
  // A move can be a re-parent, which may change the owner, unless the owner is on the
  // collider's own object: then no hierarchy change makes another body nearer. Bodies
  // coming or going mark the structure dirty.
  if (structureDirty || (moved && !s.ownerOnObject) || !s.ownerKnown) {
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
  if (!s.owner) WakeStatic(s);
  RefreshAabb(*s.object);
}

// Static colliders count as asleep, as Bullet's own static bodies do: a pair is only tested
// while one side is awake, so crates resting on the ground cost nothing until something wakes
// them. One that was just added or moved stays awake through the next step, so it still meets
// a sleeping body it was put onto.
void WorldState::WakeStatic(ColliderState& s) {
  s.object->forceActivationState(ACTIVE_TAG);
  s.awakeThroughStep = stepsDone + 1;
}

void WorldState::LetStaticSleep(ColliderState& s) {
  if (s.awakeThroughStep == 0 || stepsDone < s.awakeThroughStep) return;
  s.awakeThroughStep = 0;
  if (s.inWorld && !s.owner) s.object->forceActivationState(ISLAND_SLEEPING);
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
  if (s.owner) {
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    WakeStatic(s);
  }
  s.record = ObjectRecord{};
  s.record.body = s.owner;
  s.record.collider = &c;
  s.record.layer = c.gameObject().layer();
  s.record.trigger = c.isTrigger();
  o.setUserPointer(&s.record);
  world.addCollisionObject(&o, GroupOf(s.record), kAllFilter);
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
  s.partsOnBody = std::all_of(s.children.begin(), s.children.end(),
                              [&](const Collider* c) { return &c->transform() == &b.transform(); });
  // The usual body, one part on its own object and centred on it, collides as that part's
  // shape: Bullet's compound pairs cost well over the shape's own, for nothing here. The
  // compound still gives the mass properties, so they are the same either way.
  btCollisionShape* shape = compound.get();
  if (s.children.size() == 1) {
    const Collider& only = *s.children[0];
    if (&only.transform() == &b.transform() && only.center() == Vec3(0)) {
      shape = only.state_->shape.get();
    }
  }
  s.body->setCollisionShape(shape);
  s.compound = std::move(compound);
  b.ApplyMassProps();
  const btTransform pose = BodyWorldPose(b);
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  s.body->setInterpolationLinearVelocity(s.body->getLinearVelocity());
  s.body->setInterpolationAngularVelocity(s.body->getAngularVelocity());
  s.record.layer = b.gameObject().layer();
  s.record.dynamic = !b.isKinematic();
  world.addRigidBody(s.body.get(), GroupOf(s.record), kAllFilter);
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
    RefreshAabb(*s.body);
    s.writtenVersion = version;
  }
  // Parts that moved relative to the body (an animated head) move in the compound. A part on
  // the body's own object keeps its place in it: only a new centre or scale changes that, and
  // those rebuild the body.
  if (s.partsOnBody) return;
  const btTransform inverseBody = s.body->getWorldTransform().inverse();
  bool changed = false;
  for (int i = 0; i < int(s.children.size()); ++i) {
    if (!s.children[i]->state_->moved || &s.children[i]->transform() == &b.transform()) continue;
    const btTransform local = inverseBody * ColliderWorldPose(*s.children[i]);
    if (SamePose(local, s.compound->getChildTransform(i))) continue;
    s.compound->updateChildTransform(i, local, false);
    changed = true;
  }
  if (changed) {
    s.compound->recalculateLocalAabb();
    RefreshAabb(*s.body);
  }
}

// Bullet recomputes every object's bounds at the start of a step (all of them, not only the
// awake ones: the world is left at its default of updating all), so a sync for a step leaves
// that to it; a sync for a query needs them now.
void WorldState::RefreshAabb(btCollisionObject& o) {
  if (!syncingForStep_) world.updateSingleAabb(&o);
}

void WorldState::Sync(bool forStep, float stepDt) {
  // A query between steps usually finds nothing changed since the one before it (people
  // looking ahead one after another): then there is nothing to bring over. Only what a query
  // can see counts; a body made kinematic waits for the step, which always syncs.
  if (!forStep && Transform::LatestVersion() == syncedClock_ && !structureDirty && !refilterAll)
    return;
  syncingForStep_ = forStep;
  if (refilterAll) {
    for (Collider* c : colliders) c->state_->needsReadd = true;
    for (Rigidbody* b : bodies) b->state_->dirty = true;
    refilterAll = false;
  }
  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
  structureDirty = false;
  // A step's preparation goes with each body's sync, while the body is at hand.
  if (forStep) wasActive.resize(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    SyncBody(*bodies[i]);
    if (forStep) PrepareBody(i, stepDt);
  }
  retired_.clear();
  syncingForStep_ = false;
  syncedClock_ = Transform::LatestVersion();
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

void WorldState::PrepareBody(size_t i, float dt) {
  Rigidbody* b = bodies[i];
  BodyState& s = *b->state_;
  wasActive[i] = s.body->isActive();
  s.preStepVelocity = FromBt(s.body->getLinearVelocity());
  if (s.dampingStep == dt) return;
  // Bullet damps by (1 - d)^dt per step; choose d so that this is 1 / (1 + drag * dt).
  auto damping = [dt](float drag) {
    return drag > 0 ? 1 - std::pow(1 + drag * dt, -1 / dt) : 0.0f;
  };
  s.body->setDamping(damping(b->drag()), damping(b->angularDrag()));
  s.dampingStep = dt;
}

void WorldState::WriteBack() {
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
  for (Rigidbody* b : bodies) {
    if (!b->pendingPosition_ && !b->pendingRotation_) continue;  // no write to an idle body
    if (b->pendingPosition_) b->transform().SetPosition(*b->pendingPosition_);
    if (b->pendingRotation_) b->transform().SetRotation(*b->pendingRotation_);
    b->pendingPosition_.reset();
    b->pendingRotation_.reset();
  }
  Sync(/*forStep=*/true, dt);
  world.stepSimulation(dt, 0);
  ++stepsDone;
  WriteBack();
  CollectTouches();
  Deliver();
}

// --- contacts and events ---------------------------------------------------------------------

// Every touching pair goes into `touchingNow`; only pairs that were not touching at the
// previous step get their contact points gathered, since nothing else reads them.
void WorldState::CollectTouches() {
  touchingNow.clear();
  touches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const ObjectRecord* r0 = RecordOf(manifold->getBody0());
    const ObjectRecord* r1 = RecordOf(manifold->getBody1());
    if (!r0 || !r1 || !ShouldPair(*r0, *r1)) continue;
    // The points of one manifold nearly always name the same pair: look it up once per run.
    // When they cannot name another, a pair that was touching already needs no more of them.
    const bool onePair = r0->OneCollider() && r1->OneCollider();
    bool haveLast = false;
    TouchKey last{};
    Touch* began = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      if (!Touching(pt)) continue;
      Collider* c0 = r0->ColliderAt(pt.m_index0);
      Collider* c1 = r1->ColliderAt(pt.m_index1);
      if (!c0 || !c1) continue;
      // Bullet's normal is on body 1, pointing at body 0.
      const bool swapped = Less(c1->Id(), c0->Id());
      if (swapped) std::swap(c0, c1);
      const TouchKey key{c0->Id(), c1->Id()};
      if (!haveLast || !(key == last)) {
        haveLast = true;
        last = key;
        touchingNow.push_back(key);
        began = nullptr;
        if (!std::binary_search(touching.begin(), touching.end(), key)) {
          began = &touches.emplace_back(
              Touch{key, c0, c1, c0->isTrigger() || c1->isTrigger(), {}, touches.size()});
        }
      }
      if (!began) {
        if (onePair) break;
        continue;
      }
      ContactPoint contact;
      contact.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      contact.normal = swapped ? -FromBt(pt.m_normalWorldOnB) : FromBt(pt.m_normalWorldOnB);
      contact.separation = pt.getDistance();
      contact.thisCollider = c0;
      contact.otherCollider = c1;
      began->contacts.push_back(contact);
    }
  }
  std::sort(touchingNow.begin(), touchingNow.end());
  touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
  if (touches.size() < 2) return;
  // A pair met in several manifolds is one touch, with all their points, at its first place.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const Touch& x, const Touch& y) { return x.key < y.key; });
  size_t kept = 0;
  for (size_t i = 0; i < touches.size(); ++i) {
    if (kept > 0 && touches[kept - 1].key == touches[i].key) {
      auto& into = touches[kept - 1].contacts;
      into.insert(into.end(), touches[i].contacts.begin(), touches[i].contacts.end());
    } else {
      if (kept != i) touches[kept] = std::move(touches[i]);
      ++kept;
    }
  }
  touches.resize(kept);
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.order < y.order; });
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
  touching.swap(touchingNow);
  for (const Touch& t : touches) {
    for (bool fromA : {true, false}) {
      Collider& self = fromA ? *t.a : *t.b;
      Collider& other = fromA ? *t.b : *t.a;
      if (!self.isActiveAndEnabled()) continue;
      if (t.trigger) {
        TellListeners(self, [&](Component& c) { c.OnTriggerEnter(other); });
      } else {
        // Built when a component that may listen is reached: most objects (a pile of crates)
        // have none, and a tumbling pile begins many touches a step.
        std::optional<Collision> collision;
        TellListeners(self, [&](Component& c) {
          if (!c.hearsCollisions()) return;
          if (!collision) collision = SeenFrom(t, fromA);
          c.OnCollisionEnter(*collision);
        });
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
