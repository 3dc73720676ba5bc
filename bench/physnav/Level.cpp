#include "bench/physnav/Level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace physnav {
namespace {

constexpr float kHalfFloor = 50;
constexpr float kObstacleHeight = 3;
constexpr float kPlayerCircle = 16;
constexpr float kPlayerSpeed = 5;
constexpr float kTriggerSide = 3;

// Centres of the crate piles, in open ground that agents cross.
constexpr float kPiles[][2] = {{-10, -10}, {10, 10}, {-10, 10}, {10, -10},
                               {-30, -35}, {35, -5}, {0, 30},   {-25, 0}};

bool Inside(const Box& b, float x, float z, float margin) {
  return std::fabs(x - b.center.x) < b.size.x * 0.5f + margin &&
         std::fabs(z - b.center.z) < b.size.z * 0.5f + margin;
}

}  // namespace

Vec3 Chaser::TargetAt(double seconds) const {
  const double a = phase + angularSpeed * seconds;
  return Vec3(centerX + radius * static_cast<float>(std::cos(a)), 0,
              centerZ + radius * static_cast<float>(std::sin(a)));
}

Level MakeLevel(int agentCount) {
  Level level;
  level.floor = {Vec3(0, -0.5f, 0), Vec3(2 * kHalfFloor, 1, 2 * kHalfFloor)};
  constexpr float kObstacles[][4] = {{-25, -20, 10, 4}, {20, -25, 6, 12}, {0, 0, 8, 8},
                                     {-20, 25, 12, 5},  {25, 20, 5, 10},  {-38, 5, 4, 14}};
  for (const auto& o : kObstacles) {
    level.obstacles.push_back(
        {Vec3(o[0], kObstacleHeight * 0.5f, o[1]), Vec3(o[2], kObstacleHeight, o[3])});
  }

  std::mt19937 rng(kSeed);
  auto uniform = [&rng](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() - rng.min()) /
                    static_cast<float>(rng.max() - rng.min());
  };

  // Loose piles: four crates a hand's width apart, one on top, all a little askew and let
  // go just above where they rest, so they drop and settle during the warm-up.
  for (const auto& p : kPiles) {
    constexpr float kSpacing = kCrateSide + 0.08f;
    for (int i = 0; i < 4; ++i) {
      const float x = p[0] + ((i & 1) ? 0.5f : -0.5f) * kSpacing + uniform(-0.04f, 0.04f);
      const float z = p[1] + ((i & 2) ? 0.5f : -0.5f) * kSpacing + uniform(-0.04f, 0.04f);
      level.crates.push_back({Vec3(x, kCrateSide * 0.5f + 0.05f, z), uniform(-10, 10)});
    }
    level.crates.push_back({Vec3(p[0] + uniform(-0.2f, 0.2f), kCrateSide * 1.5f + 0.15f,
                                 p[1] + uniform(-0.2f, 0.2f)),
                            uniform(-30, 30)});
  }

  // A 5 x 4 grid of flat triggers lying on the floor.
  for (float x : {-34.0f, -17.0f, 0.0f, 17.0f, 34.0f}) {
    for (float z : {-36.0f, -12.0f, 12.0f, 36.0f}) {
      level.triggers.push_back({Vec3(x, 0.25f, z), Vec3(kTriggerSide, 0.5f, kTriggerSide)});
    }
  }

  // Agents start on open floor, clear of obstacles, piles and each other; each target circle
  // stays on the floor.
  auto clear = [&](float x, float z) {
    for (const Box& o : level.obstacles) {
      if (Inside(o, x, z, 1.0f)) return false;
    }
    for (const auto& p : kPiles) {
      if (std::hypot(x - p[0], z - p[1]) < 2.5f) return false;
    }
    for (const Chaser& a : level.agents) {
      if (std::hypot(x - a.start.x, z - a.start.z) < 1.0f) return false;
    }
    return true;
  };
  while (static_cast<int>(level.agents.size()) < agentCount) {
    const float x = uniform(-46, 46), z = uniform(-46, 46);
    if (!clear(x, z)) continue;
    Chaser c;
    c.start = Vec3(x, 0, z);
    c.radius = uniform(3, 8);
    c.centerX = uniform(-38, 38);
    c.centerZ = uniform(-38, 38);
    const float speed = uniform(1.5f, 3.0f);
    c.angularSpeed = (rng() & 1 ? 1.0f : -1.0f) * speed / c.radius;
    c.phase = uniform(0, 6.2831853f);
    level.agents.push_back(c);
  }
  level.playerStart = Vec3(kPlayerCircle, kAgentHeight * 0.5f, 0);
  return level;
}

Vec3 PlayerVelocity(Vec3 position) {
  const float r = std::max(std::hypot(position.x, position.z), 1e-3f);
  const Vec3 outward(position.x / r, 0, position.z / r);
  const Vec3 tangent(-outward.z, 0, outward.x);
  // Steers back onto the circle when pushed off it.
  return tangent * kPlayerSpeed + outward * ((kPlayerCircle - r) * 2.0f);
}

StepStats Summarize(std::vector<double> ms) {
  StepStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  s.p50 = at(0.50);
  s.p99 = at(0.99);
  s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  return s;
}

}  // namespace physnav
