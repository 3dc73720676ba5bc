#pragma once
// Small scenes the physics tests are built from.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace hs::test {

// Everything its object hears from physics.
class ContactLog : public Component {
 public:
  std::vector<Collision> collisions;
  std::vector<Collider*> triggers;
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

// A static box whose top face is at `top`, 20 m wide.
inline BoxCollider& MakeGroundBox(float top = 0, std::string name = "Ground") {
  GameObject& g = CreateGameObject(std::move(name));
  g.transform().SetPosition(Vec3(0, top - 0.5f, 0));
  return g.AddComponent<BoxCollider>(Vec3(20, 1, 20));
}

// A static plane at height `y`, 20 m wide, in 1 m squares facing up.
inline MeshCollider& MakeGroundMesh(float y = 0) {
  GameObject& g = CreateGameObject("GroundMesh");
  g.transform().SetPosition(Vec3(0, y, 0));
  constexpr int kCells = 20;
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) v.push_back(Vec3(x - kCells / 2, 0, z - kCells / 2));
  }
  for (uint32_t z = 0; z < kCells; ++z) {
    for (uint32_t x = 0; x < kCells; ++x) {
      const uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});
    }
  }
  return g.AddComponent<MeshCollider>(std::move(v), std::move(idx));
}

inline Rigidbody& MakeBall(Vec3 at, float radius = 0.5f, std::string name = "Ball") {
  GameObject& o = CreateGameObject(std::move(name));
  o.transform().SetPosition(at);
  o.AddComponent<SphereCollider>(radius);
  return o.AddComponent<Rigidbody>();
}

inline Rigidbody& MakeCrate(Vec3 at, Vec3 size = Vec3(1), std::string name = "Crate") {
  GameObject& o = CreateGameObject(std::move(name));
  o.transform().SetPosition(at);
  o.AddComponent<BoxCollider>(size);
  return o.AddComponent<Rigidbody>();
}

// How far the object's up axis leans from the world's, in degrees.
inline float TiltDegrees(const Transform& t) {
  return glm::degrees(std::acos(std::clamp(glm::dot(t.up(), kUp), -1.0f, 1.0f)));
}

}  // namespace hs::test
