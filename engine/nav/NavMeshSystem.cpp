/*
 * Turns the active sources' triangles into a Detour mesh, from the disk cache or a fresh build,
 * and runs the crowd of agents on it. Rebuild drops the crowd, query and mesh in that order, gets
 * a mesh by input hash, then ResetCrowd makes a new crowd and calls Place for each registered
 * agent. Register and Unregister keep the agent list, while Place and Unplace tie an agent to a
 * crowd slot, so an agent can be listed without being in the crowd. Nearest answers point look-ups
 * for agents and FindPath from a small table that is valid for one mesh generation.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"

namespace hs {
namespace {

// Bumped whenever the way inputs become a mesh changes, so old cache entries are not reused.
constexpr uint32_t kBuildRecipe = 1;
// Size of the query's search node pool. A search that runs out of nodes yields a partial path.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;
// Detour sizes the cells of the grid it finds neighbours in at three times the radius given
// at set-up. Cells of about a person's neighbour range keep each look-up to the few agents
// near it; larger agents are still found, as they are entered in every cell they cover.
constexpr float kNeighbourGridRadius = 0.7f;

// Every setting that shapes the mesh has to be fed in here, in a fixed order. One left out would
// let two different meshes share a cache entry.
uint64_t HashSettings(nav::Hasher& h, const NavMeshSettings& s) {
  h.AddValue(kBuildRecipe);
  for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) {
    h.AddValue(v);
  }
  h.AddValue(s.tileSize);
  return h.value();
}

}  // namespace

// Detour allocated these objects with its own allocator, so they go back through its free
// functions rather than delete.
void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* c) const {
  dtFreeCrowd(c);
}
void NavMeshSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

// The header only forward-declares dtQueryFilter, and unique_ptr needs the full type to create and
// destroy it, so constructor and destructor are defined here.
NavMeshSystem::NavMeshSystem() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMeshSystem::~NavMeshSystem() {
  // Agents are not owned here. They are left as if unregistered, with no pointer back to this
  // system.
  for (NavAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->system_ = nullptr;
    a->registry_ = -1;
  }
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

// Takes effect at the next Rebuild; an empty path brings back the default folder.
void NavMeshSystem::SetCacheFolder(std::filesystem::path folder) {
  cacheFolder_ = std::move(folder);
}

std::filesystem::path NavMeshSystem::cacheFolder() const {
  if (!cacheFolder_.empty()) return cacheFolder_;
  // The error_code overload does not throw when the system has no usable temporary folder.
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return temp / "hornstorm-navcache";
}

std::filesystem::path NavMeshSystem::cacheFile() const {
  // Hash 0 is reserved for "no inputs", so there is no file to name.
  if (inputHash_ == 0) return {};
  return nav::CacheFileFor(cacheFolder(), inputHash_);
}

void NavMeshSystem::OnSceneLoaded(Scene& /*scene*/) {
  Rebuild();
}

