/*
 * Turns triangles marked as ground or obstacle into Detour navigation tiles with Recast, then
 * loads such tiles into a dtNavMesh. BuildTiles works out the grid and the shared Recast
 * configuration in a Plan, which worker threads only read while each BuildTile call runs the
 * pipeline from heightfield to packed data for one cell of the grid. The tile set it fills is
 * plain bytes plus mesh parameters, which CreateNavMesh copies into Detour's own memory. Settings
 * should pass through Sanitized first, because the cell sizes are used as divisors.
 */
#include "engine/nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

namespace hs::nav {
namespace {

constexpr unsigned short kWalkFlag = 1;  // Detour's default filter skips polygons without flags
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxTileBits = 14;  // with 32-bit polygon refs, tiles and polygons share 22 bits

// Recast reports problems through its context; ours forwards them to the game's log.
class LogContext : public rcContext {
 public:
  LogContext() : rcContext(true) {}

 protected:
  // Warnings and errors both arrive as log warnings; only progress messages are dropped.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    Log::Warning("Navigation mesh build: {}", std::string_view(msg, static_cast<size_t>(len)));
  }
};

// Carries the matching Recast free function in the type, so each early return in BuildTile
// releases whatever stages exist so far.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Rounds up: 42 gives 64, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Bits needed to number v things, rounded up: 64 gives 6 and 1 gives 0.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

// Everything shared by the tiles of one build.
struct Plan {
  // Borrowed, like settings below: both must outlive the build and stay unchanged while the
  // workers run.
  const BuildInput* input;
  rcConfig base{};
  float bmin[3], bmax[3];
  int tilesX = 0, tilesZ = 0;
  // Side of a tile in world units, without the border.
  float tileWorld = 0;
  int maxPolysPerTile = 0;
  // Bounds by triangle number, worked out once so that each tile can reject far triangles cheaply.
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ, triMaxY;
  const NavMeshSettings* settings;
};

// Fills the cells whose centres lie under an obstacle triangle with a solid column from the
// bottom of its source to the triangle's top, so the floor beneath is covered: a hollow box
// rasterized by its faces alone would leave walkable floor inside it.
void FillObstacleColumn(rcContext& ctx, rcHeightfield& hf, const float* a, const float* b,
                        const float* c, float baseY, float topY, int climb) {
  // Twice the signed area seen from above; its sign tells the winding.
  const float area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
  if (std::fabs(area) < 1e-8f) return;  // seen edge-on: the rasterized faces cover it
  const float cs = hf.cs, ch = hf.ch;
  auto cell = [&](float v, float origin, int limit) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / cs)), 0, limit - 1);
  };
  const int x0 = cell(std::min({a[0], b[0], c[0]}), hf.bmin[0], hf.width);
  const int x1 = cell(std::max({a[0], b[0], c[0]}), hf.bmin[0], hf.width);
  const int z0 = cell(std::min({a[2], b[2], c[2]}), hf.bmin[2], hf.height);
  const int z1 = cell(std::max({a[2], b[2], c[2]}), hf.bmin[2], hf.height);
  const float minX = std::min({a[0], b[0], c[0]}), maxX = std::max({a[0], b[0], c[0]});
  const float minZ = std::min({a[2], b[2], c[2]}), maxZ = std::max({a[2], b[2], c[2]});
  // The cell ranges are clamped to the heightfield, so a triangle wholly outside would otherwise
  // be tested against the cells along its edge.
  if (maxX < hf.bmin[0] || minX > hf.bmax[0] || maxZ < hf.bmin[2] || minZ > hf.bmax[2]) return;

  // One cell below the source's bottom, so the column joins the floor span it stands on.
  const int smin = std::clamp(static_cast<int>(std::floor((baseY - hf.bmin[1]) / ch)) - 1, 0,
                              RC_SPAN_MAX_HEIGHT - 1);
  // At least one cell thick. With ch 0.25, a base 1.0 and a top 2.1 above the field's bottom give
  // smin 3 and smax 9.
  const int smax = std::clamp(static_cast<int>(std::ceil((topY - hf.bmin[1]) / ch)), smin + 1,
                              RC_SPAN_MAX_HEIGHT);
  // Makes the inside of the triangle positive for either winding, so the edge tests below need no
  // second case. A centre exactly on an edge counts as inside, so no gap opens between
  // neighbouring triangles.
  const float sign = area > 0 ? 1.0f : -1.0f;
  auto edge = [&](const float* p, const float* q, float x, float z) {
    return sign * ((q[0] - p[0]) * (z - p[2]) - (x - p[0]) * (q[2] - p[2]));
  };
  for (int z = z0; z <= z1; ++z) {
    const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
    for (int x = x0; x <= x1; ++x) {
      const float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
      if (edge(a, b, cx, cz) < 0 || edge(b, c, cx, cz) < 0 || edge(c, a, cx, cz) < 0) continue;
      // Recast merges the column with spans it overlaps. Where the tops differ by no more than
      // `climb` cells the walkable area survives, so a low kerb can still be stepped on.
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                static_cast<unsigned short>(smax), RC_NULL_AREA, climb);
    }
  }
}

