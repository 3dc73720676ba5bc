#pragma once
// How the autoplay bot runs a human level: where to go and how to get there alive.
//
// Each frame it weighs a fan of headings, each run at the running pace and, while stamina
// lasts, at the sprint: it plays every heading forward for a short look-ahead — the player
// stopped by whatever stands in that way (walls, props), every computer bull running
// straight at where the player will be at its own top speed — and scores it by the ground
// gained towards the goal against how close the nearest bull comes. A predicted catch costs
// more than any gain, so the runner gives way, circles round a bull in its path and sprints
// when a bull is about to close in. Standing pushed against something for a moment, it
// jumps and swings the other way.
//
// It reads the level (the player, the bulls, the goal) and answers with what a person would
// do with the controls: a heading in the world, whether to hold Sprint, whether to press
// Jump. The bot turns the heading into stick axes against the camera.
#include <vector>

#include "engine/core/Math.h"

namespace hs {

class GameManager;
class HumanPlayer;

struct RunCommand {
  Vec3 heading{0};  // flat, unit length; zero: stand still
  bool sprint = false;
  bool jump = false;
};

class HumanRunner {
 public:
  // The level's goal now: the destination marker in the stadium, just past the finish line
  // on the street; empty when the level has neither.
  static bool Goal(const GameManager& gm, Vec3& goal);

  RunCommand Decide(const GameManager& gm, const HumanPlayer& player, float dt);

  // Tuning.
  float lookAhead = 2.2f;    // seconds played forward
  float step = 0.1f;         // seconds per step of that play
  int headings = 32;         // around the full turn
  float catchRadius = 2.5f;  // metres from a bull's centre at which it has the player
  float comfort = 5.0f;      // metres of clearance below which a heading is marked down
  float turnAfter = 0.6f;    // seconds into the look-ahead at which the run may turn once
  int turns = 12;            // headings tried for that turn

 private:
  struct Bull {
    Vec3 at;
    float speed;
  };
  struct Play;
  void Advance(Play& play, Vec3 heading, float speed, float sprintSeconds, float until, Vec3 goal,
               const std::vector<Bull>& bulls) const;
  float Value(const Play& play, float speed) const;
  float Score(Vec3 from, Vec3 heading, float speed, float sprintSeconds, Vec3 goal,
              const std::vector<Bull>& bulls, float& nearest) const;
  float FreeRun(Vec3 from, Vec3 heading, float reach) const;
  Vec3 Waypoint(Vec3 from, Vec3 goal, float dt);

  float runSpeed_ = 6;
  bool sprinting_ = false;
  float restLeft_ = 0;
  std::vector<Vec3> path_;
  Vec3 pathGoal_{0};
  float repathIn_ = 0;
  Vec3 lastHeading_{0};
  Vec3 stuckFrom_{0};
  float stuckSeconds_ = 0;
  float detourLeft_ = 0;
  Vec3 detour_{0};
};

}  // namespace hs
