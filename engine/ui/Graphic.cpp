/*
 * Turns shapes given in a node's layout space into quads on the frame's draw list. AddRect builds
 * corners and UVs for AddQuad, which maps them to screen pixels, attaches the active clip and
 * drops quads that are fully clipped or transparent.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/DrawContext.h"

namespace hs {

RectTransform* Graphic::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

namespace ui_internal {

// An inactive clip limits nothing, so the result is r itself. Rectangles that miss each other give
// zero size: 0..100 against 150..200 yields width 0, not -50.
Clip Clip::Intersect(const Rect& r) const {
  if (!active) return {true, r};
  const float x0 = std::max(rect.x, r.x), y0 = std::max(rect.y, r.y);
  const float x1 = std::min(rect.x + rect.width, r.x + r.width);
  const float y1 = std::min(rect.y + rect.height, r.y + r.height);
  return {true, Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

void DrawContext::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Vec4 color,
                          const ImagePtr& texture) {
  if (clip.HidesAll() || color.a <= 0) return;
  Quad2D q;
  for (int i = 0; i < 4; ++i) {
    q.corners[i] = node.toScreen.Apply(corners[i]);
    q.uv[i] = uv[i];
  }
  q.color = color;
  q.texture = texture;
  if (clip.active) q.clip = clip.rect;
  list.quads.push_back(std::move(q));
}

void DrawContext::AddRect(const Rect& r, Vec4 uvRect, Vec4 color, const ImagePtr& texture) {
  // Layout y points up, so r.y + r.height is the top edge and is paired with the first v of
  // uvRect.
  const Vec2 corners[4] = {
      {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
  const Vec2 uv[4] = {
      {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
  AddQuad(corners, uv, color, texture);
}

}  // namespace ui_internal
}  // namespace hs