// One tile's Detour data, or empty when the tile holds no walkable polygon.
std::vector<unsigned char> BuildTile(const Plan& plan, int tx, int tz, rcContext& ctx) {
  const BuildInput& in = *plan.input;
  rcConfig cfg = plan.base;
  cfg.bmin[0] = plan.bmin[0] + static_cast<float>(tx) * plan.tileWorld;
  cfg.bmin[1] = plan.bmin[1];
  cfg.bmin[2] = plan.bmin[2] + static_cast<float>(tz) * plan.tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + plan.tileWorld;
  cfg.bmax[1] = plan.bmax[1];
  cfg.bmax[2] = cfg.bmin[2] + plan.tileWorld;
  // The border lets erosion and region building see past the tile edge.
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  // Widens the box by as many cells as cfg.width and cfg.height already include, so the grid size
  // and the bounds must change together.
  cfg.bmin[0] -= pad;
  cfg.bmin[2] -= pad;
  cfg.bmax[0] += pad;
  cfg.bmax[2] += pad;

  std::vector<int> groundTris, obstacleTris;
  const size_t triCount = in.tris.size() / 3;
  for (size_t t = 0; t < triCount; ++t) {
    // Height is ignored, and a triangle touching several padded boxes goes into each of those
    // tiles.
    if (plan.triMaxX[t] < cfg.bmin[0] || plan.triMinX[t] > cfg.bmax[0] ||
        plan.triMaxZ[t] < cfg.bmin[2] || plan.triMinZ[t] > cfg.bmax[2]) {
      continue;
    }
    (in.ground[t] ? groundTris : obstacleTris).push_back(static_cast<int>(t));
  }
  // Obstacles alone offer nothing to walk on.
  if (groundTris.empty()) return {};

  HeightfieldPtr hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return {};
  }
  // Ground first: an obstacle rasterized afterwards wins the spans it rises above.
  std::vector<int> tris;
  tris.reserve(groundTris.size() * 3);
  for (int t : groundTris) tris.insert(tris.end(), &in.tris[t * 3], &in.tris[t * 3] + 3);
  // Triangles start as unwalkable and the next call marks those facing up and no steeper than the
  // slope limit. The others are rasterized all the same, so steep ground still blocks.
  std::vector<unsigned char> areas(groundTris.size(), RC_NULL_AREA);
  const int nv = static_cast<int>(in.verts.size() / 3);
  const int nt = static_cast<int>(groundTris.size());
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, tris.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, tris.data(), areas.data(), nt, *hf,
                            cfg.walkableClimb)) {
    return {};
  }
  for (int t : obstacleTris) {
    const float* a = &in.verts[in.tris[t * 3] * 3];
    const float* b = &in.verts[in.tris[t * 3 + 1] * 3];
    const float* c = &in.verts[in.tris[t * 3 + 2] * 3];
    rcRasterizeTriangle(&ctx, a, b, c, RC_NULL_AREA, *hf, cfg.walkableClimb);
    FillObstacleColumn(ctx, *hf, a, b, c, in.baseY[t], plan.triMaxY[t], cfg.walkableClimb);
  }

  // The first filter can only make spans walkable (low steps above walkable floor), while the next
  // two only take walkability away, at ledges and under low ceilings. Run later, it could bring
  // back spans they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    return {};
  }
  // The compact form replaces it; freeing it here lowers the peak memory when several tiles are
  // built at once.
  hf.reset();
  // Erosion pulls the walkable area back from walls by the agent's radius, so paths can treat the
  // agent as a point. It must precede the distance field, which the region step in turn depends
  // on.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return {};
  }
  ContoursPtr cset(rcAllocContourSet());
  // No contours is an ordinary outcome, for instance when erosion leaves nothing of a narrow
  // strip, so it passes without a warning.
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
      cset->nconts == 0) {
    return {};
  }
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    return {};
  }
  if (pmesh->npolys == 0) return {};
  // Detour indexes a tile's vertices with 16 bits, and the polygon limit comes from the reference
  // bits that BuildTiles left over for polygons.
  if (pmesh->nverts >= 0xffff || pmesh->npolys > plan.maxPolysPerTile) {
    Log::Warning(
        "Navigation mesh tile ({}, {}) has {} vertices and {} polygons, more than a "
        "tile holds; it was left out (use a smaller tile size)",
        tx, tz, pmesh->nverts, pmesh->npolys);
    return {};
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = plan.settings->agentHeight;
  params.walkableRadius = plan.settings->agentRadius;
  params.walkableClimb = plan.settings->maxClimb;
  params.tileX = tx;
  // Detour's tile y is the grid's z.
  params.tileY = tz;
  params.tileLayer = 0;
  // The mesh's own bounds, which leave out the border, rather than the padded ones in cfg.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Warning("Navigation mesh tile ({}, {}) could not be packed for Detour", tx, tz);
    return {};
  }
  // Copied so the caller holds an ordinary vector and Detour's buffer goes back to Detour's
  // allocator here.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace

