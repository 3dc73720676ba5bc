/*
 * Puts the enabled cameras in drawing order and maps points between world, viewport and screen.
 * The conversions rest on pixelRect and viewMatrix, which are worked out from the fields at each
 * call, so a changed field counts at once. Eye and clip space have y upwards as in OpenGL;
 * viewport and screen points have it downwards, so it is turned over on the way out and back.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace hs {
namespace {
constexpr Tag kMainCamera{"MainCamera"};
// Our world looks along +z; OpenGL's eye space looks along -z.
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));

RenderSystem* Renderers() {
  World* w = World::TryCurrent();
  return w ? &w->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

void Camera::OnEnable() {
  World::Current().GetSystem<RenderSystem>().Register(*this);
}
void Camera::OnDisable() {
  World::Current().GetSystem<RenderSystem>().Unregister(*this);
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* rs = Renderers();
  if (!rs) return {};
  std::vector<Camera*> cams = rs->cameras();
  // Sorts a copy. Texture cameras come first whatever their depth, and cameras of equal depth keep
  // the system's order.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return cams;
}

Camera* Camera::main() {
  const std::vector<Camera*> cams = allCameras();
  for (Camera* c : cams) {
    // A tagged camera is taken even if it draws to a texture; only the fallback below insists on
    // the screen.
    if (c->gameObject().CompareTag(kMainCamera)) return c;
  }
  for (Camera* c : cams) {
    if (!c->targetTexture) return c;
  }
  return nullptr;
}

Rect Camera::pixelRect() const {
  const Vec2 size =
      targetTexture ? Vec2(targetTexture->width(), targetTexture->height()) : Screen::size();
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  // The edges are clamped, not the width: x = -0.25 with width 0.5 leaves 0 to 0.25, the part that
  // is on the screen.
  const float x1 = std::clamp(viewport.x + viewport.width, 0.0f, 1.0f);
  const float y1 = std::clamp(viewport.y + viewport.height, 0.0f, 1.0f);
  return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return kFlipZ * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  // Near is kept above 0 and far beyond near, as the projections divide by their difference.
  const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n * 1.001f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 eye = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * eye;
  // A perspective point level with the camera has w = 0, which must not be divided by.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, 0.5f - clip.y / w * 0.5f, -eye.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? 1 - (screen.y - r.y) / r.height * 2 : 0;
  // Half the view's height at that distance: 60 degrees at 10 m gives 10 * tan(30), about 5.77 m.
  const float halfH =
      orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec4 eye(nx * halfH * aspect(), ny * halfH, -screen.z, 1);
  return Vec3(glm::inverse(viewMatrix()) * eye);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  // A second point 1 m deeper gives the direction, which works for orthographic views too.
  const Vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace hs
