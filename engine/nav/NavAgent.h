#pragma once
// Moves its object over the navigation mesh through the crowd of NavMeshSystem.
//
// The agent owns its object's position while it is enabled and on the mesh: each frame, after
// Update and routines, the crowd steers it and the object is placed where it went and turned
// towards where it is heading. Moving the object from code puts the agent there (like Warp).
// Disabling the component (or its object) takes the agent out of the crowd and leaves the
// object where it stands; enabling it again puts it on the mesh at the nearest point and it
// carries on to its destination.
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct dtCrowdAgentParams;

namespace hs {

class NavMeshSystem;

class NavAgent : public Component {
 public:
  float speed = 3.5f;           // top speed, m/s; the velocity never exceeds it (0 halts at once)
  float acceleration = 8.0f;    // m/s², for speeding up and braking
  float angularSpeed = 120.0f;  // degrees per second the object turns towards its velocity
  float stoppingDistance = 0;   // the agent stops this close to its destination (along the path)
  float radius = 0.4f;          // for keeping clear of other agents
  float height = 1.8f;
  bool autoBraking = true;  // slow down so as to stop at the destination, not overshoot it
  bool isStopped = false;   // keeps the path but brakes to a halt while set

  // Heads for the mesh point nearest `target`. False when the agent is not on a mesh or no
  // mesh point is near the target; the previous destination then stays.
  bool SetDestination(Vec3 target);
  // Where the agent is heading (on the mesh), or its position when it has no destination.
  Vec3 destination() const;
  // Along the path's corners; infinite until a path exists.
  float remainingDistance() const;
  bool hasPath() const;
  // A destination was set and its path is still being searched.
  bool pathPending() const;
  // Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  Vec3 velocity() const;
  // Moves the agent (and object) to the mesh point nearest `position`, keeping the
  // destination. False, and nothing moves, when no mesh point is near.
  bool Warp(Vec3 position);
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The crowd's obstacle avoidance settings: fine, and the lighter one of a large crowd.
  static constexpr unsigned char kFineAvoidance = 0;
  static constexpr unsigned char kLightAvoidance = 1;

 private:
  friend class NavMeshSystem;
  // The crowd steps between these: the first hands it this frame's settings and requests,
  // the second moves the object.
  void BeforeCrowd(double now);
  void AfterCrowd(float dt);
  void TurnTowards(Vec3 direction, float dt);
  // The path length the crowd's corner list gives (exact when the list reaches the end).
  float CornerDistance(bool& complete) const;
  float ComputeRemaining() const;
  void RequestPath(double now);
  // What the crowd was last told of this agent.
  struct Applied {
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    bool light = false, shortcut = false, avoid = false;
    bool operator==(const Applied&) const = default;
  };
  void FillParams(dtCrowdAgentParams& params, const Applied& settings) const;

  NavMeshSystem* system_ = nullptr;
  int registry_ = -1;         // index in the system's agent list while enabled
  int crowdIndex_ = -1;       // slot in the crowd while on the mesh
  uint64_t seenVersion_ = 0;  // transform version after the agent last placed its object
  bool hasDestination_ = false;
  bool destinationDirty_ = false;  // set but not yet handed to the crowd
  bool arrived_ = false;
  Vec3 destination_{0};
  uint64_t destinationRef_ = 0;
  // The point last asked for, before it was put on the mesh: asking again for the same one
  // (every frame, towards a target standing still) needs no mesh search. Forgotten whenever
  // the agent is placed, which is when the mesh under it may be another.
  Vec3 askedFor_{0};
  bool askedValid_ = false;
  double lastPathRequest_ = -1e9;
  Applied applied_;
  mutable uint64_t remainingFrame_ = 0;
  mutable float remaining_ = kInfinity;
};

}  // namespace hs
