/*
 * Works out how many pixels a layout unit covers, and keeps a canvas registered with the UiSystem
 * while it is enabled. Scale and size are not cached: each call derives them from the current
 * screen size, so a resized window takes effect at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hs {

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
  const Vec2 screen = UiSystem::Get().screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (scaleMode == ScaleMode::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // With a 1920x1080 reference, a 3840x1080 screen and match 0.5, logW is 1 and logH 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
  return UiSystem::Get().screenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::OnEnable() {
  UiSystem::Get().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // Looked up rather than assumed, since a canvas can be disabled when the world has no UiSystem.
  if (UiSystem* ui = World::Current().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

Canvas& CreateCanvas(std::string name, int sortingOrder) {
  RectTransform& rt = CreateUiObject(std::move(name));
  Canvas& canvas = rt.gameObject().AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

}  // namespace hs
