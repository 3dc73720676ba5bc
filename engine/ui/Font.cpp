/*
 * Loads a scalable face through FreeType, answers metrics from it and rasterises glyphs on demand
 * into one RGBA atlas packed in rows. Vertical metrics and advances are held per em and multiplied
 * by the requested size. GetGlyph picks a bucket, looks in glyphs_ and, on a miss, renders the
 * glyph, reserves a place and copies its coverage. Clearing a full atlas also empties glyphs_, so
 * glyph pointers and UVs obtained earlier become invalid. Growing it keeps the pointers valid but
 * changes the height UvRect divides by, so UVs must be computed again.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/Utf8.h"

namespace hs {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 2048;
// Blank border on each side of a glyph, which leaves two empty pixels between neighbours so that
// filtered sampling does not bleed.
constexpr int kPadding = 1;
// Must stay in ascending order: BucketFor takes the first entry that is large enough.
constexpr std::array<int, 10> kBuckets = {10, 14, 18, 24, 32, 42, 56, 72, 96, 128};

// Shared by every face and freed with the last of them, so no destruction order at exit
// can leave a face outliving its library.
struct Library {
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle) != 0) {
      Log::Error("Font: FreeType failed to start; text will not be drawn");
      handle = nullptr;
    }
  }
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
};

std::shared_ptr<Library> SharedLibrary() {
  // Weak, so this static does not itself keep FreeType alive; once the last face is gone, the next
  // Load starts it again.
  static std::weak_ptr<Library> weak;
  std::shared_ptr<Library> lib = weak.lock();
  if (!lib) {
    lib = std::make_shared<Library>();
    weak = lib;
  }
  return lib;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

ImagePtr NewAtlas(int width, int height) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image->rgba.size(); i += 4) {
    // White even where fully transparent, so interpolation at a glyph's edge changes only alpha
    // and leaves no dark fringe.
    image->rgba[i] = image->rgba[i + 1] = image->rgba[i + 2] = 255;
    image->rgba[i + 3] = 0;
  }
  return image;
}

}  // namespace

struct Font::Impl {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  ~Impl() {
    // A destructor's body runs before its members are destroyed, so the face is released while
    // `library` still holds FreeType open.
    if (face) FT_Done_Face(face);
  }
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->library = SharedLibrary();
  if (!impl->library->handle) return nullptr;
  const FT_Error error = FT_New_Face(impl->library->handle, path.c_str(), 0, &impl->face);
  if (error != 0 || !impl->face) {
    impl->face = nullptr;
    Log::Error("Font: cannot load '{}' (FreeType error {}); text in it will not be drawn", path,
               error);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
    Log::Error("Font: '{}' is not a scalable font; text in it will not be drawn", path);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  const FT_Face face = impl->face;
  // Face metrics come in font units. An ascender of 1536 in a 2048-unit em is stored as 0.75,
  // which is 15 at size 20.
  font->unitsPerEm_ = static_cast<float>(face->units_per_EM);
  font->ascender_ = static_cast<float>(face->ascender) / font->unitsPerEm_;
  font->descender_ = static_cast<float>(face->descender) / font->unitsPerEm_;
  font->lineHeight_ = static_cast<float>(face->height) / font->unitsPerEm_;
  font->hasKerning_ = FT_HAS_KERNING(face);
  font->impl_ = std::move(impl);
  font->atlas_ = NewAtlas(kAtlasWidth, kAtlasStartHeight);
  return font;
}

std::string Font::DefaultPath(bool bold) {
  if (!FcInit()) return {};
  FcPattern* pattern = FcNameParse(
      reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans:regular"));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string path;
  FcChar8* file = nullptr;
  // `file` points into `match`, so the path has to be copied before that pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  return path;
}

std::shared_ptr<Font> Font::Default(bool bold) {
  static std::shared_ptr<Font> cache[2];
  static bool tried[2] = {false, false};
  const int i = bold ? 1 : 0;
  if (!tried[i]) {
    // Set before the attempt, so a failed load is neither repeated nor logged again on later
    // calls.
    tried[i] = true;
    const std::string path = DefaultPath(bold);
    if (path.empty()) {
      Log::Error("Font: fontconfig found no font for DejaVu Sans; text is not drawn");
    } else {
      cache[i] = Load(path);
    }
  }
  return cache[i];
}

Font::~Font() = default;

float Font::LineHeight(float size) const {
  return lineHeight_ * size;
}
float Font::Ascender(float size) const {
  return ascender_ * size;
}
float Font::Descender(float size) const {
  return descender_ * size;
}

uint32_t Font::GlyphIndex(char32_t c) const {
  FT_UInt index = FT_Get_Char_Index(impl_->face, c);
  // Index 0 is the face's missing glyph. If the replacement character is absent too, the result
  // stays 0 and that glyph is drawn.
  if (index == 0) index = FT_Get_Char_Index(impl_->face, kReplacementChar);
  return index;
}

bool Font::HasGlyph(char32_t c) const {
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

float Font::Advance(char32_t c, float size) {
  // A tab is four spaces wide. It is tested first because IsControl would otherwise give it no
  // width.
  if (c == '\t') return 4 * Advance(' ', size);
  if (IsControl(c)) return 0;
  auto it = advancePerEm_.find(c);
  if (it == advancePerEm_.end()) {
    FT_Fixed advance = 0;
    // Unscaled advances are in font units, so one cached entry per character serves every size. A
    // failed query is cached as 0.
    if (FT_Get_Advance(impl_->face, GlyphIndex(c), FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    it = advancePerEm_.emplace(c, static_cast<float>(advance) / unitsPerEm_).first;
  }
  return it->second * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) {
  if (!hasKerning_ || IsControl(left) || IsControl(right)) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(impl_->face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNSCALED,
                     &delta) != 0) {
    return 0;
  }
  return static_cast<float>(delta.x) / unitsPerEm_ * size;
}

Vec2 Font::Measure(std::string_view utf8, float size) {
  const TextLayout layout = LayoutText(*this, DecodeUtf8(utf8), {size});
  return {layout.width, layout.height};
}

// Rounds up to a bucket: 20 gives 24, and sizes above 128 get 128.
int Font::BucketFor(float pixelSize) {
  for (int b : kBuckets) {
    if (static_cast<float>(b) >= pixelSize) return b;
  }
  return kBuckets.back();
}

bool Font::IsInAtlas(char32_t c, float pixelSize) const {
  // Blanks and glyphs that failed to render count as well, since GetGlyph stores zero-sized
  // entries for them.
  return glyphs_.count({BucketFor(pixelSize), c}) > 0;
}

Vec4 Font::UvRect(const AtlasGlyph& g) const {
  const float w = static_cast<float>(atlas_->width), h = static_cast<float>(atlas_->height);
  return {g.x / w, g.y / h, (g.x + g.width) / w, (g.y + g.height) / h};
}

void Font::ClearAtlas() {
  Log::Info("Font: the glyph atlas of '{}' is full; starting it again", path_);
  glyphs_.clear();
  // The assignment below replaces the whole Image in place, version included. Carrying the old
  // number on, plus one, lets holders of the same image notice the change.
  const uint64_t version = atlas_->version;
  *atlas_ = *NewAtlas(kAtlasWidth, kAtlasStartHeight);
  atlas_->version = version + 1;
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Fills a shelf from left to right, then opens the next one below the tallest glyph so far. In a
// 512-wide atlas with shelfX_ at 500, a 20-wide request moves down by shelfHeight_ and starts at x
// 0. `x` and `y` are written only on success.
bool Font::Reserve(int width, int height, int& x, int& y) {
  if (width > atlas_->width || height > kAtlasMaxHeight) return false;
  if (shelfX_ + width > atlas_->width) {
    shelfY_ += shelfHeight_;
    shelfX_ = shelfHeight_ = 0;
  }
  while (shelfY_ + height > atlas_->height) {
    if (atlas_->height >= kAtlasMaxHeight) return false;
    // Rows run top to bottom, so growing appends blank rows and keeps every glyph in place.
    atlas_->height *= 2;
    const size_t old = atlas_->rgba.size();
    atlas_->rgba.resize(static_cast<size_t>(atlas_->width) * atlas_->height * 4);
    for (size_t i = old; i < atlas_->rgba.size(); i += 4) {
      atlas_->rgba[i] = atlas_->rgba[i + 1] = atlas_->rgba[i + 2] = 255;
    }
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const Font::AtlasGlyph* Font::GetGlyph(char32_t c, float pixelSize) {
  const int bucket = BucketFor(pixelSize);
  const auto key = std::make_pair(bucket, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  AtlasGlyph glyph;
  glyph.bucket = bucket;
  const FT_Face face = impl_->face;
  if (IsControl(c) || c == ' ' || FT_Set_Pixel_Sizes(face, 0, bucket) != 0 ||
      FT_Load_Glyph(face, GlyphIndex(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
    // Cached with zero size, so a blank or failed glyph is not attempted again on the next draw.
    return &glyphs_.emplace(key, glyph).first->second;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.bearingX = static_cast<float>(face->glyph->bitmap_left);
  glyph.bearingY = static_cast<float>(face->glyph->bitmap_top);
  if (glyph.width == 0 || glyph.height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    glyph.width = glyph.height = 0;
    return &glyphs_.emplace(key, glyph).first->second;
  }

  int x = 0, y = 0;
  const int w = glyph.width + 2 * kPadding, h = glyph.height + 2 * kPadding;
  if (!Reserve(w, h, x, y)) {
    // One retry on an empty atlas. The rendered bitmap belongs to the face's glyph slot, so
    // clearing the atlas leaves it intact.
    ClearAtlas();
    if (!Reserve(w, h, x, y)) return nullptr;
  }
  glyph.x = x + kPadding;
  glyph.y = y + kPadding;
  for (int row = 0; row < glyph.height; ++row) {
    // Rows are `pitch` bytes apart, which can be more than the bitmap's width.
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* dst =
        &atlas_->rgba[(static_cast<size_t>(glyph.y + row) * atlas_->width + glyph.x) * 4];
    // Only alpha is written; the colour channels are already white.
    for (int col = 0; col < glyph.width; ++col) dst[col * 4 + 3] = src[col];
  }
  atlas_->Touch();
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace hs
