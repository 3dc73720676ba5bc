#pragma once
// The navigation mesh of the open scenes and the crowd that moves agents over it.
//
// The mesh is built with Recast from every active NavMeshSource when a scene has loaded and
// whenever Rebuild() is called. A build is keyed by a hash of all its inputs (the sources'
// world-space geometry and the settings) and stored in the cache folder, so loading the same
// level again reads the finished mesh instead of building it. Agents (NavAgent) join the
// crowd when they are enabled and the mesh exists, or as soon as it is built; each frame,
// after Update and routines, the crowd steps and agents move their objects.
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuild.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace hs {

class NavAgent;

class NavMeshSystem : public WorldSystem {
 public:
  NavMeshSystem();
  ~NavMeshSystem() override;

  // Read by the next build; a change gives a different cache entry.
  NavMeshSettings settings;

  // Where built meshes are kept; unset, a "hornstorm-navcache" folder in the system's
  // temporary folder.
  void SetCacheFolder(std::filesystem::path folder);
  std::filesystem::path cacheFolder() const;

  // Builds the mesh from the sources in the open scenes now (or reads it from the cache) and
  // puts every enabled agent on it. True when the result has walkable polygons; without any
  // source the mesh is cleared and agents leave the crowd.
  bool Rebuild();

  bool hasMesh() const { return mesh_ != nullptr; }
  int polygonCount() const { return polygonCount_; }
  // How many meshes were built with Recast, and how many were read from the cache instead.
  int buildCount() const { return builds_; }
  int cacheHitCount() const { return cacheHits_; }
  // The hash of the inputs of the last Rebuild and its cache file (empty before any).
  uint64_t inputHash() const { return inputHash_; }
  std::filesystem::path cacheFile() const;

  // The nearest point of the mesh within `halfExtents` of `point` (a box around it).
  bool SamplePosition(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const;
  // Corners of the shortest path over the mesh from `from` to `to` (each snapped to the mesh
  // first); when `to` cannot be reached it ends as close as the mesh allows. Empty when
  // either end is off the mesh.
  std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const;

  // Agents in the crowd, and how many the crowd has room for (it grows when full).
  int crowdAgentCount() const { return crowdCount_; }
  int crowdCapacity() const { return crowdCapacity_; }

  // Agents larger than this are treated as this big when they avoid each other.
  static constexpr float kMaxAgentRadius = 2.0f;
  // Above this many agents in the crowd each one steers round the others more cheaply (a
  // shorter look-out, fewer sampled velocities, path shortcuts in turns; see NavAgent): a crowd
  // that big is dense, and what keeps agents apart there is the crowd's separation and
  // collision pushes more than fine avoidance.
  static constexpr int kLargeCrowd = 256;

  void AfterUpdate(float dt) override;
  void OnSceneLoaded(Scene& scene) override;

 private:
  friend class NavAgent;
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  // Adds the agent to the crowd at the mesh point nearest its object. False if none is near.
  bool Place(NavAgent& agent);
  void Unplace(NavAgent& agent);
  void ResetCrowd(int capacity);
  bool MeshServesActiveScene() const;
  dtCrowd* crowd() const { return crowd_.get(); }
  dtNavMeshQuery* query() const { return query_.get(); }
  const dtQueryFilter& filter() const { return *filter_; }
  // How far from a point agents, destinations and paths look for the mesh (half a box).
  static constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};
  // The polygon and point of the mesh nearest `point` within kSearchExtents.
  bool Nearest(Vec3 point, uint64_t& ref, Vec3& onMesh) const;

  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };

  // Points asked for lately and their answers, for the mesh of one generation: people keep
  // choosing among the same few wander points, and each choice asks for its point again.
  struct NearestAnswer {
    Vec3 point{0};
    uint64_t generation = 0;  // 0: empty
    uint64_t ref = 0;
    Vec3 onMesh{0};
    bool found = false;
  };
  static constexpr size_t kNearestAnswers = 64;
  mutable std::array<NearestAnswer, kNearestAnswers> nearestAnswers_{};
  uint64_t meshGeneration_ = 1;  // grows whenever the mesh and its query are dropped

  nav::NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtQueryFilter> filter_;
  uint64_t meshSceneId_ = 0;       // the scene the mesh was built for (Scene::id)
  std::vector<NavAgent*> agents_;  // every enabled agent, on the mesh or waiting for one
  int crowdCount_ = 0;
  uint64_t crowdSteps_ = 0;  // crowd updates so far; agents take turns on costly work by it
  int crowdCapacity_ = 1024;
  int polygonCount_ = 0;
  int builds_ = 0;
  int cacheHits_ = 0;
  uint64_t inputHash_ = 0;
  std::filesystem::path cacheFolder_;
};

}  // namespace hs
