/*
 * Draws a string as textured glyph rectangles and measures it for callers that need a size. The
 * text is decoded to code points and cached, laid out into lines at a fixed or best-fit size, then
 * placed glyph by glyph in the box. Only the decoding is cached; each measurement or draw runs the
 * layout again.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/Utf8.h"
#include "engine/ui/internal/TextDraw.h"

namespace hs {

Font* Text::resolvedFont() const {
  return font ? font.get() : Font::Default(bold).get();
}

const std::u32string& Text::Decoded() {
  // The text field is public and can change without notice, so the cache is checked against a copy
  // of the string it was decoded from.
  if (!decodedValid_ || decodedFrom_ != text) {
    decodedFrom_ = text;
    decoded_ = DecodeUtf8(text);
    decodedValid_ = true;
  }
  return decoded_;
}

int Text::BestFitSize(Font& f, const Rect& box) {
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  auto fits = [&](int size) {
    const TextLayout l =
        LayoutText(f, Decoded(), {static_cast<float>(size), wrap ? box.width : 0, lineSpacing});
    // The small slack keeps rounding in the layout from rejecting a size that fits exactly.
    return l.height <= box.height + 1e-3f && l.width <= box.width + 1e-3f;
  };
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  // When even the smallest size is too big it is used anyway, and the text overflows the box.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounding up keeps the search moving: with lo 10 and hi 11, mid is 11, while rounding down
    // would give 10 and loop forever if 10 fits.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

int Text::EffectiveFontSize() {
  Font* f = resolvedFont();
  RectTransform* rt = rectTransform();
  if (!resizeTextForBestFit || !f || !rt) return fontSize;
  return BestFitSize(*f, rt->rect());
}

Vec2 Text::PreferredSize() {
  Font* f = resolvedFont();
  if (!f) return {0, 0};
  const TextLayout l = LayoutText(*f, Decoded(), {static_cast<float>(fontSize), 0, lineSpacing});
  return {l.width, l.height};
}

void Text::Populate(ui_internal::DrawContext& ctx) {
  Font* f = resolvedFont();
  if (!f || text.empty()) return;
  const Rect& box = ctx.node.rect;
  const int size = resizeTextForBestFit ? BestFitSize(*f, box) : fontSize;
  if (size <= 0) return;
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const TextLayout layout =
      LayoutText(*f, Decoded(), {static_cast<float>(size), wrap ? box.width : 0, lineSpacing});
  ui_internal::DrawTextBlock(ctx, *f, layout, static_cast<float>(size), box, alignment,
                             verticalOverflow == VerticalWrapMode::Truncate, drawColor());
}

namespace ui_internal {

void DrawTextBlock(DrawContext& ctx, Font& font, const TextLayout& layout, float size,
                   const Rect& box, TextAnchor alignment, bool truncate, Vec4 color) {
  const int a = static_cast<int>(alignment);
  // MiddleRight is 5, which gives column 2 and row 1, so the order of the TextAnchor values
  // matters here.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float boxTop = box.y + box.height;
  float top = boxTop;
  // With y up, a box from 0 to 100 and text 40 high put the top at 70.
  if (row == 1) top = box.y + (box.height + layout.height) * 0.5f;
  if (row == 2) top = box.y + layout.height;
  const float lineHeight = font.LineHeight(size);
  const float pixelScale = glm::length(ctx.node.toScreen.ax);
  const float pixelSize = size * pixelScale;
  constexpr float kTolerance = 0.5f;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const LaidLine& line = layout.lines[i];
    const float lineTop = top - static_cast<float>(i) * layout.lineAdvance;
    // Lines are dropped whole, and the loop goes on because centred or bottom-aligned text can
    // overflow at the top while later lines still fit.
    if (truncate && (lineTop > boxTop + kTolerance || lineTop - lineHeight < box.y - kTolerance)) {
      continue;
    }
    const float baseline = lineTop - font.Ascender(size);
    float x = box.x;
    if (column == 1) x = box.x + (box.width - line.width) * 0.5f;
    if (column == 2) x = box.x + box.width - line.width;
    for (const LaidGlyph& g : line.glyphs) {
      const Font::AtlasGlyph* ag = font.GetGlyph(g.c, pixelSize);
      if (!ag || ag->width == 0) continue;
      // Glyph metrics are in units of the bucket size; size 14 from bucket 28 gives a factor of
      // 0.5.
      const float k = size / static_cast<float>(ag->bucket);
      const Rect r{x + g.x + ag->bearingX * k, baseline + (ag->bearingY - ag->height) * k,
                   ag->width * k, ag->height * k};
      ctx.AddRect(r, font.UvRect(*ag), color, font.atlas());
    }
  }
}

}  // namespace ui_internal
}  // namespace hs
