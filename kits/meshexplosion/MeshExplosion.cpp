/*
 * Breaks an object's visible meshes into separate shard objects and switches the object off. Both
 * shorter MeshExplosion::Explode overloads only fill in an origin, force or settings and end in
 * the four-argument one, which does the work. That one captures each renderer's triangles in world
 * space and settles the shard counts before it cuts anything. Then, surface by surface, it
 * subdivides, clusters and launches. Clusters hold pointers into their surface's triangle list, so
 * that list must not change between clustering and launching.
 */
#include "kits/meshexplosion/MeshExplosion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "kits/meshexplosion/Exploder.h"
#include "kits/meshexplosion/MeshFragment.h"

namespace hs {
namespace {

struct Corner {
  Vec3 position;
  Vec4 color;
  Vec2 uv;
};

struct Triangle {
  Corner k[3];
  Vec3 centroid() const { return (k[0].position + k[1].position + k[2].position) / 3.0f; }
};

// One renderer's surface in world space, and how many shards it becomes.
struct Surface {
  // Borrowed: Launch still reads the name, layer, material and shadow flags through it.
  const MeshRenderer* renderer;
  std::vector<Triangle> triangles;
  bool colors = false;
  bool uvs = false;
  int shards = 0;
};

float TwiceArea(Vec3 a, Vec3 b, Vec3 c) {
  return glm::length(glm::cross(b - a, c - a));
}

// World-space corners have the source's rotation and scale baked in. Colours and uvs count only
// when there is one per vertex; otherwise white and zero stand in, and Finish strips them again.
Surface Capture(const MeshRenderer& r) {
  const Mesh& mesh = *r.mesh;
  const Mat4 toWorld = r.transform().localToWorldMatrix();
  Surface s{&r};
  s.colors = mesh.colors.size() == mesh.positions.size();
  s.uvs = mesh.uvs.size() == mesh.positions.size();
  // Testing i + 2 leaves out an incomplete triple at the end of the index list.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Triangle t;
    bool valid = true;
    for (int j = 0; j < 3; ++j) {
      const uint32_t v = mesh.indices[i + size_t(j)];
      // One index out of range discards the whole triangle; the flag is needed because break
      // leaves only the corner loop.
      if (v >= mesh.positions.size()) {
        valid = false;
        break;
      }
      t.k[j] = {Vec3(toWorld * Vec4(mesh.positions[v], 1)), s.colors ? mesh.colors[v] : Vec4(1),
                s.uvs ? mesh.uvs[v] : Vec2(0)};
    }
    // Slivers without area have no usable normal, and AddSolid would divide by zero normalising
    // it. A NaN area fails this test too.
    if (valid && TwiceArea(t.k[0].position, t.k[1].position, t.k[2].position) > 1e-10f) {
      s.triangles.push_back(t);
    }
  }
  return s;
}

Corner Midpoint(const Corner& a, const Corner& b) {
  return {(a.position + b.position) * 0.5f, (a.color + b.color) * 0.5f, (a.uv + b.uv) * 0.5f};
}

// Splits every triangle into four (winding kept) until there are at least `wanted`.
void Subdivide(std::vector<Triangle>& triangles, size_t wanted) {
  // Three passes give at most 64 times the triangles. A 12-triangle crate wanting 24 stops after
  // one pass, at 48. If the count is still short, Cluster lowers its own.
  for (int pass = 0; pass < 3 && triangles.size() < wanted; ++pass) {
    std::vector<Triangle> out;
    out.reserve(triangles.size() * 4);
    for (const Triangle& t : triangles) {
      const Corner& a = t.k[0];
      const Corner& b = t.k[1];
      const Corner& c = t.k[2];
      const Corner ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
      out.push_back({{a, ab, ca}});
      out.push_back({{ab, b, bc}});
      out.push_back({{ca, bc, c}});
      out.push_back({{ab, bc, ca}});
    }
    triangles = std::move(out);
  }
}

// Squared distances are enough for comparing. A tie goes to the lower index, so the later of two
// identical seeds gets no triangles.
size_t Nearest(const std::vector<Vec3>& seeds, Vec3 p) {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < seeds.size(); ++i) {
    const Vec3 d = seeds[i] - p;
    if (const float d2 = glm::dot(d, d); d2 < bestDistance) bestDistance = d2, best = i;
  }
  return best;
}

