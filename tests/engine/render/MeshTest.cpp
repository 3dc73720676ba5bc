// Mesh generators and merging, checked on the data alone (no GPU).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/render/Mesh.h"

namespace hs {
namespace {

// One row per generator. make is a function so that the mesh is built inside the test and not
// during static initialisation.
struct Shape {
  const char* name;
  std::function<MeshPtr()> make;
  size_t triangles;  // 0: don't check the count
  // Decides whether the surface must be watertight or must have open edges, and whether the
  // outward check applies.
  bool closed;
  Vec3 size;  // expected extent of the bounds
};

// Counts follow from the arguments. The sphere has 12 segments and 8 rings: the 6 inner rings give
// two triangles per segment and the 2 at the poles give one, so 144 + 24 = 168. The cylinder has
// two per segment on its side and one on each cap, 48 in all.
const Shape kShapes[] = {
    {"box",
     [] {
       return Mesh::Box({2, 1, 3});
     },
     12,
     true,
     {2, 1, 3}},
    {"sphere",
     [] { return Mesh::Sphere(0.5f, 12, 8); },
     12 * 2 * (8 - 2) + 2 * 12,
     true,
     {1, 1, 1}},
    {"capsule", [] { return Mesh::Capsule(0.5f, 2, 12, 8); }, 0, true, {1, 2, 1}},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, 12 * 4, true, {1, 2, 1}},
    {"cone", [] { return Mesh::Cone(0.5f, 1, 12); }, 12 * 2, true, {1, 1, 1}},
    {"plane",
     [] {
       return Mesh::Plane({4, 6}, 3);
     },
     3 * 3 * 2,
     false,
     {4, 0, 6}},
    {"quad",
     [] {
       return Mesh::Quad({2, 1});
     },
     2,
     false,
     {2, 1, 0}},
    {"disc", [] { return Mesh::Disc(1, 16, Vec4(1), Vec4(0)); }, 16, false, {2, 0, 2}},
};

// t is an offset into indices, not a triangle number, so callers step it by 3. The corner order
// decides the direction. A triangle without area gives NaN, which fails the comparisons made with
// it.
Vec3 FaceNormal(const Mesh& m, size_t t) {
  const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
             c = m.positions[m.indices[t + 2]];
  return glm::normalize(glm::cross(b - a, c - a));
}

// Each edge of a closed surface borders exactly two triangles, once in each direction.
bool IsWatertight(const Mesh& m) {
  // Flat shading repeats a corner for each face, so edges are matched by position and not by
  // index. Rounding to 1/10000 (0.5 becomes 5000) hides small float differences between the
  // copies.
  auto key = [](Vec3 p) {
    return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4)};
  };
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> directed;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const auto a = key(m.positions[m.indices[t + e]]);
      const auto b = key(m.positions[m.indices[t + (e + 1) % 3]]);
      // Neighbours with the same winding run along their common edge in opposite directions, so
      // each direction should be counted once.
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    // A missing reverse edge is a border; a count of 2 means overlapping triangles or one that is
    // flipped.
    if (count != 1 || back == directed.end() || back->second != 1) return false;
  }
  // A mesh without triangles would also get here, which is why the test below first asserts that
  // there are some.
  return true;
}

TEST(MeshGenerators, EveryShapeIsWellFormed) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const MeshPtr m = s.make();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    ASSERT_GT(m->triangleCount(), 0u);
    if (s.triangles) {
      EXPECT_EQ(m->triangleCount(), s.triangles);
    }
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    // Has to stop the test on failure, since the loops below use these indices to read positions.
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const Vec3 size = m->bounds().size();
    EXPECT_NEAR(size.x, s.size.x, 1e-4f);
    EXPECT_NEAR(size.y, s.size.y, 1e-4f);
    EXPECT_NEAR(size.z, s.size.z, 1e-4f);
    // Checked both ways: plane, quad and disc have to fail the watertight test.
    EXPECT_EQ(IsWatertight(*m), s.closed);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      // Flat shading: the stored normal is the face's, and the winding agrees with it.
      const Vec3 face = FaceNormal(*m, t);
      EXPECT_GT(glm::dot(face, m->normals[m->indices[t]]), 0.999f);
      if (s.closed) {
        const Vec3 centroid = (m->positions[m->indices[t]] + m->positions[m->indices[t + 1]] +
                               m->positions[m->indices[t + 2]]) /
                              3.0f;
        // The closed shapes are convex, so an outward normal points away from the centre of the
        // bounds. On a flat shape the centre lies in the surface and the product would be 0.
        EXPECT_GT(glm::dot(face, centroid - m->bounds().center()), 0) << "triangle " << t / 3;
      }
    }
  }
}

