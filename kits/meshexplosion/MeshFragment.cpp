/*
 * Carries one shard through its life: it ages, falls and spins, rests on a flat ground, fades and
 * finally destroys its own object. Update runs these steps in order, with the age advanced first,
 * so the motion, the fade and the destroy test share one time step. Start stores the material's
 * opacity, which Fade later scales.
 */
#include "kits/meshexplosion/MeshFragment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace hs {

float MeshFragment::alpha() const {
  // A fade without length becomes a step at the delay, which also avoids dividing by zero.
  // Otherwise delay 2, duration 4 and age 3 give 1 - 0.25 = 0.75.
  if (settings.fadeDuration <= 0) return age_ < settings.fadeDelay ? 1.0f : 0.0f;
  return 1 - std::clamp((age_ - settings.fadeDelay) / settings.fadeDuration, 0.0f, 1.0f);
}

void MeshFragment::Start() {
  if (const MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) {
    baseAlpha_ = r->material.color.a;
  }
}

void MeshFragment::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  age_ += dt;
  Move(dt);
  if (MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) Fade(*r);
  if (age_ >= settings.fadeDelay + std::max(settings.fadeDuration, 0.0f)) Destroy(gameObject());
}

void MeshFragment::Move(float dt) {
  Transform& t = transform();
  velocity.y -= settings.gravity * dt;
  Vec3 position = t.position() + velocity * dt;
  Quat rotation = t.rotation();
  // Normalizing a near-zero spin would divide by almost nothing, so such a shard keeps its
  // rotation.
  if (const float spin = glm::length(angularVelocity); spin > 1e-4f) {
    rotation =
        glm::normalize(glm::angleAxis(glm::radians(spin * dt), angularVelocity / spin) * rotation);
  }

  // The shard's lowest corner stands on the ground, never under it.
  float lowest = std::numeric_limits<float>::max();
  if (const MeshRenderer* r = gameObject().GetComponent<MeshRenderer>(); r && r->mesh) {
    for (const Vec3& p : r->mesh->positions) lowest = std::min(lowest, (rotation * p).y);
  }
  if (lowest == std::numeric_limits<float>::max()) lowest = 0;
  // Depth under the ground: with ground 0, position.y 0.2 and lowest -0.5 it is 0.3, and the shard
  // is lifted by that much.
  const float below = groundHeight - (position.y + lowest);
  grounded_ = below >= -1e-3f;
  if (below > 0) {
    position.y += below;
    if (velocity.y < 0) velocity.y = -velocity.y * settings.bounce;
    // Too slow to leave the ground again: it lies there.
    if (velocity.y < 2 * settings.gravity * dt) velocity.y = 0;
  }
  if (grounded_) {
    // Exponential decay makes the slowdown independent of frame rate: two half steps multiply to
    // the same factor as one whole step.
    const float keep = std::exp(-settings.groundFriction * dt);
    velocity.x *= keep;
    velocity.z *= keep;
    angularVelocity *= keep;
  }
  t.SetPositionAndRotation(position, rotation);
}

void MeshFragment::Fade(MeshRenderer& renderer) {
  const float a = alpha();
  if (a < 1) {
    renderer.material.transparent = true;
    renderer.castShadows = false;
  }
  renderer.material.color.a = baseAlpha_ * a;
}

}  // namespace hs
