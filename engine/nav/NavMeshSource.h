#pragma once
// Geometry the navigation mesh is built from. Content puts one next to each collider that
// should shape where agents walk: ground (walkable) or something in the way (an obstacle).
// The shape is read in the object's local space and placed with its world transform when the
// mesh is built; moving a source afterwards changes nothing until NavMeshSystem::Rebuild().
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

class NavMeshSource : public Component {
 public:
  enum class Shape { Box, Mesh };

  NavMeshSource() = default;
  // A box of `size` around `center` (local space).
  explicit NavMeshSource(Vec3 size, bool walkable = true, Vec3 center = Vec3(0))
      : center(center), size(size), walkable(walkable) {}
  // A triangle mesh (local space); see `indices` for the winding.
  NavMeshSource(std::vector<Vec3> vertices, std::vector<uint32_t> indices, bool walkable = true)
      : shape(Shape::Mesh),
        walkable(walkable),
        vertices(std::move(vertices)),
        indices(std::move(indices)) {}

  Shape shape = Shape::Box;
  Vec3 center{0};
  Vec3 size{1};
  // Ground agents stand on (faces no steeper than the mesh's max slope), or an obstacle: the
  // volume it covers is cut out of the mesh, with the agent radius kept clear around it.
  bool walkable = true;
  std::vector<Vec3> vertices;
  // Three per triangle. A triangle (a, b, c) faces the side of cross(b - a, c - a): ground
  // triangles must face up to be walked on.
  std::vector<uint32_t> indices;

  // World-space triangles of the shape, appended as xyz floats and vertex indices.
  void AppendWorldTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

  void OnEnable() override;
};

}  // namespace hs