TEST(MeshGenerators, OpenShapesFaceTheirDocumentedSide) {
  // Open shapes have no inside to point away from, so each is compared with a fixed direction. The
  // quad faces against forward, towards a viewer who looks along it.
  const struct {
    const char* name;
    MeshPtr mesh;
    Vec3 facing;
  } cases[] = {{"plane", Mesh::Plane(), kUp},
               {"quad", Mesh::Quad(), -kForward},
               {"disc", Mesh::Disc(1, 8, Vec4(1), Vec4(1)), kUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t t = 0; t < c.mesh->indices.size(); t += 3) {
      EXPECT_GT(glm::dot(FaceNormal(*c.mesh, t), c.facing), 0.999f);
    }
  }
}

TEST(MeshGenerators, CapsuleHeightNeverShrinksBelowItsCaps) {
  // Two caps of radius 0.5 already need a height of 1, so the requested 0.2 is raised to 1.
  EXPECT_NEAR(Mesh::Capsule(0.5f, 0.2f)->bounds().size().y, 1.0f, 1e-4f);
}

TEST(MergeMeshes, CombinesPartsWithTheirTransformsAndColours) {
  const Mat4 right = glm::translate(Mat4(1), Vec3(3, 0, 0));
  // The null part in the middle must be skipped, which leaves two boxes of 12 triangles.
  const MeshPtr merged = MergeMeshes({{Mesh::Box(), Mat4(1), {1, 0, 0, 1}},
                                      {nullptr, Mat4(1), {1, 1, 1, 1}},
                                      {Mesh::Box(), right, {0, 0, 1, 1}}});
  EXPECT_EQ(merged->triangleCount(), 24u);
  EXPECT_EQ(merged->colors.size(), merged->positions.size());
  // The parts keep their order, so the first vertex is red and the last is blue.
  EXPECT_EQ(merged->colors.front(), Vec4(1, 0, 0, 1));
  EXPECT_EQ(merged->colors.back(), Vec4(0, 0, 1, 1));
  const Bounds b = merged->bounds();
  EXPECT_NEAR(b.min.x, -0.5f, 1e-5f);
  // The default box reaches 0.5 from its centre, so the one moved to x = 3 ends at 3.5.
  EXPECT_NEAR(b.max.x, 3.5f, 1e-5f);
  for (uint32_t i : merged->indices) EXPECT_LT(i, merged->positions.size());
}

TEST(MergeMeshes, MirroredPartsStayOutwardFacing) {
  // A scale of -1 on one axis reverses the winding of every triangle, so the merge has to swap
  // corners back. Otherwise the face normals would point inwards and disagree with the stored
  // ones.
  const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
  const MeshPtr merged = MergeMeshes({{Mesh::Cone(0.5f, 1, 8), mirror, Vec4(1)}});
  for (size_t t = 0; t < merged->indices.size(); t += 3) {
    const Vec3 face = FaceNormal(*merged, t);
    EXPECT_GT(glm::dot(face, merged->normals[merged->indices[t]]), 0.999f);
    const Vec3 centroid =
        (merged->positions[merged->indices[t]] + merged->positions[merged->indices[t + 1]] +
         merged->positions[merged->indices[t + 2]]) /
        3.0f;
    // Measured from the origin, so this relies on the origin lying inside the cone.
    EXPECT_GT(glm::dot(face, centroid), 0);
  }
}

TEST(MeshEditing, FlattenGivesEachTriangleItsOwnCornersAndBumpsTheVersion) {
  Mesh m;
  m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  // The two triangles share corners 1 and 2, so 4 positions become 2 x 3 = 6 once each has its
  // own.
  m.indices = {0, 1, 2, 2, 1, 3};
  m.RecalculateNormals();
  // Read after RecalculateNormals, so that the increase can only come from Flatten.
  const uint64_t before = m.version;
  m.Flatten();
  EXPECT_GT(m.version, before);
  EXPECT_EQ(m.positions.size(), 6u);
  // Corners 0 to 2 belong to the first triangle and share its normal; corner 3 starts the second,
  // which is tilted out of the z = 0 plane.
  EXPECT_EQ(m.normals[0], m.normals[2]);
  EXPECT_NE(m.normals[0], m.normals[3]);
}

}  // namespace
}  // namespace hs