// Groups triangles into `count` clusters of neighbours: seeds spread by farthest-point
// sampling, then two rounds of moving each seed to the middle of its cluster.
std::vector<std::vector<const Triangle*>> Cluster(const std::vector<Triangle>& triangles,
                                                  size_t count) {
  // The list must not be empty, because the first centroid becomes the first seed; Explode skips
  // surfaces without triangles.
  std::vector<Vec3> centroids;
  centroids.reserve(triangles.size());
  for (const Triangle& t : triangles) centroids.push_back(t.centroid());
  count = std::min(count, centroids.size());

  std::vector<Vec3> seeds{centroids.front()};
  // Squared distance from each centroid to its nearest seed so far. Keeping it between passes
  // means only the newest seed has to be compared.
  std::vector<float> gap(centroids.size(), std::numeric_limits<float>::max());
  while (seeds.size() < count) {
    size_t farthest = 0;
    for (size_t i = 0; i < centroids.size(); ++i) {
      const Vec3 d = centroids[i] - seeds.back();
      gap[i] = std::min(gap[i], glm::dot(d, d));
      if (gap[i] > gap[farthest]) farthest = i;
    }
    seeds.push_back(centroids[farthest]);
  }

  std::vector<size_t> owner(centroids.size());
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < centroids.size(); ++i) owner[i] = Nearest(seeds, centroids[i]);
    // The last round only assigns, so the owners match the seeds' final places.
    if (round == 2) break;
    std::vector<Vec3> sum(seeds.size(), Vec3(0));
    std::vector<int> members(seeds.size(), 0);
    for (size_t i = 0; i < centroids.size(); ++i)
      sum[owner[i]] += centroids[i], ++members[owner[i]];
    for (size_t s = 0; s < seeds.size(); ++s) {
      // A seed that owns nothing stays where it is, which avoids dividing by zero.
      if (members[s] > 0) seeds[s] = sum[s] / float(members[s]);
    }
  }

  std::vector<std::vector<const Triangle*>> clusters(seeds.size());
  for (size_t i = 0; i < triangles.size(); ++i) clusters[owner[i]].push_back(&triangles[i]);
  // Launch divides by the cluster size, so empty clusters must go. Coinciding centroids can cause
  // them, and the result may then hold fewer than `count`.
  std::erase_if(clusters, [](const auto& c) { return c.empty(); });
  return clusters;
}

// Shares out the shards by surface area in triangles, at least one per surface, and trims to
// the cap: the biggest shares shrink first, and beyond that the smallest surfaces are dropped.
void Apportion(std::vector<Surface>& surfaces, int wanted, int cap) {
  // Shares follow triangle counts, not square metres: with 24 wanted, surfaces of 12 and 36
  // triangles get 6 and 18. A share that rounds to 0 is raised to 1, so the sum can exceed
  // `wanted`.
  size_t total = 0;
  for (const Surface& s : surfaces) total += s.triangles.size();
  int sum = 0;
  for (Surface& s : surfaces) {
    s.shards =
        std::max(1, int(std::lround(double(wanted) * double(s.triangles.size()) / double(total))));
    sum += s.shards;
  }
  while (sum > cap) {
    auto biggest =
        std::max_element(surfaces.begin(), surfaces.end(),
                         [](const Surface& a, const Surface& b) { return a.shards < b.shards; });
    if (biggest->shards > 1) {
      --biggest->shards;
    } else {
      auto smallest = std::min_element(surfaces.begin(), surfaces.end(),
                                       [](const Surface& a, const Surface& b) {
                                         // Surfaces already dropped sort last. Otherwise one could
                                         // be picked again, and the sum would fall without a shard
                                         // being removed.
                                         if ((a.shards > 0) != (b.shards > 0)) return a.shards > 0;
                                         return a.triangles.size() < b.triangles.size();
                                       });
      smallest->shards = 0;
    }
    --sum;
  }
}

