/*
 * Wraps one Bullet body that exists from construction on, whether or not it is in a world. Mass,
 * gravity and constraints are turned into Bullet state by the Apply methods, which the world state
 * also uses when it adds or rebuilds the body. Velocities and forces go straight to the Bullet
 * body, drag waits for the next step to convert it, and requested moves wait in pending fields
 * that the step copies to the transform before syncing. Enabling registers the body with the
 * current world, and disabling takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsInternal.h"

namespace hs {
using physics_internal::BodyState;
using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {
constexpr float kMinMass = 1e-6f;

// One multiplier per axis, 0 where frozen: with only y frozen the result is (1, 0, 1), so a
// velocity of (3, -2, 1) becomes (3, 0, 1).
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
  return btVector3(HasAll(c, x) ? 0 : 1, HasAll(c, y) ? 0 : 1, HasAll(c, z) ? 0 : 1);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
  BodyState& s = *state_;
  s.compound = std::make_unique<btCompoundShape>();
  // No motion state is given: the world state copies poses between transform and body itself.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, s.compound.get());
  s.body = std::make_unique<btRigidBody>(info);
  s.record.body = this;
  // Points at the vector itself, so the record follows each rebuild that refills it.
  s.record.children = &s.children;
  s.body->setUserPointer(&s.record);
  ApplyMassProps();
}

Rigidbody::Rigidbody(float mass) : Rigidbody() { SetMass(mass); }

Rigidbody::~Rigidbody() {
  // Must happen before the body and its compound are freed, as Bullet holds raw pointers to them.
  // After OnDisable there is no system left and nothing to do.
  if (system_) system_->state().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // Set before AddBody, which calls ApplyGravity and so reads the gravity of this system.
  system_ = &World::Current().GetSystem<PhysicsWorld>();
  system_->state().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (system_) system_->state().RemoveBody(*this);
  system_ = nullptr;
}

void Rigidbody::SetMass(float kilograms) {
  // Written as a negated comparison so that NaN is replaced by the minimum too.
  if (!(kilograms >= kMinMass)) {
    Log::Warning("Rigidbody on '{}': mass {} is too small; using {}", gameObject().name(),
                 kilograms, kMinMass);
    kilograms = kMinMass;
  }
  mass_ = kilograms;
  ApplyMassProps();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  ApplyMassProps();
  // Which pairs may meet changes with it: the body goes back into the world afresh.
  state_->dirty = true;
}

// Order matters: the mass goes in first, because Bullet's setGravity turns the acceleration into a
// force using the current mass. RebuildBody calls this after replacing the compound, so the
// inertia follows the shapes.
void Rigidbody::ApplyMassProps() {
  BodyState& s = *state_;
  btRigidBody& body = *s.body;
  const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (isKinematic_) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (s.compound->getNumChildShapes() > 0) {
      s.compound->calculateLocalInertia(mass_, inertia);
    } else {
      // A body without a shape still turns, as a half-metre ball would.
      btSphereShape(0.5f).calculateLocalInertia(mass_, inertia);
    }
    body.setMassProps(mass_, inertia);
    // Plain activation cannot leave DISABLE_DEACTIVATION; without the forced change a body that
    // was kinematic would never fall asleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  ApplyGravity();
  ApplyFactors();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravity();
  WakeUp();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  // PrepareBodies skips a body whose dampingStep equals dt. Steps run only with a positive dt, so
  // -1 forces a new conversion.
  state_->dampingStep = -1;
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  state_->dampingStep = -1;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  ApplyFactors();
  WakeUp();
}

void Rigidbody::ApplyFactors() {
  using C = RigidbodyConstraints;
  btRigidBody& b = *state_->body;
  const btVector3 linear = Factor(constraints_, C::FreezePositionX, C::FreezePositionY,
                                  C::FreezePositionZ);
  const btVector3 angular = Factor(constraints_, C::FreezeRotationX, C::FreezeRotationY,
                                   C::FreezeRotationZ);
  b.setLinearFactor(linear);
  b.setAngularFactor(angular);
  // Bullet scales forces by the factors but not velocities already there.
  if (!isKinematic_) {
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
  }
}

void Rigidbody::ApplyGravity() {
  btRigidBody& b = *state_->body;
  const Vec3 g = system_ ? system_->gravity() : Vec3(0, -9.81f, 0);
  if (useGravity_) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(g));
  } else {
    // Without this flag, adding the body to the Bullet world would give it the world's gravity
    // again.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
}

Vec3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 v) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
  b.activate(true);
}

void Rigidbody::SetHorizontalVelocity(Vec3 horizontal) {
  SetVelocity(Vec3(horizontal.x, velocity().y, horizontal.z));
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
  b.activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  // Applied at the body's own origin, the arm is zero and the force causes no turning.
  AddForceAtPosition(force, position(), mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 at, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  const btVector3 f = ToBt(force);
  const btVector3 arm = ToBt(at - position());
  // Force and Acceleration accumulate until the next step; the other two change velocity at once.
  // Multiplying by mass cancels Bullet's division: at mass 2, an acceleration of 3 becomes a force
  // of 6.
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, arm); break;
    case ForceMode::Acceleration: b.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: b.applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * mass_, arm); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  const btVector3 t = ToBt(torque);
  // Torque that gives an angular acceleration (or velocity change) regardless of inertia.
  auto unitInertia = [&](const btVector3& a) {
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    const btVector3 local = r.transpose() * a;
    const btVector3& inv = b.getInvInertiaDiagLocal();
    const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0,
                           inv.y() > 0 ? local.y() / inv.y() : 0,
                           inv.z() > 0 ? local.z() / inv.z() : 0);
    return r * scaled;
  };
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: b.applyTorque(unitInertia(t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(unitInertia(t)); break;
  }
  b.activate(true);
}

// The last request before a step wins. A kinematic body moved this way gets a velocity from the
// pose difference and pushes others; a dynamic one is simply placed there.
void Rigidbody::MovePosition(Vec3 p) { pendingPosition_ = p; }
void Rigidbody::MoveRotation(Quat q) { pendingRotation_ = glm::normalize(q); }

// While in the world this is Bullet's pose, so a transform changed since the last sync does not
// show here yet.
Vec3 Rigidbody::position() const {
  if (!state_->inWorld) return transform().position();
  return FromBt(state_->body->getWorldTransform().getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!state_->inWorld) return transform().rotation();
  return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  btRigidBody& b = *state_->body;
  // Cleared so that a later wake-up does not resume the old motion.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  return !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace hs
