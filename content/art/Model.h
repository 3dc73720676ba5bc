#pragma once
// Building low-poly models out of primitives: a Model collects coloured, placed primitives and
// merges them into one mesh (one draw call). The primitives are shared unit shapes, scaled by
// each part's transform, so building many props allocates only the merged result.
//
// Also the few one-liners every arena needs: a renderer object, and static solids that are
// both a collider and a navigation obstacle (or ground).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hs::art {

// Unit shapes (1 m across, centred; the capsule is 2 m tall), built once per process.
enum class Shape { Box, Sphere, LowSphere, Cylinder, LowCylinder, Cone, Capsule };
MeshPtr UnitShape(Shape shape);

// A part's place: position, Euler rotation in degrees and size, in the model's space.
struct Place {
  Vec3 position{0};
  Vec3 euler{0};
  Vec3 size{1};
};
Mat4 ToMatrix(const Place& place);

class Model {
 public:
  Model& Add(Shape shape, const Place& place, Vec4 color);
  Model& Add(const MeshPtr& mesh, const Mat4& transform, Vec4 color);
  // Adds every part of `other`, moved by `transform` first.
  Model& Append(const Model& other, const Mat4& transform = Mat4(1));
  bool empty() const { return parts_.empty(); }
  MeshPtr Build() const { return MergeMeshes(parts_); }

 private:
  std::vector<MeshPart> parts_;
};

// Colours are given as 0xRRGGBB.
Vec4 Rgb(unsigned hex, float alpha = 1);
// `color` made lighter (amount > 0) or darker (amount < 0), -1..1.
Vec4 Shade(Vec4 color, float amount);

// A child object showing `model` (white material, so the vertex colours show).
GameObject& AddModel(const std::string& name, Transform& parent, const Model& model,
                     Vec3 localPosition = Vec3(0), bool castShadows = true);
// A static box: collider, and a navigation source that is ground or an obstacle.
GameObject& AddStaticBox(const std::string& name, Transform& parent, Vec3 localPosition, Vec3 size,
                         float yawDegrees, bool walkable);

}  // namespace hs::art
