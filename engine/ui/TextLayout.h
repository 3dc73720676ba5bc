#pragma once
// Breaking a text into lines and placing its characters on them, in the units of the size.
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace hs {

struct TextLayoutSettings {
  float size = 14;
  float wrapWidth = 0;  // 0 or less: lines break only at '\n'
  float lineSpacing = 1;
};

struct LaidGlyph {
  char32_t c;
  float x;  // pen position from the start of the line
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  float width = 0;        // the widest line
  float height = 0;       // first line's top to last line's bottom
  float lineAdvance = 0;  // baseline to baseline
};

// Wrapping breaks at spaces and drops the spaces at the break; a word wider than the
// wrap width is broken between characters. An empty text has no lines.
TextLayout LayoutText(Font& font, std::u32string_view text, const TextLayoutSettings& settings);

}  // namespace hs
