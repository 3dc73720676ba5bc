#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace hs {
namespace {

// Within this of the stopping distance counts as there: the crowd eases into the end point.
constexpr float kArriveSlack = 0.02f;
// A destination that moves less than this since the last one slides the path's end instead
// of searching again, for at most kReplanSeconds before a fresh search.
constexpr float kRetargetReach = 1.0f;
constexpr double kReplanSeconds = 1.0;
constexpr float kMinTurnSpeed = 0.05f;
constexpr int kMaxCorners = 256;
// In a large crowd each agent looks for a straighter way past its next corner (a ray cast
// over the mesh) on one crowd update in this many, and plans its way round others on one in
// kAvoidEvery; in between it keeps to its path and the crowd's separation and collision
// pushes. The agents take turns, so that every update plans for a share of them.
constexpr uint64_t kShortcutEvery = 4;
constexpr uint64_t kAvoidEvery = 2;

Vec3 ToVec(const float* v) {
  return Vec3(v[0], v[1], v[2]);
}

// The two waiting states also count in IsFollowing, because the crowd already steers along a
// partial corridor while the full search is queued. An agent can thus be pending and have a path
// at once; only the requesting state is pending without one.
bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// States in which the crowd has a corridor towards the destination to follow.
bool IsFollowing(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavAgent::OnEnable() {
  World::Current().GetSystem<NavMeshSystem>().Register(*this);
}

void NavAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
}

void NavAgent::FillParams(dtCrowdAgentParams& p, const Applied& s) const {
  p.radius = std::clamp(s.radius, 0.05f, NavMeshSystem::kMaxAgentRadius);
  p.height = std::max(s.height, 0.1f);
  p.maxAcceleration = std::max(s.acceleration, 0.0f);
  p.maxSpeed = s.speed;
  // In a large crowd an agent heeds what is within three radii rather than eight (half a
  // body's width of clear floor between them: the crowd's separation and collision pushes keep
  // them apart from there), samples fewer velocities, and plans and looks for shortcuts only on
  // its turns (see kShortcutEvery). In crowds crossing head-on this keeps agents as far apart
  // as the fuller steering does, for about an eighth less of the crowd's time.
  p.collisionQueryRange = p.radius * (s.light ? 3.0f : 8.0f);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                  DT_CROWD_SEPARATION;
  if (s.shortcut) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  if (!s.avoid) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = s.light ? kLightAvoidance : kFineAvoidance;
  p.queryFilterType = 0;
  p.userData = const_cast<NavAgent*>(this);
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!system_ || crowdIndex_ < 0) return false;
  if (hasDestination_ && askedValid_ && target == askedFor_) return true;
  uint64_t ref = 0;
  Vec3 point;
  if (!system_->Nearest(target, ref, point)) return false;
  askedFor_ = target;
  askedValid_ = true;
  if (hasDestination_ && ref == destinationRef_ && point == destination_) return true;
  destination_ = point;
  destinationRef_ = ref;
  hasDestination_ = true;
  destinationDirty_ = true;
  remainingFrame_ = 0;
  return true;
}

Vec3 NavAgent::destination() const {
  return hasDestination_ ? destination_ : transform().position();
}

