/*
 * Builds a physics world and a navigation crowd for one level, then moves both forward one kStep
 * at a time. The constructor adds the bodies, creates the mesh, query and crowd, and gives each
 * agent its first destination. Step runs physics first, then reads trigger contacts, then
 * refreshes destinations and updates the crowd. Agent capsules are placed last, so physics meets
 * their new poses on the following step. The step_ counter is the shared clock for re-path timing
 * and for taking turns in a large crowd.
 */
#include "bench/physnav/Bare.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace physnav {
namespace {

// The agent settings our NavAgent hands the crowd, and its re-path and braking rule.
constexpr float kSpeed = 3.5f;
constexpr float kAcceleration = 8.0f;
constexpr float kTurnDegreesPerSecond = 120.0f;
constexpr float kArriveSlack = 0.02f;
constexpr float kRetargetReach = 1.0f;
constexpr double kReplanSeconds = 1.0;
constexpr float kMinTurnSpeed = 0.05f;
constexpr int kCrowdCapacity = 1024;
constexpr float kNeighbourGridRadius = 0.7f;  // the crowd's neighbour grid has 2.1 m cells
constexpr int kLargeCrowd = 256;              // above it, agents steer round others cheaply
constexpr uint64_t kShortcutEvery = 4;        // and take turns: a shortcut one update in 4,
constexpr uint64_t kAvoidEvery = 2;           // avoidance one in 2 (and see FillParams)
constexpr int kQueryNodes = 2048;
// Half-extents of the box searched for a polygon around a point: 2 m to each side and 4 m up and
// down.
constexpr float kExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kTouchDistance = 0.01f;
constexpr int kTriggerTag = 1;

using Groups = btBroadphaseProxy::CollisionFilterGroups;
// Bullet pairs two objects only if each one's mask accepts the other's group. Agents' capsules
// therefore meet crates, the player and triggers, but not the floor, the obstacles or one another;
// the crowd alone keeps them on the mesh and apart.
constexpr int kStaticMask = Groups::DefaultFilter;
constexpr int kTriggerMask = Groups::DefaultFilter | Groups::KinematicFilter;
constexpr int kKinematicMask = Groups::DefaultFilter | Groups::SensorTrigger;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }

// The margin is capped at half the smallest half-extent, so that a thin box keeps a core inside
// it. A box 0.1 m thick has a half-extent of 0.05 and gets 0.025 instead of 0.04.
std::unique_ptr<btCollisionShape> BoxShape(Vec3 size) {
  const Vec3 half = size * 0.5f;
  auto shape = std::make_unique<btBoxShape>(Bt(half));
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return shape;
}

// Bullet's capsule height is the distance between the centres of its end spheres, so both radii
// come off the full height.
std::unique_ptr<btCollisionShape> CapsuleShape() {
  return std::make_unique<btCapsuleShape>(kAgentRadius, kAgentHeight - 2 * kAgentRadius);
}

btTransform At(Vec3 p, float yawDegrees = 0) {
  return btTransform(btQuaternion(btVector3(0, 1, 0), yawDegrees * SIMD_RADS_PER_DEG), Bt(p));
}

