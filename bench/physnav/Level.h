#pragma once
// The reference level both harnesses run: the same geometry, bodies, agents and targets, so
// our components and a hand-written Bullet + Detour loop can be timed on the same work.
//
// A 100 x 100 m floor (top at y = 0) with six 3 m tall box obstacles; N capsule agents each
// chasing its own target that circles at 1.5-3 m/s, with 1/25 of them re-pathing per step;
// 40 dynamic crates in loose piles; 20 floor triggers; one player body circling the middle.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace physnav {
using hs::Vec3;

inline constexpr float kStep = 0.02f;  // 50 Hz, one frame per step
inline constexpr int kWarmupSteps = 200;
inline constexpr int kMeasuredSteps = 3000;
inline constexpr int kRepathEvery = 25;  // each agent re-paths once every this many steps
inline constexpr uint32_t kSeed = 1234567;
inline constexpr double kFrameMs = 16.7;

inline constexpr float kAgentRadius = 0.4f;
inline constexpr float kAgentHeight = 1.8f;
inline constexpr float kCrateSide = 0.8f;
inline constexpr float kCrateMass = 5;
inline constexpr float kPlayerMass = 80;

// An axis-aligned box in world space.
struct Box {
  Vec3 center;
  Vec3 size;
};

struct Chaser {
  Vec3 start;  // feet, on the floor
  float centerX, centerZ, radius;
  float angularSpeed;  // rad/s, signed: some circle one way, some the other
  float phase;
  // Where the target is `seconds` into the run.
  Vec3 TargetAt(double seconds) const;
};

struct Crate {
  Vec3 position;
  float yawDegrees;
};

struct Level {
  Box floor;
  std::vector<Box> obstacles;
  std::vector<Crate> crates;
  std::vector<Box> triggers;
  std::vector<Chaser> agents;
  Vec3 playerStart;  // the capsule's centre
};

// The same level for the same agent count, every run.
Level MakeLevel(int agentCount);

// The horizontal velocity that keeps the player on its circle (y is left to gravity).
Vec3 PlayerVelocity(Vec3 position);

// Whether agent `index` looks up its target again at physics step `step`.
inline bool RepathDue(int index, uint64_t step) {
  return (step + static_cast<uint64_t>(index)) % kRepathEvery == 0;
}

// Step times in milliseconds.
struct StepStats {
  double p50 = 0, p99 = 0, mean = 0;
};
StepStats Summarize(std::vector<double> ms);

}  // namespace physnav
