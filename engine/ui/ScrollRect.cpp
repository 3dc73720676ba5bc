/*
 * Scrolls by changing the content's anchoredPosition while the view stays still. ComputeBounds
 * measures both in the view's layout space, MoveContent converts a shift from that space to the
 * units of the content's parent, and Clamp brings the content back over the view. Setters and
 * drags keep one order: note the old position, move, clamp, then let Notify compare and raise the
 * event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace hs {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

// Content corners go through screen pixels into view space, so differing scales and rotations
// between the two are accounted for. The bounds hold values only when this returns true.
bool ScrollRect::ComputeBounds(Bounds& b) const {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return false;
  const auto toView = view->LayoutToScreen().Inverse();
  if (!toView) return false;
  const Rect vr = view->rect();
  b.viewMin = {vr.x, vr.y};
  b.viewMax = {vr.x + vr.width, vr.y + vr.height};
  const auto corners = c->GetWorldCorners();
  b.contentMin = b.contentMax = toView->Apply(corners[0]);
  for (const Vec2& p : corners) {
    const Vec2 local = toView->Apply(p);
    b.contentMin = glm::min(b.contentMin, local);
    b.contentMax = glm::max(b.contentMax, local);
  }
  return true;
}

void ScrollRect::MoveContent(Vec2 offset) {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return;
  RectTransform* parent = c->parentRect();
  if (!parent) return;
  const auto toParent = parent->LayoutToScreen().Inverse();
  if (!toParent) return;
  // An offset is a displacement, so both steps leave out the origins. With the view at 2 pixels
  // per unit and the parent at 1, an offset of 10 becomes 20.
  c->anchoredPosition += toParent->ApplyVector(view->LayoutToScreen().ApplyVector(offset));
}

void ScrollRect::Clamp() {
  Bounds b;
  if (movementType != MovementType::Clamped || !ComputeBounds(b)) return;
  Vec2 offset{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float viewSize = b.viewMax[axis] - b.viewMin[axis];
    const float contentSize = b.contentMax[axis] - b.contentMin[axis];
    if (contentSize <= viewSize) {
      // Smaller content rests at the top on y and at the left on x.
      offset[axis] = axis == 1 ? b.viewMax[1] - b.contentMax[1] : b.viewMin[0] - b.contentMin[0];
    } else if (b.contentMin[axis] > b.viewMin[axis]) {
      // Closes a gap at the low edge: a view of 0..100 over content at 10..310 gives -10. The next
      // branch does the same at the high edge.
      offset[axis] = b.viewMin[axis] - b.contentMin[axis];
    } else if (b.contentMax[axis] < b.viewMax[axis]) {
      offset[axis] = b.viewMax[axis] - b.contentMax[axis];
    }
  }
  if (offset != Vec2(0, 0)) MoveContent(offset);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!ComputeBounds(b)) return {0, 0};
  Vec2 out{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden =
        (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
    // 0 lines up the left or bottom edges and 1 the right or top ones. A view of 0..100 over
    // content at -50..250 hides 200, so the result is 50 / 200 = 0.25. An axis with nothing hidden
    // stays 0.
    if (hidden > 1e-4f) out[axis] = (b.viewMin[axis] - b.contentMin[axis]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Bounds b;
  if (!ComputeBounds(b)) return;
  const Vec2 before = normalizedPosition();
  Vec2 offset{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden =
        (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
    if (hidden <= 0) continue;
    // Inverts normalizedPosition: with 200 hidden and the view starting at 0, 0.5 asks for a
    // content minimum of -100.
    const float wantedMin = b.viewMin[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
    offset[axis] = wantedMin - b.contentMin[axis];
  }
  MoveContent(offset);
  Clamp();
  Notify(before);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::ScrollTo(const RectTransform& child) {
  RectTransform* view = viewRect();
  if (!view) return;
  const auto toView = view->LayoutToScreen().Inverse();
  if (!toView) return;
  const Vec2 before = normalizedPosition();
  const Rect vr = view->rect();
  const Rect screen = child.ScreenRect();
  const Vec2 childCentre =
      toView->Apply({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
  // Aims to centre the child in the view; when movement is clamped, a child near the content's end
  // stops short of the centre.
  Vec2 offset = Vec2(vr.x + vr.width * 0.5f, vr.y + vr.height * 0.5f) - childCentre;
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  MoveContent(offset);
  Clamp();
  Notify(before);
}

// The caller must take `before` ahead of the move; a drag held at the limit then raises no event.
void ScrollRect::Notify(Vec2 before) {
  const Vec2 now = normalizedPosition();
  if (now != before) onValueChanged.Invoke(now);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  if (!parent) return;
  // Measured in the content's parent because that does not move with the content. Starting from
  // the press position means movement made before the drag began is included.
  const auto cursor =
      ScreenPointToLocalPointInRectangle(*parent, e.pressPosition, e.pressEventCamera);
  if (!cursor) return;
  dragging_ = true;
  contentStart_ = c->anchoredPosition;
  cursorStart_ = *cursor;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  // Without a successful OnBeginDrag the start values would be stale.
  if (!dragging_ || !parent) return;
  const auto cursor = ScreenPointToLocalPointInRectangle(*parent, e.position, e.pressEventCamera);
  if (!cursor) return;
  const Vec2 before = normalizedPosition();
  Vec2 moved = *cursor - cursorStart_;
  if (!horizontal) moved.x = 0;
  if (!vertical) moved.y = 0;
  // Set from the start values, not accumulated per event, so after overshooting a limit the
  // content stays there until the pointer has come back.
  c->anchoredPosition = contentStart_ + moved;
  Clamp();
  Notify(before);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

}  // namespace hs
