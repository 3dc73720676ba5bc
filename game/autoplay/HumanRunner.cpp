#include "game/autoplay/HumanRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Physics.h"
#include "game/actors/AIBullController.h"
#include "game/actors/HumanPlayer.h"
#include "game/play/GameManager.h"

namespace hs {
namespace {

constexpr float kBodyRadius = 0.35f;
constexpr float kSweepHeight = 0.7f;
constexpr float kFinishBeyond = 3;
constexpr float kCaught = -1000;
constexpr float kKeepHeading = 0.4f;  // metres of gain that changing heading must beat
constexpr float kSprintCost = 1.0f;   // metres: a sprint must win by more than this
constexpr float kThreat = 11;         // metres: a bull this close is worth sprinting from
constexpr float kKeepSprinting = 7;   // metres: a sprint goes on while a bull is this close
constexpr float kSprintRest = 1.3f;   // seconds without a sprint: the bar refills after one
constexpr float kSprintStart = 30;    // stamina a sprint is started with, but to escape a catch
constexpr float kStuckDistance = 0.4f;
constexpr float kStuckSeconds = 0.5f;
constexpr float kDetourSeconds = 0.7f;
constexpr float kStaminaPerSecond = 20;
constexpr float kArrived = 0.8f;        // metres from the goal's centre: inside its trigger
constexpr float kCornerReached = 1.5f;  // metres: a path corner this close is passed
constexpr float kRepathSeconds = 0.25f;

Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}

LayerMask Obstacles() {
  return LayerMask::Of(Layers::Default) | LayerMask::Of(Layers::Exploder) |
         LayerMask::Of(Layers::Ground);
}

}  // namespace

bool HumanRunner::Goal(const GameManager& gm, Vec3& goal) {
  if (gm.currentEnvironment == Environment::Street) {
    if (!gm.finishLine || !gm.finishLine->activeInHierarchy()) return false;
    const Transform& line = gm.finishLine->transform();
    goal = line.position() + Flat(line.forward()) * kFinishBeyond;
    if (gm.playerObj) goal.x = gm.playerObj->transform().position().x;
    return true;
  }
  if (!gm.endPointStadium || !gm.endPointStadium->activeInHierarchy()) return false;
  goal = gm.endPointStadium->transform().position();
  return true;
}

float HumanRunner::FreeRun(Vec3 from, Vec3 heading, float reach) const {
  RaycastHit hit;
  const Vec3 origin = from + kUp * kSweepHeight;
  if (!Physics::SphereCast(origin, kBodyRadius, heading, &hit, reach, Obstacles())) return reach;
  return std::max(0.0f, hit.distance - 0.05f);
}

// One run played forward: the player's place, the bulls', and what has happened so far.
struct HumanRunner::Play {
  Vec3 p;
  std::vector<Vec3> bulls;
  float t = 0;
  float start = 0;    // metres to the goal at the outset
  float closest = 0;  // the closest the run has come to the goal
  float arrivedAt = -1;
  float nearest = std::numeric_limits<float>::max();  // the smallest clearance from a bull
  float caughtAt = -1;
};

void HumanRunner::Advance(Play& play, Vec3 heading, float speed, float sprintSeconds, float until,
                          Vec3 goal, const std::vector<Bull>& bulls) const {
  const float free = FreeRun(play.p, heading, speed * (until - play.t) + 0.5f);
  float travelled = 0;
  while (play.t + 1e-4f < until) {
    play.t += step;
    // Past the stamina the sprint falls back to the run.
    const float pace = play.t <= sprintSeconds ? speed : std::min(speed, runSpeed_);
    const float move = std::min(pace * step, std::max(0.0f, free - travelled));
    travelled += move;
    play.p += heading * move;
    // The closest the run comes to the goal, not where it ends: a run straight through it
    // would otherwise lose to one that stops short.
    play.closest = std::min(play.closest, glm::length(Flat(goal - play.p)));
    if (play.arrivedAt < 0 && play.closest < kArrived) play.arrivedAt = play.t;
    for (size_t i = 0; i < play.bulls.size(); ++i) {
      Vec3& at = play.bulls[i];
      const Vec3 chase = Flat(play.p - at);
      const float d = glm::length(chase);
      if (d > 1e-3f) at += chase / d * std::min(d, bulls[i].speed * step);
      const float clear = glm::length(Flat(play.p - at)) - catchRadius;
      play.nearest = std::min(play.nearest, clear);
      if (clear < 0 && play.caughtAt < 0) play.caughtAt = play.t;
    }
  }
}

float HumanRunner::Value(const Play& play, float speed) const {
  float gain = play.start - play.closest;
  if (play.arrivedAt >= 0) gain += (lookAhead - play.arrivedAt) * speed;
  if (play.caughtAt >= 0) return kCaught + play.caughtAt * 100 + gain;
  const float tight = std::max(0.0f, comfort - play.nearest);
  return gain - tight * tight * 0.8f;
}