// A request the crowd has not answered yet. The two waiting states also count as following below;
// a request that has only just been made does not.
bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool IsFollowing(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

BareLevel::BareLevel(const Level& level, const hs::nav::TileSet& tiles) : plans_(level.agents) {
  world_.setGravity(btVector3(0, -9.81f, 0));
  broadphase_.m_deferedcollide = true;  // as our physics world has it
  // Bullet multiplies angular velocity by (1 - damping)^dt. This value makes that factor exactly 1
  // / (1 + 0.05 * kStep) for each step.
  const float angularDamping = 1 - std::pow(1 + 0.05f * kStep, -1 / kStep);

  AddBody(Keep(BoxShape(level.floor.size)), 0, At(level.floor.center), Groups::StaticFilter,
          kStaticMask);
  for (const Box& b : level.obstacles) {
    AddBody(Keep(BoxShape(b.size)), 0, At(b.center), Groups::StaticFilter, kStaticMask);
  }
  for (const Box& t : level.triggers) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(Keep(BoxShape(t.size)));
    o->setWorldTransform(At(t.center));
    // Without contact response the trigger still gets contact manifolds, which FindTriggerEntries
    // reads, but pushes nothing.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setUserIndex(kTriggerTag);
    world_.addCollisionObject(o.get(), Groups::SensorTrigger, kTriggerMask);
    objects_.push_back(std::move(o));
  }
  btCollisionShape* crate = Keep(BoxShape(Vec3(kCrateSide)));
  for (const Crate& c : level.crates) {
    btRigidBody& b = AddBody(crate, kCrateMass, At(c.position, c.yawDegrees), Groups::DefaultFilter,
                             Groups::AllFilter);
    b.setDamping(0, angularDamping);
    crates_.push_back(&b);
  }
  cratePoses_.resize(crates_.size());
  btCollisionShape* capsule = Keep(CapsuleShape());
  player_ = &AddBody(capsule, kPlayerMass, At(level.playerStart), Groups::DefaultFilter,
                     Groups::AllFilter);
  // A zero angular factor keeps contacts from tipping the player's capsule over.
  player_->setAngularFactor(btVector3(0, 0, 0));
  player_->setDamping(0, angularDamping);

  std::string why;
  mesh_ = hs::nav::CreateNavMesh(tiles, why);
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  if (!mesh_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes)) ||
      !crowd_->init(kCrowdCapacity, kNeighbourGridRadius, mesh_.get())) {
    throw std::runtime_error("no navigation mesh for the bare level: " + why);
  }
  // Slot 0 serves ordinary crowds and slot 1 large ones. With a depth of 1, the sampling pattern
  // falls from 5 * 2 + 1 = 11 candidate velocities to 4 * 1 + 1 = 5.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  avoid.adaptiveDivs = 4;
  avoid.adaptiveRings = 1;
  crowd_->setObstacleAvoidanceParams(1, &avoid);
  // Must be set before the first FillParams below, which reads it. 256 agents still get the full
  // settings; 257 get the light ones.
  light_ = static_cast<int>(plans_.size()) > kLargeCrowd;

  agents_.resize(plans_.size());
  for (size_t i = 0; i < plans_.size(); ++i) {
    Agent& a = agents_[i];
    dtPolyRef ref = 0;
    float at[3];
    const Vec3 start = plans_[i].start;
    query_->findNearestPoly(&start.x, kExtents, &filter_, &ref, at);
    Vec3 feet = start;
    // With no polygon near its start, an agent keeps crowd at -1: its capsule stands at the start
    // point and the per-agent methods skip it.
    if (ref) {
      dtCrowdAgentParams params{};
      FillParams(params, kSpeed, true, true);
      a.crowd = crowd_->addAgent(at, &params);
      feet = Vec3(at[0], at[1], at[2]);
    }
    btRigidBody& body = AddBody(capsule, 0, At(feet + Vec3(0, kAgentHeight * 0.5f, 0)),
                                Groups::KinematicFilter, kKinematicMask);
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A body of zero mass goes into the world as a static one, which Bullet puts to sleep. Forcing
    // this state wakes it and keeps it awake, so that its moves are turned into velocities and its
    // contacts with triggers are processed.
    body.forceActivationState(DISABLE_DEACTIVATION);
    a.body = &body;
  }
  for (size_t i = 0; i < agents_.size(); ++i) SetDestination(agents_[i], plans_[i].TargetAt(0));
}

