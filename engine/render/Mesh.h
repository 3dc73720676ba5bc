#pragma once
// Triangle meshes on the CPU. The renderer uploads a mesh on first use and again whenever its
// `version` grows; it keeps the GPU copy only while some shared_ptr to the mesh lives.
//
// Winding: seen from the side a triangle faces, its corners run clockwise, so
// cross(b - a, c - a) points out of the front face (y up, +z forward, +x right).
// The generators build flat-shaded, low-poly shapes centred on the origin: every triangle has its
// own three corners and their normal is the face's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace hs {

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position
  std::vector<Vec4> colors;       // empty, or one per position (multiplies the material colour)
  std::vector<Vec2> uvs;          // empty, or one per position; v grows down the texture
  std::vector<uint32_t> indices;  // three per triangle
  uint64_t version = 1;           // bump after editing

  void Touch() { ++version; }
  size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Recomputes every normal from its triangles (shared corners get the average).
  void RecalculateNormals();
  // Gives each triangle its own corners with the face normal: the faceted low-poly look.
  void Flatten();
  // Sets one colour on every vertex.
  void SetColor(Vec4 color);

  // Generators. Sizes in metres; `segments` around, `rings` from pole to pole.
  static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  // Along y; `height` is the whole length, caps included (clamped to at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16,
                                       int rings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  // Base at y = -height / 2, apex at +height / 2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16);
  // In the xz plane facing +y, `subdivisions` squares per side.
  static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(10), int subdivisions = 1);
  // In the xy plane facing -z (towards a camera that looks along +z): billboards and sprites.
  static std::shared_ptr<Mesh> Quad(Vec2 size = Vec2(1));
  // A flat disc in the xz plane facing +y; the centre is `centerColor`, the rim `rimColor`.
  static std::shared_ptr<Mesh> Disc(float radius, int segments, Vec4 centerColor, Vec4 rimColor);
};

using MeshPtr = std::shared_ptr<Mesh>;

// One part of a merged mesh: a mesh, where it goes, and an optional colour for all its vertices.
struct MeshPart {
  MeshPtr mesh;
  Mat4 transform{1};
  Vec4 color{1, 1, 1, 1};
};

// Combines parts into one mesh (one draw call for a model built from primitives). Colours end up
// in the vertex colours; uvs are kept when every part has them. Null parts are skipped.
MeshPtr MergeMeshes(const std::vector<MeshPart>& parts);

}  // namespace hs