NavMeshSettings Sanitized(const NavMeshSettings& s) {
  const NavMeshSettings d;
  NavMeshSettings out = s;
  auto check = [](float& v, float lo, float hi, float fallback, const char* name) {
    // Written as a negated range test so that NaN, which fails every comparison, also gets the
    // fallback.
    if (!(v >= lo && v <= hi)) {
      Log::Warning("Navigation mesh setting {} = {} is outside [{}, {}]; using {}", name, v, lo, hi,
                   fallback);
      v = fallback;
    }
  };
  check(out.cellSize, 0.01f, 5.0f, d.cellSize, "cellSize");
  check(out.cellHeight, 0.01f, 5.0f, d.cellHeight, "cellHeight");
  check(out.agentRadius, 0.0f, 20.0f, d.agentRadius, "agentRadius");
  // The lower bound is the cell height as already corrected above, so cellHeight has to be checked
  // first.
  check(out.agentHeight, out.cellHeight, 50.0f, d.agentHeight, "agentHeight");
  check(out.maxClimb, 0.0f, 20.0f, d.maxClimb, "maxClimb");
  check(out.maxSlope, 0.0f, 89.9f, d.maxSlope, "maxSlope");
  if (out.tileSize < 16 || out.tileSize > 1024) {
    Log::Warning("Navigation mesh setting tileSize = {} is outside [16, 1024]; using {}",
                 out.tileSize, d.tileSize);
    out.tileSize = d.tileSize;
  }
  return out;
}