bool NavMeshSystem::Rebuild() {
  const auto started = std::chrono::steady_clock::now();
  World& world = World::Current();
  // The hash is taken over the sanitized values, so an out-of-range setting and the default that
  // replaces it share one cache entry.
  const NavMeshSettings s = nav::Sanitized(settings);

  nav::BuildInput input;
  nav::Hasher hasher;
  HashSettings(hasher, s);
  int sources = 0;
  world.ForEachObject([&](GameObject& o) {
    for (NavMeshSource* src : o.GetComponents<NavMeshSource>()) {
      if (!src->isActiveAndEnabled()) continue;
      const size_t firstVert = input.verts.size(), firstTri = input.tris.size();
      src->AppendWorldTriangles(input.verts, input.tris);
      float base = std::numeric_limits<float>::max();
      // Starts at +1 and steps by 3 to visit only the y of each vertex this source added.
      for (size_t i = firstVert + 1; i < input.verts.size(); i += 3) {
        base = std::min(base, input.verts[i]);
      }
      const size_t newTris = (input.tris.size() - firstTri) / 3;
      input.ground.insert(input.ground.end(), newTris, src->walkable ? 1 : 0);
      input.baseY.insert(input.baseY.end(), newTris, base);
      // The walkable flag is part of the key, so turning a box from ground into an obstacle gives
      // another mesh although no vertex moved.
      hasher.AddValue(static_cast<uint8_t>(src->walkable));
      hasher.AddValue(static_cast<uint64_t>(newTris));
      hasher.Add(input.verts.data() + firstVert, (input.verts.size() - firstVert) * sizeof(float));
      for (size_t i = firstTri; i < input.tris.size(); ++i) {
        // Indices are hashed relative to the source's own first vertex. After one box (8 vertices,
        // 24 floats) firstVert is 24, so the next source's index 8 is hashed as 0.
        hasher.AddValue(static_cast<int32_t>(input.tris[i] - static_cast<int>(firstVert / 3)));
      }
      ++sources;
    }
  });

  // The crowd refers to the mesh, so it goes first; agents return once the new mesh is in.
  for (NavAgent* a : agents_) Unplace(*a);
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  // Makes the stored Nearest answers stale without clearing the table, since they hold polygon
  // references of the old mesh.
  ++meshGeneration_;
  polygonCount_ = 0;
  meshSceneId_ = 0;

  if (sources == 0) {
    inputHash_ = 0;
    Log::Info("Navigation mesh: no NavMeshSource in '{}'; agents have no mesh",
              world.activeScene().name());
    return false;
  }
  // A real hash of 0 becomes 1, because 0 means there were no inputs.
  inputHash_ = hasher.value() ? hasher.value() : 1;

  const std::filesystem::path file = cacheFile();
  nav::TileSet tiles;
  std::string why;
  bool fromCache = false;
  switch (nav::ReadCache(file, inputHash_, tiles, why)) {
    case nav::CacheRead::Loaded:
      // An entry without tiles is still a hit: it records that these inputs give no walkable
      // ground, so the build is not repeated. mesh_ stays null and Rebuild returns false below.
      if (!tiles.tiles.empty()) {
        mesh_ = nav::CreateNavMesh(tiles, why);
        if (!mesh_) {
          Log::Warning("Navigation mesh cache '{}' is unusable ({}); rebuilding", file.string(),
                       why);
          // Leaves the switch with fromCache still false, which leads to the build.
          break;
        }
      }
      fromCache = true;
      break;
    case nav::CacheRead::Invalid:
      Log::Warning("Navigation mesh cache '{}' is unusable ({}); rebuilding", file.string(), why);
      break;
    case nav::CacheRead::Missing:
      break;
  }
  if (fromCache) {
    ++cacheHits_;
  } else {
    nav::BuildTiles(input, s, tiles);
    ++builds_;
    nav::WriteCache(file, inputHash_, tiles);
    if (!tiles.tiles.empty()) {
      mesh_ = nav::CreateNavMesh(tiles, why);
      if (!mesh_) Log::Error("Navigation mesh: Detour refused the built mesh ({})", why);
    }
  }

  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!mesh_) {
    Log::Warning("Navigation mesh: the {} sources in '{}' give no walkable ground", sources,
                 world.activeScene().name());
    return false;
  }
  polygonCount_ = tiles.polyCount;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    Log::Error("Navigation mesh: could not set up path queries");
    query_.reset();
    mesh_.reset();
    return false;
  }
  // Must be set before ResetCrowd, because Place refuses agents while the mesh does not belong to
  // the active scene.
  meshSceneId_ = world.activeScene().id();
  Log::Info("Navigation mesh for '{}': {} polygons in {} tiles, {} in {:.1f} ms",
            world.activeScene().name(), polygonCount_, tiles.tiles.size(),
            fromCache ? "read from the cache" : "built", ms);
  ResetCrowd(crowdCapacity_);
  return true;
}

// A scene load destroys the old level before the new one's agents are enabled, and only then
// rebuilds: until that rebuild the old mesh must not capture them.
bool NavMeshSystem::MeshServesActiveScene() const {
  return mesh_ && meshSceneId_ == World::Current().activeScene().id();
}