// Gathers one cluster's solids into a single mesh. It keeps a reference to the surface, which must
// outlive it, and Finish hands the mesh away, so nothing may be added afterwards.
class ShardBuilder {
 public:
  ShardBuilder(Vec3 centre, const Surface& s) : centre_(centre), surface_(s) {
    mesh_ = std::make_shared<Mesh>();
  }

  // The triangle and a copy pushed `thickness` behind it, joined by three side walls.
  void AddSolid(const Triangle& t, float thickness) {
    const Vec3 a = t.k[0].position, b = t.k[1].position, c = t.k[2].position;
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Small triangles get shallower shards, or a finely cut mesh would bristle with spikes.
    const float depth = std::min(thickness, 0.5f * std::sqrt(0.5f * TwiceArea(a, b, c)));
    // For legs of 0.1 m the area is 0.005 m² and half its root about 0.035 m, which wins over the
    // default thickness of 0.06.
    const Vec3 back[3] = {a - n * depth, b - n * depth, c - n * depth};
    Add(t.k[0], a, t.k[1], b, t.k[2], c);
    // The back lists its corners as a, c, b: the reversed winding makes it face away from the
    // front.
    Add(t.k[0], back[0], t.k[2], back[2], t.k[1], back[1]);
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      const Corner& x = t.k[i];
      const Corner& y = t.k[j];
      // Two triangles close the wall along edge i to j, wound to face outwards. The back corners
      // borrow the colour and uv of the front corners they lie behind.
      Add(x, x.position, y, back[j], y, y.position);
      Add(x, x.position, x, back[i], y, back[j]);
    }
  }

  MeshPtr Finish() {
    if (!surface_.colors) mesh_->colors.clear();
    if (!surface_.uvs) mesh_->uvs.clear();
    return std::move(mesh_);
  }

 private:
  void Add(const Corner& ka, Vec3 a, const Corner& kb, Vec3 b, const Corner& kc, Vec3 c) {
    const Vec3 cross = glm::cross(b - a, c - a);
    // Skips triangles too thin for a normal, such as the walls when the thickness is 0.
    if (glm::dot(cross, cross) < 1e-20f) return;
    const Vec3 n = glm::normalize(cross);
    const uint32_t base = uint32_t(mesh_->positions.size());
    for (auto [k, p] : {std::pair{&ka, a}, std::pair{&kb, b}, std::pair{&kc, c}}) {
      // Positions are relative to the shard's centre, so it tumbles about its own middle. Corners
      // are not shared between triangles, which gives each face its own normal and hard edges.
      mesh_->positions.push_back(p - centre_);
      mesh_->normals.push_back(n);
      mesh_->colors.push_back(k->color);
      mesh_->uvs.push_back(k->uv);
    }
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
  }

  Vec3 centre_;
  const Surface& surface_;
  MeshPtr mesh_;
};

Vec3 RandomDirection() {
  const Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
  // A vector too close to zero cannot be normalised, so straight up replaces it.
  return glm::dot(v, v) > 1e-6f ? glm::normalize(v) : kUp;
}

