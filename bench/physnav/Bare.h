#pragma once
// The reference level written straight against Bullet and Detour, with none of our layers:
// the yardstick our components are compared with. It does the same work per step: step
// Bullet, find trigger entries by comparing this step's touching pairs with the last, move
// the crowd with the same settings, re-path rule and turns, and put each agent's kinematic
// capsule where the crowd moved it.
#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench/physnav/Level.h"
#include "engine/nav/NavMeshBuild.h"

namespace physnav {

class BareLevel {
 public:
  // `tiles` is the navigation mesh data our NavMeshSystem built for the same level.
  BareLevel(const Level& level, const hs::nav::TileSet& tiles);
  ~BareLevel();
  BareLevel(const BareLevel&) = delete;
  BareLevel& operator=(const BareLevel&) = delete;

  void Step();

  int triggerEnters() const { return triggerEnters_; }
  int agentsOnMesh() const;
  int cratesMoved() const;
  void MarkCratesSettled();
  int cratesAsleep() const;

 private:
  struct Agent {
    btRigidBody* body = nullptr;
    int crowd = -1;
    bool hasDestination = false, destinationDirty = false;
    float destination[3] = {0, 0, 0};
    dtPolyRef destinationRef = 0;
    double lastRequest = -1e9;
    float appliedSpeed = -1;
    bool appliedShortcut = true, appliedAvoid = true;
    float yaw = 0;
  };
  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

  btRigidBody& AddBody(btCollisionShape* shape, float mass, const btTransform& pose, int group,
                       int mask);
  btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape);
  void SetDestination(Agent& a, Vec3 target);
  void RequestPath(Agent& a, double now);
  void BeforeCrowd(Agent& a);
  void AfterCrowd(Agent& a);
  void FindTriggerEntries();
  void FillParams(dtCrowdAgentParams& p, float maxSpeed, bool shortcut, bool avoid) const;

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<btRigidBody*> crates_;
  std::vector<btTransform> cratePoses_;  // what a renderer would read back
  std::vector<btVector3> settled_;
  btRigidBody* player_ = nullptr;

  hs::nav::NavMeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  bool light_ = false;  // a large crowd: the lighter avoidance
  std::vector<Agent> agents_;
  std::vector<Chaser> plans_;

  std::vector<Pair> touching_, now_;
  int triggerEnters_ = 0;
  uint64_t step_ = 0;
};

}  // namespace physnav
