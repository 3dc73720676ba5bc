/*
 * Breaks text into lines greedily and records a pen position for each character. LayoutText splits
 * the text at newlines and passes each piece to a LineBuilder, which takes one word at a time with
 * the spaces before it, appends to an open line and moves that line into the result at each break.
 * The height is worked out last, from the number of lines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace hs {
namespace {

class LineBuilder {
 public:
  LineBuilder(Font& font, const TextLayoutSettings& s, TextLayout& out)
      : font_(font), s_(s), out_(out) {}

  void Paragraph(std::u32string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      size_t spaceEnd = i;
      while (spaceEnd < text.size() && text[spaceEnd] == ' ') ++spaceEnd;
      size_t wordEnd = spaceEnd;
      while (wordEnd < text.size() && text[wordEnd] != ' ') ++wordEnd;
      Word(text.substr(i, spaceEnd - i), text.substr(spaceEnd, wordEnd - spaceEnd));
      i = wordEnd;
    }
    // Runs for an empty paragraph too, so a blank line still takes up its height.
    Break();
  }

 private:
  bool Wraps() const { return s_.wrapWidth > 0; }

  float Width(std::u32string_view run, char32_t before) {
    float w = 0;
    for (char32_t c : run) {
      if (before) w += font_.Kerning(before, c, s_.size);
      w += font_.Advance(c, s_.size);
      before = c;
    }
    return w;
  }

  void Word(std::u32string_view spaces, std::u32string_view word) {
    if (Wraps() && !line_.glyphs.empty() && !word.empty()) {
      const float joined =
          line_.width + Width(spaces, Last()) + Width(word, spaces.empty() ? Last() : ' ');
      // With 80 used, a space of 5 and a word of 20, joined is 105, so a wrap width of 100 breaks
      // before the word.
      if (joined > s_.wrapWidth) {
        Break();
        spaces = {};
      }
    }
    for (char32_t c : spaces) Append(c);
    for (char32_t c : word) {
      // The check for glyphs puts at least one character on each line, even if the wrap width is
      // narrower than that character.
      if (Wraps() && !line_.glyphs.empty() &&
          line_.width + font_.Kerning(Last(), c, s_.size) + font_.Advance(c, s_.size) >
              s_.wrapWidth) {
        Break();
      }
      Append(c);
    }
  }

  char32_t Last() const { return line_.glyphs.empty() ? 0 : line_.glyphs.back().c; }

  void Append(char32_t c) {
    float x = line_.width;
    if (!line_.glyphs.empty()) x += font_.Kerning(Last(), c, s_.size);
    line_.glyphs.push_back({c, x});
    line_.width = x + font_.Advance(c, s_.size);
  }

  void Break() {
    out_.width = std::max(out_.width, line_.width);
    out_.lines.push_back(std::move(line_));
    // Moving the line leaves its width behind, which would shift the next line's start.
    line_ = {};
  }

  Font& font_;
  const TextLayoutSettings& s_;
  TextLayout& out_;
  LaidLine line_;
};

}  // namespace

TextLayout LayoutText(Font& font, std::u32string_view text, const TextLayoutSettings& settings) {
  TextLayout out;
  out.lineAdvance = font.LineHeight(settings.size) * settings.lineSpacing;
  if (text.empty()) return out;
  LineBuilder builder(font, settings, out);
  size_t start = 0;
  // Uses <= so that a final newline opens one more line: "a\n" has size 2, and the round starting
  // at 2 adds an empty line.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string_view::npos) end = text.size();
    std::u32string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    builder.Paragraph(paragraph);
    start = end + 1;
  }
  const size_t n = out.lines.size();
  // Non-empty text gives at least one line, so n - 1 cannot wrap. Three lines of height 10 at
  // spacing 1.5 make 10 + 15 * 2 = 40.
  out.height = font.LineHeight(settings.size) + out.lineAdvance * static_cast<float>(n - 1);
  return out;
}

}  // namespace hs