void Launch(const Surface& s, const std::vector<const Triangle*>& cluster, Vec3 origin, float force,
            float ground, const ExplosionSettings& settings) {
  Vec3 centre(0);
  for (const Triangle* t : cluster) centre += t->centroid();
  centre /= float(cluster.size());

  ShardBuilder builder(centre, s);
  for (const Triangle* t : cluster) builder.AddSolid(*t, settings.thickness);

  const MeshRenderer& source = *s.renderer;
  GameObject& shard = CreateGameObject(source.gameObject().name() + " shard");
  shard.SetLayer(source.gameObject().layer());
  // Only the position is set, since rotation and scale are already in the vertices.
  shard.transform().SetPosition(centre);
  MeshRenderer& r = shard.AddComponent<MeshRenderer>(builder.Finish(), source.material);
  r.castShadows = source.castShadows;
  r.receiveShadows = source.receiveShadows;

  const Vec3 away = centre - origin;
  // A shard centred on the origin has no outward direction and takes a random one.
  const Vec3 direction = glm::dot(away, away) > 1e-6f ? glm::normalize(away) : RandomDirection();
  // The clamp keeps the speed factor from going negative, which would send shards inwards. At
  // force 6 and spread 0.35 the speeds run from 3.9 to 8.1 m/s.
  const float spread = std::clamp(settings.speedSpread, 0.0f, 1.0f);
  MeshFragment& f = shard.AddComponent<MeshFragment>();
  f.settings = settings;
  f.groundHeight = ground;
  f.velocity = direction * force * Random::Range(1 - spread, 1 + spread) +
               kUp * settings.upKick * Random::Range(0.6f, 1.0f);
  f.angularVelocity = RandomDirection() * settings.maxSpin * Random::Range(0.3f, 1.0f);
}

std::vector<const MeshRenderer*> VisibleRenderers(const GameObject& object) {
  std::vector<const MeshRenderer*> out;
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
    if (r->isActiveAndEnabled() && r->mesh && r->mesh->triangleCount() > 0) out.push_back(r);
  }
  return out;
}

}  // namespace

int MeshExplosion::Explode(GameObject* object, Vec3 origin, float force) {
  const Exploder* exploder = object ? object->GetComponent<Exploder>() : nullptr;
  return Explode(object, origin, force, exploder ? exploder->settings : ExplosionSettings{});
}

int MeshExplosion::Explode(GameObject* object) {
  if (!object) return 0;
  // The box starts inside out so that the first bounds replace it entirely. If no renderer is
  // visible, min stays above max, and the object's position serves as origin instead.
  Bounds box{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  for (const MeshRenderer* r : VisibleRenderers(*object)) {
    const Bounds b = r->worldBounds();
    box = {glm::min(box.min, b.min), glm::max(box.max, b.max)};
  }
  const Vec3 origin = box.min.x <= box.max.x ? box.center() : object->transform().position();
  const Exploder* exploder = object->GetComponent<Exploder>();
  return Explode(object, origin, exploder ? exploder->force : 6.0f);
}

int MeshExplosion::Explode(GameObject* object, Vec3 origin, float force,
                           const ExplosionSettings& settings) {
  if (!object || !object->activeInHierarchy()) return 0;
  std::vector<Surface> surfaces;
  float lowest = std::numeric_limits<float>::max();
  for (const MeshRenderer* r : VisibleRenderers(*object)) {
    Surface s = Capture(*r);
    if (s.triangles.empty()) continue;
    lowest = std::min(lowest, r->worldBounds().min.y);
    surfaces.push_back(std::move(s));
  }
  if (surfaces.empty()) {
    Log::Info("MeshExplosion: '{}' has no mesh to shatter", object->name());
    return 0;
  }
  const float ground = settings.groundFromBounds ? lowest : settings.groundHeight;
  // At least 1, so the clamp below has valid limits and Apportion keeps at least one surface.
  const int cap = std::max(settings.maxFragments, 1);
  Apportion(surfaces, std::clamp(settings.targetFragments, 1, cap), cap);

  int made = 0;
  for (Surface& s : surfaces) {
    if (s.shards == 0) continue;
    Subdivide(s.triangles, size_t(s.shards));
    for (const auto& cluster : Cluster(s.triangles, size_t(s.shards))) {
      Launch(s, cluster, origin, force, ground, settings);
      // Counts the clusters actually launched, which can be fewer than the shards apportioned.
      ++made;
    }
  }
  // Comes last because VisibleRenderers accepts only active renderers, and a launch still reads
  // from them.
  object->SetActive(false);
  return made;
}

int Exploder::Explode() {
  // Force and settings are looked up again through the object's Exploder component, whereas the
  // overload with an origin passes this component's own.
  return MeshExplosion::Explode(&gameObject());
}

int Exploder::Explode(Vec3 origin) {
  return MeshExplosion::Explode(&gameObject(), origin, force, settings);
}

}  // namespace hs
