#pragma once
// Internal to engine/ui: draws laid-out text into a layout-space box.
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/internal/DrawContext.h"

namespace hs::ui_internal {

void DrawTextBlock(DrawContext& ctx, Font& font, const TextLayout& layout, float size,
                   const Rect& box, TextAnchor alignment, bool truncate, Vec4 color);

}  // namespace hs::ui_internal
