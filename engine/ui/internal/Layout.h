#pragma once
// Internal to engine/ui: resolved layout of one rectangle.
#include "engine/ui/RectTransform.h"

namespace hs::ui_internal {

struct LayoutNode {
  Affine2 toScreen;  // layout space of the node (relative to its pivot) -> screen pixels
  Rect rect;         // the node's rectangle in its layout space
};

// The whole screen as a rectangle of `scale` pixels per unit, y flipped so layout space is
// y up and centred on the screen. A root canvas is exactly this node.
LayoutNode ScreenLayout(float scale);
LayoutNode ChildLayout(const RectTransform& rt, const LayoutNode& parent);
// Walks up the parent chain; for one-off queries.
LayoutNode ResolveLayout(const RectTransform& rt);
// The node rt is placed in: its parent's, or the screen at scale 1 for a parentless one.
LayoutNode ResolveParentLayout(const RectTransform& rt);

// Axis-aligned screen box of a node's rectangle.
Rect ScreenBounds(const LayoutNode& node);
// Screen corners in the order lower-left, upper-left, upper-right, lower-right.
std::array<Vec2, 4> ScreenCorners(const LayoutNode& node);

}  // namespace hs::ui_internal