// The objects leave the world while they are still alive, since members are destroyed only after
// this body. The crowd and query go before the mesh they point into.
BareLevel::~BareLevel() {
  for (auto& o : objects_) world_.removeCollisionObject(o.get());
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

// Takes ownership and returns a pointer that stays valid as the vector grows, so one shape can
// serve many bodies.
btCollisionShape* BareLevel::Keep(std::unique_ptr<btCollisionShape> shape) {
  shapes_.push_back(std::move(shape));
  return shapes_.back().get();
}

// Zero mass makes a static body and leaves the inertia at zero. There is no motion state, so poses
// are read from and written to the body's world transform.
btRigidBody& BareLevel::AddBody(btCollisionShape* shape, float mass, const btTransform& pose,
                                int group, int mask) {
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = pose;
  auto body = std::make_unique<btRigidBody>(info);
  btRigidBody& ref = *body;
  world_.addRigidBody(&ref, group, mask);
  objects_.push_back(std::move(body));
  return ref;
}

void BareLevel::FillParams(dtCrowdAgentParams& p, float maxSpeed, bool shortcut,
                           bool avoid) const {
  p.radius = kAgentRadius;
  p.height = kAgentHeight;
  p.maxAcceleration = kAcceleration;
  p.maxSpeed = maxSpeed;
  p.collisionQueryRange = kAgentRadius * (light_ ? 3.0f : 8.0f);
  p.pathOptimizationRange = kAgentRadius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                  DT_CROWD_SEPARATION;
  if (shortcut) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  if (!avoid) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = light_ ? 1 : 0;
  p.queryFilterType = 0;
}

// Snaps the target to the mesh and marks it for BeforeCrowd to request. If nothing is in reach,
// the old destination stays; if the snapped point is unchanged, no new request is made, so a
// standing target costs no path search.
void BareLevel::SetDestination(Agent& a, Vec3 target) {
  if (a.crowd < 0) return;
  dtPolyRef ref = 0;
  float at[3];
  // The search can succeed and still find no polygon, hence the separate test of ref.
  if (dtStatusFailed(query_->findNearestPoly(&target.x, kExtents, &filter_, &ref, at)) || !ref) {
    return;
  }
  if (a.hasDestination && ref == a.destinationRef && dtVequal(at, a.destination)) return;
  dtVcopy(a.destination, at);
  a.destinationRef = ref;
  a.hasDestination = true;
  a.destinationDirty = true;
}

// A target that moved less than a metre slides the path's end, for up to a second, instead
// of searching again.
void BareLevel::RequestPath(Agent& a, double now) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowd);
  const bool near = dtVdist(a.destination, ag->targetPos) <= kRetargetReach;
  // The destination stays dirty here, so it is tried again on the next step, once the pending path
  // may have arrived.
  if (IsPending(ag->targetState) && near) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && near && now - a.lastRequest < kReplanSeconds &&
      ag->corridor.moveTargetPosition(a.destination, query_, &filter_)) {
    const float* reached = ag->corridor.getTarget();
    // The corridor's end can stop short, at a wall for instance. Only an end within 5 cm of the
    // destination is accepted; otherwise a full search follows. lastRequest is left alone, so
    // sliding cannot put off that search beyond kReplanSeconds.
    if (dtVdist2D(reached, a.destination) < 0.05f) {
      dtVcopy(ag->targetPos, reached);
      ag->targetRef = ag->corridor.getLastPoly();
      a.destinationDirty = false;
      return;
    }
  }
  crowd_->requestMoveTarget(a.crowd, a.destinationRef, a.destination);
  a.lastRequest = now;
  a.destinationDirty = false;
}

// Brakes so as to stop at the end of the path, as the game's agents do.
void BareLevel::BeforeCrowd(Agent& a) {
  if (a.crowd < 0) return;
  if (a.destinationDirty) RequestPath(a, static_cast<double>(step_) * kStep);
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowd);
  float maxSpeed = kSpeed;
  if (a.hasDestination && IsFollowing(ag->targetState)) {
    // The crowd holds only the next few corners, so the remaining length is known only when the
    // last one is flagged as the path's end. Having no corners counts as complete with nothing
    // left.
    const bool complete =
        ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    float left = 0;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
      left += dtVdist(from, &ag->cornerVerts[i * 3]);
      from = &ag->cornerVerts[i * 3];
    }
    if (complete && ag->targetState == DT_CROWDAGENT_TARGET_VALID && left <= kArriveSlack) {
      maxSpeed = 0;
    } else if (complete) {
      // From v^2 = 2 * a * d: with 0.5 m left the cap is sqrt(16 * 0.52), about 2.9 m/s. Braking
      // starts to bite at about 0.75 m, where the formula gives kSpeed.
      maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * kAcceleration * (left + kArriveSlack)));
    }
  }
  // Adding the agent's index spreads the work over steps. In a large crowd, agent 3 gets both
  // shortcut and avoidance at step 5 (turn 8), and avoidance only at step 7 (turn 10).
  const uint64_t turn = step_ + static_cast<uint64_t>(a.crowd);
  const bool shortcut = !light_ || turn % kShortcutEvery == 0;
  const bool avoid = !light_ || turn % kAvoidEvery == 0;
  // appliedSpeed starts at -1, which no cap can equal, so the first call always applies the
  // parameters.
  if (maxSpeed != a.appliedSpeed || shortcut != a.appliedShortcut || avoid != a.appliedAvoid) {
    dtCrowdAgentParams params{};
    FillParams(params, maxSpeed, shortcut, avoid);
    crowd_->updateAgentParameters(a.crowd, &params);
    a.appliedSpeed = maxSpeed;
    a.appliedShortcut = shortcut;
    a.appliedAvoid = avoid;
  }
  const float v = dtVlen(ag->vel);
  if (v > kSpeed) {
    dtVscale(ag->vel, ag->vel, kSpeed / v);
    dtVscale(ag->nvel, ag->nvel, kSpeed / v);
  }
}

