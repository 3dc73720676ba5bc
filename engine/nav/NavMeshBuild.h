#pragma once
// Building Detour tiles from world-space triangles with Recast, and turning stored tiles back
// into a Detour mesh. Used by NavMeshSystem; the tiles are what the disk cache keeps.
#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hs {

// Navigation mesh settings, in metres and degrees. The defaults suit human-sized agents.
struct NavMeshSettings {
  float agentRadius = 0.4f;  // the mesh keeps this far from walls and obstacles
  float agentHeight = 1.8f;  // clearance needed under anything overhead
  float maxClimb = 0.4f;     // highest step an agent walks up
  float maxSlope = 45.0f;    // steepest ground an agent walks on
  float cellSize = 0.2f;     // horizontal resolution
  float cellHeight = 0.1f;   // vertical resolution
  int tileSize = 128;        // cells along a tile side
};

namespace nav {

// Every triangle of the scene's sources, in world space.
struct BuildInput {
  std::vector<float> verts;     // xyz
  std::vector<int> tris;        // three vertex indices per triangle
  std::vector<uint8_t> ground;  // per triangle: 1 = walkable source, 0 = obstacle
  std::vector<float> baseY;     // per triangle: the lowest point of its source
};

// The result of a build: Detour's mesh parameters and one data block per non-empty tile.
struct TileSet {
  dtNavMeshParams params{};
  std::vector<std::vector<unsigned char>> tiles;
  int polyCount = 0;
};

// Settings with every out-of-range value replaced by its default (and a warning logged).
NavMeshSettings Sanitized(const NavMeshSettings& settings);

// Builds the tiles (several threads for a large level). False when nothing could be built.
bool BuildTiles(const BuildInput& input, const NavMeshSettings& settings, TileSet& out);

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// A Detour mesh holding copies of the tiles; null with `why` set if Detour refuses them.
NavMeshPtr CreateNavMesh(const TileSet& tiles, std::string& why);

}  // namespace nav
}  // namespace hs
