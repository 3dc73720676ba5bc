#pragma once
// Queries on the current World's physics, and its settings. Every query first brings the
// physics world up to date with the scene, so objects created or moved this frame are found
// where they are now.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace hs {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};  // unit, of the surface hit, facing the ray
  float distance = 0;
  Collider* collider = nullptr;  // valid for the rest of the frame
  Rigidbody* rigidbody() const;
};

namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every layer but "Ignore Raycast".
inline constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);

// The nearest collider along the ray within `maxDistance` whose layer is in `mask`. A ray that
// starts inside a shape does not hit that shape. `direction` need not be unit length (a zero
// one hits nothing). `hit` may be null.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
             LayerMask mask = DefaultRaycastLayers, RaycastHit* hit = nullptr,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity,
             LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// A sphere of `radius` swept from `origin`; the first collider it would touch. Shapes the
// sphere overlaps at the start are not reported.
bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit,
                float maxDistance = kInfinity, LayerMask mask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// Every collider (once each) that overlaps the sphere, in no particular order.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
Vec3 gravity();
void SetGravity(Vec3 gravity);
}  // namespace Physics

}  // namespace hs
