#pragma once
// What OnCollisionEnter is told. Everything is seen from the side that receives it: `collider`
// and `gameObject` are the other side, and each contact normal points from the other side
// towards this one. The pointers stay valid for the rest of the frame (destruction is deferred);
// keep Refs to hold on to anything longer.
#include <vector>

#include "engine/core/Math.h"

namespace hs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0};   // world space, midway between the two surfaces
  Vec3 normal{0};  // unit, from the other collider towards thisCollider
  float separation = 0;  // metres; negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider (of the first contact)
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // the other body; null when the other side is static
  // The other side's velocity minus this side's, both as they were before the step in which
  // the contact began (so the closing speed of an impact, not what the solver left).
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;  // at least one

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
  Transform& transform() const;
};

}  // namespace hs