bool NavAgent::isOnNavMesh() const {
  return system_ && crowdIndex_ >= 0 &&
         system_->crowd()->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavAgent::velocity() const {
  if (!system_ || crowdIndex_ < 0) return Vec3(0);
  return ToVec(system_->crowd()->getAgent(crowdIndex_)->vel);
}

bool NavAgent::hasPath() const {
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
  return IsFollowing(system_->crowd()->getAgent(crowdIndex_)->targetState);
}

bool NavAgent::pathPending() const {
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
  const unsigned char state = system_->crowd()->getAgent(crowdIndex_)->targetState;
  // A new destination counts as pending before BeforeCrowd has handed it over, unless an earlier
  // path is still valid and being followed.
  return IsPending(state) || (destinationDirty_ && state != DT_CROWDAGENT_TARGET_VALID);
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  destinationDirty_ = false;
  arrived_ = false;
  remainingFrame_ = 0;
  if (system_ && crowdIndex_ >= 0) system_->crowd()->resetMoveTarget(crowdIndex_);
}

// The mesh point is found before anything changes, so a failed lookup leaves agent and object as
// they were. The transform must be set between Unplace and Place, since Place is given only the
// agent.
bool NavAgent::Warp(Vec3 position) {
  if (!system_ || !system_->query()) return false;
  Vec3 onMesh;
  const float* e = NavMeshSystem::kSearchExtents;
  if (!system_->SamplePosition(position, Vec3(e[0], e[1], e[2]), onMesh)) return false;
  system_->Unplace(*this);
  transform().SetPosition(onMesh);
  return system_->Place(*this);
}

float NavAgent::remainingDistance() const {
  // Frames are stored one higher than counted, which frees 0 to mean "nothing cached" even in
  // frame 0. SetDestination, ResetPath and AfterCrowd write that 0.
  const uint64_t frame = World::Current().clock.frameCount + 1;
  if (remainingFrame_ != frame) {
    remaining_ = ComputeRemaining();
    remainingFrame_ = frame;
  }
  return remaining_;
}

float NavAgent::ComputeRemaining() const {
  if (!hasPath()) return kInfinity;
  const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
  // The crowd's own corners from its last step reach the end whenever the path has few turns
  // (most do); summing them spares a string-pulling pass over the corridor each frame. They
  // are only as fresh as that step, so a path just asked for or still searched is measured.
  if (!destinationDirty_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->state == DT_CROWDAGENT_STATE_WALKING && ag->ncorners > 0) {
    bool complete = false;
    const float d = CornerDistance(complete);
    if (complete) return d;
  }
  const dtPathCorridor& corridor = ag->corridor;
  float corners[kMaxCorners * 3];
  int n = 0;
  system_->query()->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                     corridor.getPathCount(), corners, nullptr, nullptr, &n,
                                     kMaxCorners);
  float d = 0;
  Vec3 from = ToVec(ag->npos);
  for (int i = 0; i < n; ++i) {
    const Vec3 c = ToVec(&corners[i * 3]);
    d += glm::distance(from, c);
    from = c;
  }
  // While a search runs the corridor may stop short; the rest is at least a straight line.
  if (destinationDirty_ || IsPending(ag->targetState)) {
    d += glm::distance(ToVec(corridor.getTarget()), destination_);
  }
  return d;
}

float NavAgent::CornerDistance(bool& complete) const {
  const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
  // The crowd lists just the next few corners, so the sum is the whole way only if the last one
  // carries the end flag. An empty list counts as complete with distance 0, as when the agent
  // stands on its target.
  complete = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
  float d = 0;
  Vec3 from = ToVec(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = ToVec(&ag->cornerVerts[i * 3]);
    d += glm::distance(from, c);
    from = c;
  }
  return d;
}

// Chooses between waiting, sliding the corridor's end and a fresh search. Returning while a search
// is pending leaves destinationDirty_ set, so BeforeCrowd calls again next frame. Sliding does not
// touch lastPathRequest_, so a target creeping along still gets a full search once kReplanSeconds
// have passed.
void NavAgent::RequestPath(double now) {
  dtCrowd& crowd = *system_->crowd();
  dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
  const unsigned char state = ag->targetState;
  const bool near = glm::distance(destination_, ToVec(ag->targetPos)) <= kRetargetReach;
  // A search under way would only start over; hand the new point over once it is done.
  if (IsPending(state) && near) return;
  if (state == DT_CROWDAGENT_TARGET_VALID && near && now - lastPathRequest_ < kReplanSeconds &&
      ag->corridor.moveTargetPosition(&destination_.x, system_->query(), &system_->filter())) {
    const float* reached = ag->corridor.getTarget();
    // The slide stops at mesh edges. If it ends 0.05 or more short, measured horizontally, the
    // code falls through to a real search.
    if (dtVdist2D(reached, &destination_.x) < 0.05f) {
      // The crowd's own target must match the moved corridor: it compares the corridor's last
      // polygon with targetRef when deciding to replan, and `near` is measured from targetPos.
      dtVcopy(ag->targetPos, reached);
      ag->targetRef = ag->corridor.getLastPoly();
      destinationDirty_ = false;
      return;
    }
  }
  crowd.requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(destinationRef_), &destination_.x);
  lastPathRequest_ = now;
  destinationDirty_ = false;
}

