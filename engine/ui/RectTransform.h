#pragma once
// The layout of one UI object: a rectangle placed inside its parent's rectangle.
//
// Two spaces meet here:
//   layout space  each RectTransform's own units, y up, origin at its pivot. Anchors, pivot,
//                 sizes and anchoredPosition are in it; (0, 0) anchors are the parent's
//                 lower-left corner and (1, 1) its upper-right.
//   screen space  pixels, origin top-left, y down, as the window and the draw list use.
// A root Canvas maps the first onto the second with its scale factor.
//
// The object's Transform supplies the hierarchy, the local scale and the rotation (a z turn
// spins the rectangle about its pivot); the Transform's position is not used by the UI.
// Layout is computed from the fields whenever it is asked for, so a change shows at once.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/DrawList2D.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

class Canvas;

// A 2D affine map: p -> origin + ax * p.x + ay * p.y.
struct Affine2 {
  Vec2 ax{1, 0};
  Vec2 ay{0, 1};
  Vec2 origin{0, 0};

  Vec2 Apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
  Vec2 ApplyVector(Vec2 v) const { return ax * v.x + ay * v.y; }
  Affine2 operator*(const Affine2& inner) const {
    return {ApplyVector(inner.ax), ApplyVector(inner.ay), Apply(inner.origin)};
  }
  float Determinant() const { return ax.x * ay.y - ax.y * ay.x; }
  // Empty when the map squashes the plane (a zero scale).
  std::optional<Affine2> Inverse() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Size added to the anchors' span: with equal anchors it is the size itself.
  Vec2 sizeDelta{100, 100};
  // The pivot's offset from the point the anchors give it.
  Vec2 anchoredPosition{0, 0};

  // The rectangle in layout space, relative to the pivot: (x, y) is its lower-left corner.
  Rect rect() const;
  Vec2 size() const { return {rect().width, rect().height}; }

  // Corners in screen pixels, in the order lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> GetWorldCorners() const;
  // The axis-aligned screen box around the corners (top-left origin, like the draw list).
  Rect ScreenRect() const;
  // The pivot in screen pixels; setting it moves anchoredPosition to match.
  Vec2 ScreenPosition() const;
  void SetScreenPosition(Vec2 screenPoint);

  // Shortcuts over the fields.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  // Fills the parent, leaving `inset` layout units free on every side.
  void StretchToParent(float inset = 0);
  // Fixed size at one anchor point, with the pivot on the same point.
  void Place(Vec2 anchorAndPivot, Vec2 size, Vec2 position = {0, 0});
  // The Transform's scale (x, y), which scales the rectangle about its pivot.
  Vec2 localScale() const;
  void SetLocalScale(Vec2 scale);

  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;
  // The root Canvas this object is drawn by, or null when none is above it.
  Canvas* canvas() const;
  // Maps layout space (relative to the pivot) to screen pixels.
  Affine2 LayoutToScreen() const;
  // The local transform relative to the parent's layout space, given the parent's rectangle.
  Affine2 LocalToParent(const Rect& parentRect) const;
};

// Local point of `rect` (layout space, relative to its pivot, y up) under a screen point.
// Empty when the rectangle has no area on screen (a zero scale). The camera is for
// world-space canvases; screen-space ones ignore it.
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* camera = nullptr);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera = nullptr);

// A new object with a RectTransform, under `parent` (or at the root of the active scene).
RectTransform& CreateUiObject(std::string name, Transform* parent = nullptr);
RectTransform& CreateUiObject(std::string name, RectTransform& parent);

}  // namespace hs
