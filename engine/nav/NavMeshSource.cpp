#include "engine/nav/NavMeshSource.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace hs {
namespace {

int PushVertex(std::vector<float>& verts, Vec3 p) {
  const int index = static_cast<int>(verts.size() / 3);
  verts.insert(verts.end(), {p.x, p.y, p.z});
  return index;
}

}  // namespace

void NavMeshSource::AppendWorldTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
  const Mat4 m = transform().localToWorldMatrix();
  auto toWorld = [&](Vec3 p) { return Vec3(m * Vec4(p, 1)); };

  if (shape == Shape::Box) {
    const Vec3 h = size * 0.5f;
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
      const Vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
      corners[i] = toWorld(center + sign * h);
    }
    // Corner bits: x = 1, y = 2, z = 4. Each face is a quad of corner indices, in the order
    // -x, +x, -y, +y, -z, +z.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const glm::mat3 linear(m);
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& c : corners) PushVertex(verts, c);
    for (int face = 0; face < 6; ++face) {
      const int* f = kFaces[face];
      Vec3 localNormal(0);
      localNormal[face / 2] = (face % 2) ? 1.0f : -1.0f;
      // The transformed axis lies on the outer side of the face for any invertible transform
      // (mirrored ones included), and stays meaningful for a flat box, so the top is walkable.
      const Vec3 outside = linear * localNormal;
      for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, {f[0], f[2], f[3]}}) {
        const Vec3 a = corners[t[0]], b = corners[t[1]], c = corners[t[2]];
        const bool outward = glm::dot(glm::cross(b - a, c - a), outside) >= 0;
        tris.insert(tris.end(), {base + t[0], outward ? base + t[1] : base + t[2],
                                 outward ? base + t[2] : base + t[1]});
      }
    }
    return;
  }

  if (indices.size() % 3 != 0) {
    Log::Warning(
        "NavMeshSource on '{}': {} indices is not a whole number of triangles; the "
        "last {} are ignored",
        gameObject().name(), indices.size(), indices.size() % 3);
  }
  // A mirroring transform turns the triangles inside out; turn them back.
  const bool mirrored = glm::determinant(Mat4(m)) < 0;
  const int base = static_cast<int>(verts.size() / 3);
  for (const Vec3& v : vertices) PushVertex(verts, toWorld(v));
  size_t skipped = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ++skipped;
      continue;
    }
    tris.insert(tris.end(),
                {base + int(a), base + int(mirrored ? c : b), base + int(mirrored ? b : c)});
  }
  if (skipped) {
    Log::Warning(
        "NavMeshSource on '{}': {} triangles name vertices that do not exist and were "
        "left out",
        gameObject().name(), skipped);
  }
}

void NavMeshSource::OnEnable() {
  // The system must exist before the scene finishes loading, or it would miss the build.
  World::Current().GetSystem<NavMeshSystem>();
}

}  // namespace hs