void BareLevel::AfterCrowd(Agent& a) {
  if (a.crowd < 0) return;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
  if (std::hypot(ag->vel[0], ag->vel[2]) >= kMinTurnSpeed) {
    const float wanted = std::atan2(ag->vel[0], ag->vel[2]) * SIMD_DEGS_PER_RAD;
    const float limit = kTurnDegreesPerSecond * kStep;
    // The remainder picks the shorter way round: from 170 to -170 degrees the difference is -340,
    // which becomes +20. The clamp then limits the turn for this step.
    a.yaw += std::clamp(std::remainder(wanted - a.yaw, 360.0f), -limit, limit);
  }
  const Vec3 feet(ag->npos[0], ag->npos[1], ag->npos[2]);
  // Only the pose: the step derives the velocity that pushes crates from the move.
  a.body->setWorldTransform(At(feet + Vec3(0, kAgentHeight * 0.5f, 0), a.yaw));
}

// Counts pairs involving a trigger that touch now and did not after the previous step; a lasting
// touch counts once.
void BareLevel::FindTriggerEntries() {
  now_.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      if (manifold->getContactPoint(p).getDistance() > kTouchDistance) continue;
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      // Bullet may report the two bodies in either order. Ordering them by address gives each pair
      // one form, so it can be found again in the last step's list.
      now_.push_back(a < b ? Pair(a, b) : Pair(b, a));
      break;
    }
  }
  std::sort(now_.begin(), now_.end());
  for (const Pair& pair : now_) {
    if (pair.first->getUserIndex() != kTriggerTag && pair.second->getUserIndex() != kTriggerTag) {
      continue;
    }
    if (!std::binary_search(touching_.begin(), touching_.end(), pair)) ++triggerEnters_;
  }
  // The swapped list is already sorted, as the next step's binary search requires.
  touching_.swap(now_);
}

void BareLevel::Step() {
  const btVector3 v = player_->getLinearVelocity();
  const Vec3 want = PlayerVelocity(Vec3(player_->getWorldTransform().getOrigin().x(), 0,
                                        player_->getWorldTransform().getOrigin().z()));
  // Only the horizontal velocity is steered; keeping the vertical part lets gravity act on the
  // player.
  player_->setLinearVelocity(btVector3(want.x, v.y(), want.z));
  player_->activate(true);

  // Zero substeps makes Bullet advance by exactly kStep, with no accumulator or interpolation.
  world_.stepSimulation(kStep, 0);
  ++step_;
  for (size_t i = 0; i < crates_.size(); ++i) {
    // A sleeping crate has not moved, so its stored pose still holds.
    if (crates_[i]->isActive()) cratePoses_[i] = crates_[i]->getWorldTransform();
  }
  FindTriggerEntries();

  for (size_t i = 0; i < agents_.size(); ++i) {
    if (RepathDue(static_cast<int>(i), step_)) {
      SetDestination(agents_[i], plans_[i].TargetAt(static_cast<double>(step_) * kStep));
    }
  }
  for (Agent& a : agents_) BeforeCrowd(a);
  crowd_->update(kStep, nullptr);
  for (Agent& a : agents_) AfterCrowd(a);
}

int BareLevel::agentsOnMesh() const {
  int n = 0;
  for (const Agent& a : agents_) {
    n += a.crowd >= 0 && crowd_->getAgent(a.crowd)->state != DT_CROWDAGENT_STATE_INVALID ? 1 : 0;
  }
  return n;
}

// Sets the baseline for cratesMoved, which returns 0 until this has been called.
void BareLevel::MarkCratesSettled() {
  settled_.clear();
  for (btRigidBody* c : crates_) settled_.push_back(c->getWorldTransform().getOrigin());
}

int BareLevel::cratesMoved() const {
  int n = 0;
  for (size_t i = 0; i < crates_.size() && i < settled_.size(); ++i) {
    // Over half a metre from the baseline counts as moved; smaller shifts do not.
    n += crates_[i]->getWorldTransform().getOrigin().distance(settled_[i]) > 0.5f ? 1 : 0;
  }
  return n;
}

int BareLevel::cratesAsleep() const {
  int n = 0;
  for (btRigidBody* c : crates_) n += c->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
  return n;
}

}  // namespace physnav