// Agents leave through Unplace while the old crowd still exists, which brings crowdCount_ back to
// 0 before they are placed again. Without a mesh only the capacity is remembered, for the next
// Rebuild.
void NavMeshSystem::ResetCrowd(int capacity) {
  for (NavAgent* a : agents_) Unplace(*a);
  crowd_.reset();
  crowdCapacity_ = capacity;
  if (!mesh_) return;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, kNeighbourGridRadius, mesh_.get())) {
    Log::Error("Navigation: could not create a crowd of {} agents", capacity);
    crowd_.reset();
    return;
  }
  // Coarse velocity sampling: plenty for people and bulls. A large crowd samples one ring
  // of four directions instead of two rings of five.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(NavAgent::kFineAvoidance, &avoid);
  avoid.adaptiveDivs = 4;
  avoid.adaptiveRings = 1;
  crowd_->setObstacleAvoidanceParams(NavAgent::kLightAvoidance, &avoid);
  for (NavAgent* a : agents_) Place(*a);
}

// The agent enters agents_ before Place, as Place may have to grow the crowd, and ResetCrowd
// places only listed agents. It stays listed when Place fails and gets another try at the next
// ResetCrowd.
void NavMeshSystem::Register(NavAgent& agent) {
  agent.system_ = this;
  agent.registry_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
  agent.seenVersion_ = agent.transform().version();
  Place(agent);
}

void NavMeshSystem::Unregister(NavAgent& agent) {
  if (agent.registry_ < 0) return;
  Unplace(agent);
  const int slot = agent.registry_;
  // The last agent fills the gap, so removal takes constant time but changes the order. With
  // agents A, B, C, removing A gives C, B and C's registry_ becomes 0. When the agent is itself
  // the last, it is briefly written back to its own slot, so registry_ is cleared only afterwards.
  agents_[slot] = agents_.back();
  agents_[slot]->registry_ = slot;
  agents_.pop_back();
  agent.registry_ = -1;
  agent.system_ = nullptr;
}

bool NavMeshSystem::Place(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0) return true;
  if (!crowd_ || !MeshServesActiveScene()) return false;
  if (crowdCount_ >= crowdCapacity_) {
    Log::Info("Navigation: the crowd is full at {} agents; doubling it", crowdCapacity_);
    // A Detour crowd has a fixed size, so growing from 1024 to 2048 means a new crowd. ResetCrowd
    // places this agent along with the others, so crowdIndex_ tells whether it got in.
    ResetCrowd(crowdCapacity_ * 2);
    return agent.crowdIndex_ >= 0;
  }
  Transform& t = agent.transform();
  const Vec3 at = t.position();
  uint64_t ref = 0;
  Vec3 placed;
  if (!Nearest(at, ref, placed)) {
    agent.seenVersion_ = t.version();
    return false;
  }
  dtCrowdAgentParams params{};
  // The count includes the agent being added: with 256 already in, 257 > 256 picks the light
  // avoidance.
  agent.FillParams(params, {std::max(0.0f, agent.speed), agent.acceleration, agent.radius,
                            agent.height, crowdCount_ + 1 > kLargeCrowd, true, true});
  const int index = crowd_->addAgent(&placed.x, &params);
  if (index < 0) return false;
  ++crowdCount_;
  agent.crowdIndex_ = index;
  agent.askedValid_ = false;
  // The default speed of -1 can't equal a speed clamped to 0 or more, so these settings count as
  // not yet handed over.
  agent.applied_ = {};
  agent.arrived_ = false;
  agent.remainingFrame_ = 0;
  if (placed != at) t.SetPosition(placed);
  // Read after SetPosition, so the agent's own move is not mistaken for one made by other code.
  agent.seenVersion_ = t.version();

  // The destination is looked up again: this may be a new mesh.
  if (agent.hasDestination_) {
    // The point is passed by value, so destination_ can be both input and output. On failure it is
    // left unchanged and the destination is dropped.
    if (Nearest(agent.destination_, agent.destinationRef_, agent.destination_)) {
      agent.destinationDirty_ = true;
      agent.lastPathRequest_ = -1e9;
    } else {
      agent.hasDestination_ = false;
      agent.destinationDirty_ = false;
    }
  }
  return true;
}