float HumanRunner::Score(Vec3 from, Vec3 heading, float speed, float sprintSeconds, Vec3 goal,
                         const std::vector<Bull>& bulls, float& nearest) const {
  Play first;
  first.p = from;
  for (const Bull& b : bulls) first.bulls.push_back(b.at);
  first.start = first.closest = glm::length(Flat(goal - from));
  Advance(first, heading, speed, sprintSeconds, turnAfter, goal, bulls);
  nearest = first.nearest;
  if (first.caughtAt >= 0 || first.arrivedAt >= 0 || bulls.empty()) {
    Advance(first, heading, speed, sprintSeconds, lookAhead, goal, bulls);
    nearest = first.nearest;
    return Value(first, speed);
  }
  // Then the best of a few turns: a way past a bull often starts away from the goal.
  float best = -std::numeric_limits<float>::max();
  for (int j = 0; j < turns; ++j) {
    const float angle = 2 * glm::pi<float>() * float(j) / float(turns);
    Play then = first;
    Advance(then, {std::sin(angle), 0, std::cos(angle)}, speed, sprintSeconds, lookAhead, goal,
            bulls);
    const float value = Value(then, speed);
    if (value > best) {
      best = value;
      nearest = then.nearest;
    }
  }
  return best;
}

Vec3 HumanRunner::Waypoint(Vec3 from, Vec3 goal, float dt) {
  // Straight there while the way is open; round what stands between by the next corner of
  // the way over the navigation mesh.
  repathIn_ -= dt;
  const Vec3 to = Flat(goal - from);
  const float distance = glm::length(to);
  if (distance < 1e-3f || FreeRun(Flat(from), to / distance, distance) >= distance - 0.5f) {
    return Flat(goal);
  }
  if (repathIn_ <= 0 || glm::distance(goal, pathGoal_) > 1) {
    repathIn_ = kRepathSeconds;
    pathGoal_ = goal;
    path_.clear();
    if (World* world = World::TryCurrent())
      path_ = world->GetSystem<NavMeshSystem>().FindPath(from, goal);
  }
  for (const Vec3& corner : path_) {
    if (glm::length(Flat(corner - from)) > kCornerReached) return Flat(corner);
  }
  return goal;
}

RunCommand HumanRunner::Decide(const GameManager& gm, const HumanPlayer& player, float dt) {
  RunCommand command;
  Vec3 goal;
  if (!Goal(gm, goal)) return command;
  const Vec3 from = Flat(player.transform().position());
  goal = Waypoint(player.transform().position(), goal, dt);

  std::vector<Bull> bulls;
  for (const Ref<GameObject>& b : gm.aiBullsInLevel) {
    if (!b || !b->activeInHierarchy()) continue;
    const auto* chase = b->GetComponent<AIBullController>();
    const auto* agent = b->GetComponent<NavAgent>();
    if (!chase || !chase->enabled() || chase->stopped() || !agent || !agent->enabled()) continue;
    bulls.push_back({Flat(b->transform().position()), std::max(chase->maxSpeed, agent->speed)});
  }

  // Pushed against something: jump and take the other way round for a moment.
  const Vec3 moved = from - stuckFrom_;
  if (glm::length(moved) > kStuckDistance || glm::length(lastHeading_) < 0.5f) {
    stuckFrom_ = from;
    stuckSeconds_ = 0;
  } else {
    stuckSeconds_ += dt;
  }
  if (stuckSeconds_ > kStuckSeconds) {
    stuckSeconds_ = 0;
    detourLeft_ = kDetourSeconds;
    detour_ = glm::angleAxis(glm::radians(100.0f), kUp) * lastHeading_;
    command.jump = true;
  }

  runSpeed_ = player.runningSpeed;
  const float sprintSeconds =
      player.sprintValue > 0 ? player.sprintValue / kStaminaPerSecond : 0.0f;
  // Stamina is for a bull that is close, not for getting on faster; and a sprint once
  // stopped rests long enough for the bar to start refilling.
  bool threatened = false;
  float closestBull = std::numeric_limits<float>::max();
  for (const Bull& b : bulls) closestBull = std::min(closestBull, glm::length(b.at - from));
  threatened = closestBull < kThreat;
  auto bestOf = [&](bool sprint, Vec3& heading) {
    const float speed = sprint ? player.sprintSpeed : player.runningSpeed;
    float best = -std::numeric_limits<float>::max();
    for (int i = 0; i < headings; ++i) {
      const float angle = 2 * glm::pi<float>() * float(i) / float(headings);
      const Vec3 h{std::sin(angle), 0, std::cos(angle)};
      float nearest = 0;
      float score = Score(from, h, speed, sprint ? sprintSeconds : lookAhead, goal, bulls, nearest);
      if (glm::dot(h, lastHeading_) > 0.98f) score += kKeepHeading;
      if (detourLeft_ > 0) score += 3 * glm::dot(h, detour_);
      if (score > best) {
        best = score;
        heading = h;
      }
    }
    return best;
  };
  Vec3 runHeading{0}, sprintHeading{0};
  const float run = bestOf(false, runHeading);
  command.heading = runHeading;
  restLeft_ = std::max(0.0f, restLeft_ - dt);
  if (sprintSeconds > 0 && threatened) {
    const float sprint = bestOf(true, sprintHeading);
    const bool emergency = run < kCaught / 2 && sprint > run;
    const bool worth = sprint > run + kSprintCost;
    const bool start = worth && restLeft_ <= 0 && player.sprintValue >= kSprintStart;
    const bool keepOn = sprinting_ && closestBull < kKeepSprinting && sprint > run - kSprintCost;
    if (emergency || (sprinting_ && worth) || keepOn || start) {
      command.heading = sprintHeading;
      command.sprint = true;
    }
  }
  if (sprinting_ && !command.sprint) restLeft_ = kSprintRest;
  sprinting_ = command.sprint;
  detourLeft_ = std::max(0.0f, detourLeft_ - dt);
  lastHeading_ = command.heading;
  return command;
}

}  // namespace hs
