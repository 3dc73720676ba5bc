/*
 * Registers a mesh with the current world's RenderSystem while its component is enabled, and works
 * out the box it fills in the world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace hs {

void MeshRenderer::OnEnable() {
  World::Current().GetSystem<RenderSystem>().Register(*this);
}
void MeshRenderer::OnDisable() {
  World::Current().GetSystem<RenderSystem>().Unregister(*this);
}

Bounds MeshRenderer::worldBounds() const {
  const Vec3 origin = transform().position();
  if (!mesh || mesh->positions.empty()) return {origin, origin};
  const Bounds local = mesh->bounds();
  const Mat4 m = transform().localToWorldMatrix();
  Bounds out{Vec3(INFINITY), Vec3(-INFINITY)};
  // Rotation can make any corner the outermost, so all eight are transformed; the bits of i pick
  // max or min per axis, so 5 means max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                      (i & 4) ? local.max.z : local.min.z);
    const Vec3 p = Vec3(m * Vec4(corner, 1));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace hs