void NavAgent::BeforeCrowd(double now) {
  Transform& t = transform();
  if (crowdIndex_ < 0) {
    // Off the mesh: try again whenever the object has been moved.
    if (t.version() != seenVersion_) system_->Place(*this);
    if (crowdIndex_ < 0) return;
  } else if (t.version() != seenVersion_) {
    const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
    if (glm::distance(t.position(), ToVec(ag->npos)) > 1e-3f) {
      // Moved from code: the agent goes where the object was put.
      system_->Unplace(*this);
      if (!system_->Place(*this)) return;
    }
    seenVersion_ = t.version();
  }

  if (destinationDirty_ && hasDestination_) RequestPath(now);

  dtCrowd& crowd = *system_->crowd();
  dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
  const float topSpeed = std::max(speed, 0.0f);
  float maxSpeed = topSpeed;
  arrived_ = false;
  if (hasDestination_ && IsFollowing(ag->targetState)) {
    bool complete = false;
    const float left = CornerDistance(complete);
    arrived_ = complete && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
               left <= stoppingDistance + kArriveSlack;
    if (!arrived_ && autoBraking && complete) {
      // The fastest speed from which `acceleration` still stops at the stopping distance.
      const float brake = std::max(left - stoppingDistance, 0.0f) + kArriveSlack;
      maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(acceleration, 0.01f) * brake));
    }
  }
  if (isStopped || arrived_) maxSpeed = 0;

  const bool light = system_->crowdCount_ > NavMeshSystem::kLargeCrowd;
  const uint64_t turn = system_->crowdSteps_ + static_cast<uint64_t>(crowdIndex_);
  const bool shortcut = !light || turn % kShortcutEvery == 0;
  const bool avoid = !light || turn % kAvoidEvery == 0;
  const Applied want{maxSpeed, acceleration, radius, height, light, shortcut, avoid};
  if (!(want == applied_)) {
    dtCrowdAgentParams params{};
    FillParams(params, want);
    crowd.updateAgentParameters(crowdIndex_, &params);
    applied_ = want;
  }
  // A lowered speed applies at once; braking for a stop is left to the acceleration.
  const float v = dtVlen(ag->vel);
  if (v > topSpeed) {
    const float scale = v > 0 ? topSpeed / v : 0.0f;
    dtVscale(ag->vel, ag->vel, scale);
    dtVscale(ag->nvel, ag->nvel, scale);
  }
}

void NavAgent::AfterCrowd(float dt) {
  if (crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
  Transform& t = transform();
  const Vec3 p = ToVec(ag->npos);
  if (p != t.position()) t.SetPosition(p);
  TurnTowards(ToVec(ag->vel), dt);
  // Taken after both the move and the turn; otherwise BeforeCrowd would see the agent's own writes
  // as a change from outside.
  seenVersion_ = t.version();
  remainingFrame_ = 0;
}

void NavAgent::TurnTowards(Vec3 direction, float dt) {
  if (angularSpeed <= 0 || dt <= 0) return;
  if (std::hypot(direction.x, direction.z) < kMinTurnSpeed) return;
  Transform& t = transform();
  const Vec3 f = t.forward();
  float delta;
  if (f.x * f.x + f.z * f.z > 1e-8f) {
    // The signed angle from the flat forward to the flat direction, in one arc tangent.
    delta = glm::degrees(std::atan2(f.z * direction.x - f.x * direction.z,
                                    f.x * direction.x + f.z * direction.z));
  } else {
    delta = glm::degrees(std::atan2(direction.x, direction.z));  // facing straight up or down
  }
  const float limit = angularSpeed * dt;
  const float step = std::clamp(delta, -limit, limit);
  if (std::fabs(step) < 1e-4f) return;
  t.SetRotation(glm::angleAxis(glm::radians(step), kUp) * t.rotation());
}

}  // namespace hs
