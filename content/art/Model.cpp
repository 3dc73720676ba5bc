/*
 * Holds the shared tools for making models out of coloured parts. A Place becomes a matrix, Add
 * collects mesh, matrix and colour, and AddModel builds the collected parts into a single renderer
 * on a new object. AddStaticBox is separate: it makes an obstacle or floor with no visible mesh.
 */
#include "content/art/Model.h"

#include <algorithm>
#include <array>

#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace hs::art {

// The meshes are made once and shared by all callers. The enum value is used as the index, so this
// order must match that of Shape.
MeshPtr UnitShape(Shape shape) {
  static const std::array<MeshPtr, 7> shapes = {
      Mesh::Box(Vec3(1)),           Mesh::Sphere(0.5f, 10, 7),  Mesh::Sphere(0.5f, 6, 4),
      Mesh::Cylinder(0.5f, 1, 10),  Mesh::Cylinder(0.5f, 1, 6), Mesh::Cone(0.5f, 1, 8),
      Mesh::Capsule(0.5f, 2, 8, 4),
  };
  return shapes[static_cast<size_t>(shape)];
}

Mat4 ToMatrix(const Place& place) {
  Mat4 m = glm::translate(Mat4(1), place.position);
  // The size acts first, then the turn, then the move, so a part is stretched along its own axes.
  m = m * glm::mat4_cast(EulerDegrees(place.euler));
  return glm::scale(m, place.size);
}

Model& Model::Add(Shape shape, const Place& place, Vec4 color) {
  return Add(UnitShape(shape), ToMatrix(place), color);
}

Model& Model::Add(const MeshPtr& mesh, const Mat4& transform, Vec4 color) {
  parts_.push_back({mesh, transform, color});
  return *this;
}

// The given transform goes on the left, so it moves the other model as a whole and keeps its parts
// in place relative to each other.
Model& Model::Append(const Model& other, const Mat4& transform) {
  for (const MeshPart& part : other.parts_) {
    parts_.push_back({part.mesh, transform * part.transform, part.color});
  }
  return *this;
}

// Rgb(0xe8384f) splits into 232, 56 and 79, giving about 0.91, 0.22 and 0.31.
Vec4 Rgb(unsigned hex, float alpha) {
  return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
          float(hex & 0xff) / 255.0f, alpha};
}

// A positive amount mixes towards white, a negative one towards black, and alpha is kept. A
// channel of 0.5 becomes 0.56 with 0.12 and 0.325 with -0.35; amounts beyond 1 are clamped.
Vec4 Shade(Vec4 color, float amount) {
  const Vec3 c(color);
  const Vec3 target = amount >= 0 ? Vec3(1) : Vec3(0);
  return Vec4(glm::mix(c, target, std::clamp(std::abs(amount), 0.0f, 1.0f)), color.a);
}

GameObject& AddModel(const std::string& name, Transform& parent, const Model& model,
                     Vec3 localPosition, bool castShadows) {
  GameObject& o = CreateGameObject(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  // The material is white because the colours come from the model's parts.
  auto& renderer = o.AddComponent<MeshRenderer>(model.Build(), Material::Colored(Vec4(1)));
  renderer.castShadows = castShadows;
  return o;
}

GameObject& AddStaticBox(const std::string& name, Transform& parent, Vec3 localPosition, Vec3 size,
                         float yawDegrees, bool walkable) {
  GameObject& o = CreateGameObject(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  o.transform().SetLocalEulerAngles({0, yawDegrees, 0});
  o.AddComponent<BoxCollider>(size);
  // Uses the same size as the collider, so navigation and physics agree on the box.
  o.AddComponent<NavMeshSource>(size, walkable);
  return o;
}

}  // namespace hs::art
