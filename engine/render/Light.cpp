/*
 * Keeps a light registered with the current world's RenderSystem while it is enabled; the sun is
 * whichever light stands first in that list.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace hs {

void Light::OnEnable() {
  World::Current().GetSystem<RenderSystem>().Register(*this);
}
void Light::OnDisable() {
  World::Current().GetSystem<RenderSystem>().Unregister(*this);
}

Vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

Light* Light::sun() {
  World* w = World::TryCurrent();
  // Unlike enabling and disabling, this copes with having no current world.
  if (!w) return nullptr;
  const auto& lights = w->GetSystem<RenderSystem>().lights();
  return lights.empty() ? nullptr : lights.front();
}

}  // namespace hs
