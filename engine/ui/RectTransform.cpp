/*
 * Computes UI layout on demand by climbing to the root and composing maps on the way back down.
 * Each step yields a LayoutNode: a rectangle relative to its pivot and the map from there to
 * screen pixels. Rectangle, corner and hit queries all resolve this chain afresh, so a field
 * change needs no invalidation but each query costs a walk up the parents. Going from screen to
 * layout uses the inverse of the same map.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/internal/Layout.h"

namespace hs {

std::optional<Affine2> Affine2::Inverse() const {
  const float det = Determinant();
  if (std::abs(det) < 1e-12f) return std::nullopt;
  Affine2 inv;
  inv.ax = Vec2(ay.y, -ax.y) / det;
  inv.ay = Vec2(-ay.x, ax.x) / det;
  // Needs the inverted axes set above. With axes (2, 0) and (0, -2) and origin (960, 540), the
  // inverse has axes (0.5, 0) and (0, -0.5) and origin (-480, 270), which takes (960, 540) back to
  // (0, 0).
  inv.origin = -inv.ApplyVector(origin);
  return inv;
}

namespace ui_internal {
namespace {

struct Resolved {
  LayoutNode node;
  bool underCanvas;
};

// The parent is resolved first, so the topmost Canvas on the chain wins: it covers the screen
// whatever its own anchors and size say, and a Canvas nested below it is laid out like any other
// child. With no Canvas, the root's parent is the screen at scale 1.
Resolved Resolve(const RectTransform& rt) {
  RectTransform* parent = rt.parentRect();
  Resolved above{ScreenLayout(1), false};
  if (parent) above = Resolve(*parent);
  if (!above.underCanvas) {
    if (Canvas* c = rt.gameObject().GetComponent<Canvas>())
      return {ScreenLayout(c->scaleFactor()), true};
  }
  return {ChildLayout(rt, above.node), above.underCanvas};
}

}  // namespace

// The root node has its origin at the screen's centre and flips y. At scale 2, a 1920x1080 screen
// gives a 960x540 rectangle from (-480, -270), and that lower-left corner maps to pixel (0, 1080).
// The scale must not be zero.
LayoutNode ScreenLayout(float scale) {
  const Vec2 screen = UiSystem::Get().screenSize();
  const Vec2 size = screen / scale;
  return {Affine2{{scale, 0}, {0, -scale}, screen * 0.5f},
          Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

LayoutNode ChildLayout(const RectTransform& rt, const LayoutNode& parent) {
  const Vec2 parentSize{parent.rect.width, parent.rect.height};
  // In a parent 800 wide, anchors 0 to 1 with a sizeDelta of -20 give 780; equal anchors cancel
  // the parent's share and leave sizeDelta alone.
  const Vec2 size = parentSize * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
  return {parent.toScreen * rt.LocalToParent(parent.rect),
          Rect{-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y}};
}

LayoutNode ResolveLayout(const RectTransform& rt) {
  return Resolve(rt).node;
}

LayoutNode ResolveParentLayout(const RectTransform& rt) {
  RectTransform* parent = rt.parentRect();
  return parent ? ResolveLayout(*parent) : ScreenLayout(1);
}

std::array<Vec2, 4> ScreenCorners(const LayoutNode& node) {
  const Rect& r = node.rect;
  return {node.toScreen.Apply({r.x, r.y}), node.toScreen.Apply({r.x, r.y + r.height}),
          node.toScreen.Apply({r.x + r.width, r.y + r.height}),
          node.toScreen.Apply({r.x + r.width, r.y})};
}

Rect ScreenBounds(const LayoutNode& node) {
  const auto corners = ScreenCorners(node);
  Vec2 lo = corners[0], hi = corners[0];
  // The y flip and any rotation change which corner is lowest, so all four are compared.
  for (const Vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace ui_internal

using ui_internal::ResolveLayout;

Rect RectTransform::rect() const {
  return ResolveLayout(*this).rect;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  return ui_internal::ScreenCorners(ResolveLayout(*this));
}

Rect RectTransform::ScreenRect() const {
  return ui_internal::ScreenBounds(ResolveLayout(*this));
}

Vec2 RectTransform::ScreenPosition() const {
  return ResolveLayout(*this).toScreen.origin;
}

// Works in the parent's layout space, where anchoredPosition is a plain offset, so adding the
// difference leaves the anchors as they are. If the parent's map cannot be inverted, nothing
// moves.
void RectTransform::SetScreenPosition(Vec2 screenPoint) {
  const ui_internal::LayoutNode parent = ui_internal::ResolveParentLayout(*this);
  const auto inverse = parent.toScreen.Inverse();
  if (!inverse) return;
  const Vec2 target = inverse->Apply(screenPoint);
  const Vec2 current = LocalToParent(parent.rect).origin;
  anchoredPosition += target - current;
}

void RectTransform::StretchToParent(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = Vec2(-2 * inset);
  anchoredPosition = {0, 0};
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  sizeDelta = size;
  anchoredPosition = position;
}

Vec2 RectTransform::localScale() const {
  const Vec3 s = transform().localScale();
  return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vec2 scale) {
  transform().SetLocalScale({scale.x, scale.y, transform().localScale().z});
}

// Looks at the direct parent only: a parent without a RectTransform ends the layout chain, even if
// one exists further up.
RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  // Keeps overwriting the result on the way up, so the topmost Canvas is returned, in line with
  // Resolve.
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

Affine2 RectTransform::LayoutToScreen() const {
  return ResolveLayout(*this).toScreen;
}

Affine2 RectTransform::LocalToParent(const Rect& parent) const {
  const Vec2 parentMin{parent.x, parent.y};
  const Vec2 parentSize{parent.width, parent.height};
  const Vec2 span = anchorMax - anchorMin;
  // The pivot's reference point lies at the pivot's fraction of the anchor span: for a parent from
  // -400 with width 800, anchors 0.25 to 0.75 and pivot 0.5 give -400 + 800 * 0.5 = 0.
  const Vec2 anchorPoint = parentMin + parentSize * (anchorMin + span * pivot);
  const Quat q = transform().localRotation();
  const Vec3 s = transform().localScale();
  // The turned axes are flattened by dropping z, so a tilt about x or y shows as foreshortening.
  // Scale touches only the axes, not the origin, which keeps the pivot in place.
  const Vec3 ex = q * Vec3(1, 0, 0);
  const Vec3 ey = q * Vec3(0, 1, 0);
  return {Vec2(ex.x, ex.y) * s.x, Vec2(ey.x, ey.y) * s.y, anchorPoint + anchoredPosition};
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera*) {
  const auto inverse = rect.LayoutToScreen().Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(screenPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  // Tested in the rectangle's own space, so a rotated rectangle is hit by its true shape and not
  // by its screen box.
  return local && rect.rect().Contains(*local);
}

RectTransform& CreateUiObject(std::string name, Transform* parent) {
  return CreateGameObject(std::move(name), parent).AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(std::string name, RectTransform& parent) {
  return CreateUiObject(std::move(name), &parent.transform());
}

}  // namespace hs
