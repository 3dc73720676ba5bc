#pragma once
// A TrueType font rasterised by FreeType into one glyph atlas per font.
//
// Metrics scale linearly with the size asked for, in whatever unit the caller uses (layout
// units or pixels), so measuring text never depends on the screen. Glyph bitmaps are made on
// demand at a few pixel-size buckets; a text is drawn from the smallest bucket at least as
// large as its on-screen size. The atlas is white with the coverage in alpha, for the draw
// list to tint.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/draw/Image.h"

namespace hs {

class Font {
 public:
  // Null, with an error in the log, when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans (regular or bold), found through fontconfig and loaded once per process:
  // whatever the system's configuration offers for it when DejaVu itself is not installed.
  // Null when fontconfig finds no font at all.
  static std::shared_ptr<Font> Default(bool bold = false);
  // The file fontconfig chooses for DejaVu Sans, regular or bold; empty when it has none.
  static std::string DefaultPath(bool bold = false);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }

  // Distance between baselines, and the extent above (ascender > 0) and below
  // (descender < 0) the baseline, for a font of `size`.
  float LineHeight(float size) const;
  float Ascender(float size) const;
  float Descender(float size) const;
  // Pen advance of one character; unprintable control characters advance nothing.
  float Advance(char32_t c, float size);
  // Adjustment between two neighbouring characters (usually zero or negative).
  float Kerning(char32_t left, char32_t right, float size);
  bool HasGlyph(char32_t c) const;
  // Widest line and total height of a UTF-8 text split at '\n', without wrapping.
  Vec2 Measure(std::string_view utf8, float size);

  // A glyph's bitmap in the atlas, in pixels of its bucket.
  struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels; zero size for blanks
    float bearingX = 0, bearingY = 0;         // bitmap's left edge and top above the baseline
    int bucket = 0;                           // the pixel size it was rasterised at
  };
  // Rasterises on first use. Null only when the atlas cannot take it.
  const AtlasGlyph* GetGlyph(char32_t c, float pixelSize);
  // Whether the glyph is already in the atlas at the bucket for `pixelSize`.
  bool IsInAtlas(char32_t c, float pixelSize) const;
  // u0, v0, u1, v1 of a glyph in the current atlas.
  Vec4 UvRect(const AtlasGlyph& g) const;
  const ImagePtr& atlas() const { return atlas_; }
  static int BucketFor(float pixelSize);

 private:
  struct Impl;
  Font() = default;
  uint32_t GlyphIndex(char32_t c) const;
  bool Reserve(int width, int height, int& x, int& y);
  void ClearAtlas();

  std::string path_;
  std::unique_ptr<Impl> impl_;
  float unitsPerEm_ = 1, ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  bool hasKerning_ = false;
  std::unordered_map<char32_t, float> advancePerEm_;
  std::map<std::pair<int, char32_t>, AtlasGlyph> glyphs_;
  ImagePtr atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace hs