// The destination is kept, so a later Place can take it up again. Does nothing for an agent
// outside the crowd, which keeps crowdCount_ right.
void NavMeshSystem::Unplace(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.remainingFrame_ = 0;
  --crowdCount_;
}

void NavMeshSystem::AfterUpdate(float dt) {
  if (!crowd_) return;
  const double now = World::Current().clock.time;
  // Each agent hands in its settings and requests before the crowd steps, and results are read
  // only after the step. With dt at 0 the step is skipped but both passes still run.
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->BeforeCrowd(now);
  if (dt > 0) {
    crowd_->update(dt, nullptr);
    ++crowdSteps_;
  }
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->AfterCrowd(dt);
}

bool NavMeshSystem::Nearest(Vec3 point, uint64_t& ref, Vec3& onMesh) const {
  if (!query_) return false;
  uint32_t bits[3];
  std::memcpy(bits, &point.x, sizeof bits);
  const size_t slot = (bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u) %
                      kNearestAnswers;
  NearestAnswer& answer = nearestAnswers_[slot];
  // A fresh slot holds the point (0, 0, 0), so asking for the origin matches it by position. Its
  // generation 0 differs from meshGeneration_, which starts at 1, and that forces the search.
  // Points that share a slot overwrite each other.
  if (answer.generation != meshGeneration_ || answer.point != point) {
    dtPolyRef found = 0;
    float at[3];
    // A miss is stored too, so asking again for a point far from the mesh costs no search.
    answer.found = dtStatusSucceed(query_->findNearestPoly(&point.x, kSearchExtents, filter_.get(),
                                                           &found, at)) &&
                   found;
    answer.point = point;
    answer.generation = meshGeneration_;
    answer.ref = found;
    answer.onMesh = Vec3(at[0], at[1], at[2]);
  }
  if (!answer.found) return false;
  ref = answer.ref;
  onMesh = answer.onMesh;
  return true;
}

bool NavMeshSystem::SamplePosition(Vec3 point, Vec3 halfExtents, Vec3& onMesh) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float found[3];
  if (dtStatusFailed(
          query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, found)) ||
      !ref) {
    return false;
  }
  // Detour answers with any polygon whose bounds touch the box; keep only points inside it.
  const Vec3 hit(found[0], found[1], found[2]);
  // With a half extent of 1 in x, a nearest point 1.5 away in x is rejected, and onMesh keeps its
  // old value.
  if (glm::any(glm::greaterThan(glm::abs(hit - point), halfExtents))) return false;
  onMesh = hit;
  return true;
}

std::vector<Vec3> NavMeshSystem::FindPath(Vec3 from, Vec3 to) const {
  std::vector<Vec3> corners;
  if (!query_) return corners;
  uint64_t startRef = 0, endRef = 0;
  Vec3 start, end;
  if (!Nearest(from, startRef, start) || !Nearest(to, endRef, end)) return corners;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  query_->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), &start.x,
                   &end.x, filter_.get(), path, &count, kMaxPathPolys);
  if (count == 0) return corners;
  // This also covers a path cut off at kMaxPathPolys polygons, whose last polygon is not the
  // target's.
  if (path[count - 1] != endRef) {
    // Out of reach: head for the nearest point of the last polygon reached.
    query_->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
  }
  float straight[kMaxPathPolys * 3];
  int n = 0;
  // Pulls the polygon corridor tight into corner points, which include the start and the end.
  query_->findStraightPath(&start.x, &end.x, path, count, straight, nullptr, nullptr, &n,
                           kMaxPathPolys);
  corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  }
  return corners;
}

}  // namespace hs
