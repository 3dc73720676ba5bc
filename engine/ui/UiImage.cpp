#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/DrawContext.h"

namespace hs {
namespace {

// Maps points of the unit square (t up) onto a layout rectangle and its texture region.
struct UnitMap {
  Rect r;
  Vec4 uv;
  Vec2 Position(Vec2 p) const { return {r.x + p.x * r.width, r.y + p.y * r.height}; }
  Vec2 Uv(Vec2 p) const { return {uv.x + p.x * (uv.z - uv.x), uv.w + p.y * (uv.y - uv.w)}; }
};

// Emits a convex polygon of the unit square, its four points in order around it (the last
// may repeat the third to make a triangle).
void AddUnitQuad(ui_internal::DrawContext& ctx, const UnitMap& map, const Vec2 (&unit)[4],
                 Vec4 color, const ImagePtr& texture) {
  Vec2 corners[4], uv[4];
  for (int i = 0; i < 4; ++i) corners[i] = map.Position(unit[i]), uv[i] = map.Uv(unit[i]);
  ctx.AddQuad(corners, uv, color, texture);
}

// Where a ray from the square's centre in direction d leaves the unit square.
Vec2 EdgePoint(Vec2 d) {
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return Vec2(0.5f) + d * (0.5f / m);
}

Vec2 Rotate(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vec2 Sprite::pixelSize() const {
  if (!texture) return {0, 0};
  return {std::abs(uvRect.z - uvRect.x) * static_cast<float>(texture->width),
          std::abs(uvRect.w - uvRect.y) * static_cast<float>(texture->height)};
}

void UiImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite.pixelSize();
}

Rect UiImage::DrawRect(const Rect& full) const {
  if (!preserveAspect || !sprite) return full;
  const Vec2 px = sprite.pixelSize();
  if (px.x <= 0 || px.y <= 0 || full.width <= 0 || full.height <= 0) return full;
  const float spriteAspect = px.x / px.y;
  Rect r = full;
  if (full.width / full.height > spriteAspect) {
    r.width = full.height * spriteAspect;
    r.x += (full.width - r.width) * 0.5f;
  } else {
    r.height = full.width / spriteAspect;
    r.y += (full.height - r.height) * 0.5f;
  }
  return r;
}

void UiImage::Populate(ui_internal::DrawContext& ctx) {
  const Rect r = DrawRect(ctx.node.rect);
  const Vec4 col = drawColor();
  if (type == Type::Simple) {
    ctx.AddRect(r, sprite.uvRect, col, sprite.texture);
  } else {
    PopulateFilled(ctx, r, col);
  }
}

void UiImage::PopulateFilled(ui_internal::DrawContext& ctx, const Rect& r, Vec4 col) const {
  const float amount = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
  if (amount <= 0) return;
  const UnitMap map{r, sprite.uvRect};
  if (fillMethod == FillMethod::Radial360) {
    PopulateRadial(ctx, r, col, amount);
    return;
  }
  // Origin 1 is the far end of the axis: right for horizontal, top for vertical.
  const int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
  Vec2 lo{0, 0}, hi{1, 1};
  if (fillOrigin == 1) {
    lo[axis] = 1 - amount;
  } else {
    hi[axis] = amount;
  }
  const Vec2 unit[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
  AddUnitQuad(ctx, map, unit, col, sprite.texture);
}

// The circle is cut into four quarter sectors, each starting at the middle of an edge and
// passing one corner; a sector drawn part way is a triangle until it passes its corner.
void UiImage::PopulateRadial(ui_internal::DrawContext& ctx, const Rect& r, Vec4 col,
                             float amount) const {
  static constexpr Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const Vec2 start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sweep = amount * 2 * glm::pi<float>();
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const float quarter = glm::half_pi<float>();
  const UnitMap map{r, sprite.uvRect};
  const Vec2 centre{0.5f, 0.5f};
  for (int k = 0; k < 4; ++k) {
    const float a0 = k * quarter;
    if (a0 >= sweep) break;
    const float a1 = std::min(sweep, a0 + quarter);
    const Vec2 from = EdgePoint(Rotate(start, sign * a0));
    const Vec2 to = EdgePoint(Rotate(start, sign * a1));
    const Vec2 corner = EdgePoint(Rotate(start, sign * (a0 + quarter * 0.5f)));
    const bool pastCorner = a1 - a0 > quarter * 0.5f;
    const Vec2 unit[4] = {centre, from, pastCorner ? corner : to, to};
    AddUnitQuad(ctx, map, unit, col, sprite.texture);
  }
}

}  // namespace hs
