/*
 * Drives the home scene's moving props from their per-frame callbacks, with no calls between the
 * classes. A boat keeps one cruise point at a time: picking it also fixes the heading, and each
 * update moves, turns and tests for arrival before the next pick. The walker instead leaves
 * movement to its navigation agent and supplies destinations from the shared waypoint manager.
 */
#include "game/actors/MenuProps.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "game/actors/WaypointsManager.h"
#include "game/controls/SteeringInput.h"

namespace hs {

namespace {
Quat LookFrom(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  // Points closer than 0.0001 units (squared, 1e-8) give no usable direction to normalise, so the
  // identity rotation is returned.
  if (glm::dot(d, d) < 1e-8f) return Quat(1, 0, 0, 0);
  return LookRotation(glm::normalize(d));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  // Covers the share of the arc that the limit allows: 90 degrees apart with a limit of 1.5 gives
  // a slerp factor of 1/60.
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}
}  // namespace

Transform* Boats::currentWaypoint() const {
  return current_ ? &current_->transform() : nullptr;
}

void Boats::PickWaypoint() {
  current_.Reset();
  if (!waypoints || waypoints->transform().childCount() == 0) return;
  Transform& points = waypoints->transform();
  // The draw does not exclude the point just reached, so the same one may come up again.
  current_ = &points.GetChild(Random::Range(0, points.childCount()))->gameObject();
  lookRotation_ = LookFrom(transform().position(), current_->transform().position());
}

void Boats::Start() {
  PickWaypoint();
}

void Boats::Update() {
  if (!current_) return;
  Transform& t = transform();
  const Vec3 target = current_->transform().position();
  const Vec3 d = target - t.position();
  const float distance = glm::length(d);
  const float step = speed * Time::deltaTime();
  // Snapping to the target when it is within one step prevents overshooting, and also keeps the
  // division away from a zero distance.
  t.SetPosition(distance <= step ? target : t.position() + d / distance * step);
  t.SetRotation(RotateTowards(t.rotation(), lookRotation_, kTurnDegreesPerFrame));
  if (glm::length(target - t.position()) < kArrivalDistance) PickWaypoint();
}

void Rotator::Update() {
  // Time runs on even without a curve, so one assigned later is sampled from the time already
  // elapsed.
  time_ += Time::deltaTime();
  if (!curve) return;
  Transform& t = transform();
  // The curve's value is added to the present yaw, not used as the angle itself: a value of 0.5 at
  // speed 2 turns 1 degree per update.
  const float yaw = t.eulerAngles().y + curve(time_) * speed;
  t.SetEulerAngles({0, yaw, 0});
}

void BillBoard::LateUpdate() {
  if (const Camera* cam = Camera::main()) transform().SetRotation(cam->transform().rotation());
}

void HumanMainMenu::Start() {
  agent_ = gameObject().GetComponent<NavAgent>();
}

void HumanMainMenu::Update() {
  NavAgent* agent = agent_.Get();
  if (!agent) return;
  // Before its first path the agent reports an endless distance: that counts as arrived.
  const bool arrived =
      !agent->pathPending() && (!agent->hasPath() || agent->remainingDistance() < 1);
  if (arrived) {
    const WaypointsManager* points = WaypointsManager::instance.Get();
    GameObject* next = points ? points->RandomWaypoint() : nullptr;
    // With no live waypoint the old target is kept.
    if (next) target = next;
  }
  if (target) agent->SetDestination(target->transform().position());
}

void BullController::Update() {
  const Vec3 move = SteeringInput::Current().Direction() * speed * Time::deltaTime();
  transform().SetPosition(transform().position() + move);
}

}  // namespace hs