bool BuildTiles(const BuildInput& input, const NavMeshSettings& settings, TileSet& out) {
  // Cleared before the checks, so a false return leaves an empty set. True means only that there
  // was ground to work on: every tile may still have come out empty, leaving polyCount at 0.
  out = TileSet{};
  const size_t triCount = input.tris.size() / 3;
  if (triCount == 0 ||
      std::none_of(input.ground.begin(), input.ground.end(), [](uint8_t g) { return g != 0; })) {
    return false;
  }
  Plan plan;
  plan.input = &input;
  plan.settings = &settings;
  // Covers obstacle vertices too, so the grid may reach past the ground.
  rcCalcBounds(input.verts.data(), static_cast<int>(input.verts.size() / 3), plan.bmin, plan.bmax);
  // Headroom above the highest surface so the tallest spans keep their clearance.
  plan.bmax[1] += settings.agentHeight;

  plan.triMinX.resize(triCount);
  plan.triMaxX.resize(triCount);
  plan.triMinZ.resize(triCount);
  plan.triMaxZ.resize(triCount);
  plan.triMaxY.resize(triCount);
  for (size_t t = 0; t < triCount; ++t) {
    const float* v[3] = {&input.verts[input.tris[t * 3] * 3],
                         &input.verts[input.tris[t * 3 + 1] * 3],
                         &input.verts[input.tris[t * 3 + 2] * 3]};
    plan.triMinX[t] = std::min({v[0][0], v[1][0], v[2][0]});
    plan.triMaxX[t] = std::max({v[0][0], v[1][0], v[2][0]});
    plan.triMinZ[t] = std::min({v[0][2], v[1][2], v[2][2]});
    plan.triMaxZ[t] = std::max({v[0][2], v[1][2], v[2][2]});
    plan.triMaxY[t] = std::max({v[0][1], v[1][1], v[2][1]});
  }

  rcConfig& cfg = plan.base;
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // Rounding goes against the agent: height and radius up, climb down. With cells 0.25 high, a
  // height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  // Edges are split beyond 12 world units; with cells of 0.25 that is 48 cells.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells: isolated regions under 64 are dropped, and regions under 400 are
  // merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // Must exceed the erosion radius, or the false edge at the border would eat into the tile
  // itself; three cells are spare.
  cfg.borderSize = cfg.walkableRadius + 3;

  int tileSize = settings.tileSize;
  // Reads tileSize by reference, so each doubling below changes its answer. With 64 cells of 0.25
  // a tile is 16 wide, and a level 100 wide needs 7.
  auto tilesAlong = [&](int axis) {
    const float world = static_cast<float>(tileSize) * cfg.cs;
    return std::max(1, static_cast<int>(std::ceil((plan.bmax[axis] - plan.bmin[axis]) / world)));
  };
  // A level too wide for the tile budget gets bigger tiles rather than a missing part.
  while (tilesAlong(0) * tilesAlong(2) > (1 << kMaxTileBits)) tileSize *= 2;
  if (tileSize != settings.tileSize) {
    Log::Warning("Navigation mesh: the level needs too many tiles of {} cells; using {}",
                 settings.tileSize, tileSize);
  }
  // Everything that depends on the tile size is set from here on, after the doubling has settled
  // it.
  cfg.tileSize = tileSize;
  cfg.width = cfg.height = tileSize + cfg.borderSize * 2;
  plan.tileWorld = static_cast<float>(tileSize) * cfg.cs;
  plan.tilesX = tilesAlong(0);
  plan.tilesZ = tilesAlong(2);

  const int tileCount = plan.tilesX * plan.tilesZ;
  // 42 tiles round up to 64, taking 6 bits and leaving 16, or 65536 polygons per tile. At the full
  // 14 bits only 256 remain.
  const int tileBits = std::min(Log2(NextPow2(tileCount)), kMaxTileBits);
  const int polyBits = 22 - tileBits;
  plan.maxPolysPerTile = 1 << polyBits;
  // Detour finds a position's tile from this origin and the tile size, so both must be the ones
  // BuildTile uses.
  rcVcopy(out.params.orig, plan.bmin);
  out.params.tileWidth = plan.tileWorld;
  out.params.tileHeight = plan.tileWorld;
  out.params.maxTiles = 1 << tileBits;
  out.params.maxPolys = plan.maxPolysPerTile;

  // Tiles are independent: build them side by side and keep them in grid order.
  std::vector<std::vector<unsigned char>> built(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    LogContext ctx;
    // The counter hands each index to one worker, and `built` never changes size meanwhile, so the
    // slots need no lock. With 7 tiles across, index 9 is tile (2, 1). Each worker has its own
    // context, but their warnings may reach the log at the same time.
    for (int i = next++; i < tileCount; i = next++) {
      built[i] = BuildTile(plan, i % plan.tilesX, i / plan.tilesX, ctx);
    }
  };
  // hardware_concurrency may report 0, hence the lower limit. The calling thread works too, so the
  // pool gets one thread fewer.
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(tileCount, 8));
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  // The workers refer to locals of this function and fill `built`, so all must finish before it is
  // read.
  for (auto& t : pool) t.join();

  for (auto& tile : built) {
    if (tile.empty()) continue;
    // Packed tile data begins with its header.
    const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
    out.polyCount += header->polyCount;
    out.tiles.push_back(std::move(tile));
  }
  return true;
}

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}

// Leaves the tile set untouched, so it can be used again. On failure `why` gives the reason and
// the partly filled mesh is freed by its pointer; on success `why` is not written.
NavMeshPtr CreateNavMesh(const TileSet& tiles, std::string& why) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    why = "out of memory";
    return nullptr;
  }
  if (dtStatusFailed(mesh->init(&tiles.params))) {
    why = "Detour rejected the mesh parameters";
    return nullptr;
  }
  for (const auto& tile : tiles.tiles) {
    // addTile reads the header without knowing whether the data is long enough to hold one.
    if (tile.size() < sizeof(dtMeshHeader)) {
      why = "a tile is shorter than its header";
      return nullptr;
    }
    // DT_TILE_FREE_DATA makes the mesh release the block with dtFree, so it has to come from
    // dtAlloc.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
      why = "out of memory";
      return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(
            mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A rejected tile was not taken over by the mesh, so the block is still ours to free.
      dtFree(data);
      why = "Detour rejected a tile";
      return nullptr;
    }
  }
  return mesh;
}

}  // namespace hs::nav
