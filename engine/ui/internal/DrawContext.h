#pragma once
// Internal to engine/ui: where a Graphic writes its quads.
#include "engine/draw/DrawList2D.h"
#include "engine/ui/internal/Layout.h"

namespace hs::ui_internal {

// A screen-space clip; `active` with an empty rect hides everything.
struct Clip {
  bool active = false;
  Rect rect;
  Clip Intersect(const Rect& r) const;
  bool HidesAll() const { return active && (rect.width <= 0 || rect.height <= 0); }
  bool Contains(Vec2 p) const { return !active || rect.Contains(p); }
};

struct DrawContext {
  DrawList2D& list;
  LayoutNode node;  // the graphic's rectangle and its map to the screen
  Clip clip;

  // Corners in layout space, in the order upper-left, upper-right, lower-right, lower-left
  // (which lands on the draw list's top-left, top-right, bottom-right, bottom-left).
  void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Vec4 color, const ImagePtr& texture);
  // A layout-space rectangle showing uvRect (u0, v0, u1, v1; v down) of the texture.
  void AddRect(const Rect& r, Vec4 uvRect, Vec4 color, const ImagePtr& texture);
};

}  // namespace hs::ui_internal
