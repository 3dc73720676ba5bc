#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace hs {

Camera* Billboard::FacedCamera() const {
  return camera ? camera.Get() : Camera::main();
}

void Billboard::LateUpdate() {
  const Camera* cam = FacedCamera();
  if (!cam) return;
  // Facing the camera means looking the way it looks: the quad's front (towards -z) then
  // points back at it, and every billboard in view lines up with the screen.
  Vec3 forward = cam->transform().forward();
  if (keepUpright) forward.y = 0;
  if (glm::length(forward) < 1e-6f) return;
  transform().SetRotation(LookRotation(forward, keepUpright ? kUp : cam->transform().up()));
}

}  // namespace hs
