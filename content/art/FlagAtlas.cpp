/*
 * Paints all the flags into one square image and hands it out as a texture and as button sprites.
 * BuildAtlas goes through the designs, asks ColourAt which colour covers each pixel and writes it
 * into the flag's cell. Both the painting and FlagSprite find that cell through
 * FlagMaterial::CellOffset, which keeps buttons and cloths showing the same flag for the same
 * index.
 */
#include "content/art/FlagAtlas.h"

#include <cmath>

#include "content/art/Model.h"
#include "game/actors/FlagCloth.h"

namespace hs::art {

namespace {
constexpr int kCell = 64;
// The atlas edge in pixels: five columns of 64 make 320.
constexpr int kSide = kCell * FlagMaterial::kColumns;

// How a flag is drawn: a pattern over up to three colours.
enum class Pattern { Vertical3, Horizontal3, Cross, Diagonal, Circle, Horizontal2, Chevron };
struct FlagDesign {
  Pattern pattern;
  // Colours in the form Rgb takes. Cross, Diagonal, Circle and Horizontal2 use only a and b, so c
  // has no effect there.
  unsigned a, b, c;
};

// Picked to read apart at a glance on a small saddle cloth.
constexpr FlagDesign kDesigns[FlagMaterial::kCells] = {
    {Pattern::Horizontal3, 0xe8384f, 0xf7c331, 0xe8384f},
    {Pattern::Vertical3, 0x2d9cdb, 0xf4f1ea, 0xe8384f},
    {Pattern::Cross, 0x27ae60, 0xf4f1ea, 0x27ae60},
    {Pattern::Circle, 0xf4f1ea, 0xe8384f, 0xf4f1ea},
    {Pattern::Diagonal, 0x9b51e0, 0xf7c331, 0x9b51e0},
    {Pattern::Horizontal2, 0x26221f, 0xf2994a, 0x26221f},
    {Pattern::Chevron, 0x2d9cdb, 0xf7c331, 0x27ae60},
    {Pattern::Vertical3, 0x27ae60, 0xf7c331, 0xe8384f},
    {Pattern::Horizontal3, 0x2d9cdb, 0xf4f1ea, 0x2d9cdb},
    {Pattern::Cross, 0xe8384f, 0xf7c331, 0xe8384f},
    {Pattern::Circle, 0x26221f, 0xf7c331, 0x26221f},
    {Pattern::Diagonal, 0xe8384f, 0xf4f1ea, 0x2d9cdb},
    {Pattern::Horizontal2, 0xf4f1ea, 0x2d9cdb, 0xf4f1ea},
    {Pattern::Chevron, 0xe8384f, 0xf4f1ea, 0x26221f},
    {Pattern::Vertical3, 0xf2994a, 0xf4f1ea, 0x27ae60},
    {Pattern::Horizontal3, 0x26221f, 0xe8384f, 0xf7c331},
    {Pattern::Cross, 0x2d9cdb, 0xf7c331, 0x2d9cdb},
    {Pattern::Circle, 0x27ae60, 0xf4f1ea, 0x27ae60},
    {Pattern::Diagonal, 0xf7c331, 0x26221f, 0xf7c331},
    {Pattern::Horizontal2, 0xeb5fa0, 0xf4f1ea, 0xeb5fa0},
    {Pattern::Chevron, 0x26221f, 0xe8384f, 0xf4f1ea},
    {Pattern::Vertical3, 0x9b51e0, 0xf4f1ea, 0x9b51e0},
    {Pattern::Horizontal3, 0x27ae60, 0xf4f1ea, 0x9b51e0},
    {Pattern::Cross, 0x26221f, 0xf4f1ea, 0xe8384f},
    {Pattern::Circle, 0x2d9cdb, 0xf4f1ea, 0x2d9cdb},
};

// Which of the three colours covers the point (x, y) of a cell, both 0..1 (y down).
int ColourAt(Pattern p, float x, float y) {
  switch (p) {
    case Pattern::Vertical3: return x < 1 / 3.0f ? 0 : x < 2 / 3.0f ? 1 : 2;
    case Pattern::Horizontal3: return y < 1 / 3.0f ? 0 : y < 2 / 3.0f ? 1 : 2;
    // The upper half takes the second colour and the lower half the first.
    case Pattern::Horizontal2: return y < 0.5f ? 1 : 0;
    // The upright bar is centred at 0.4, left of the middle; the level bar is centred.
    case Pattern::Cross: return std::abs(x - 0.4f) < 0.1f || std::abs(y - 0.5f) < 0.1f ? 1 : 0;
    case Pattern::Diagonal: return std::abs(x - y) < 0.18f ? 1 : 0;
    case Pattern::Circle: return std::hypot(x - 0.5f, y - 0.5f) < 0.25f ? 1 : 0;
    // A triangle on the left edge, widest at mid height, where it reaches x = 0.45. At y = 0.25
    // the limit is 0.225, so x = 0.1 is inside it and x = 0.3 falls to the upper band.
    case Pattern::Chevron: return x < 0.45f * (1 - std::abs(2 * y - 1)) ? 0 : y < 0.5f ? 1 : 2;
  }
  return 0;
}

ImagePtr BuildAtlas() {
  ImagePtr image = Image::Create(kSide, kSide, 0xffffffffu);
  for (int i = 0; i < FlagMaterial::kCells; ++i) {
    const FlagDesign& d = kDesigns[i];
    const unsigned colours[3] = {d.a, d.b, d.c};
    // The cell the material's offset of flag i points at (offsets count image rows from 0).
    const Vec2 offset = FlagMaterial::CellOffset(i);
    // Rounded because the float product may land just under a whole pixel, and plain truncation
    // would then shift the cell by one.
    const int x0 = static_cast<int>(std::lround(offset.x * kSide));
    const int y0 = static_cast<int>(std::lround(offset.y * kSide));
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Sampling at pixel centres treats both edges alike: the first pixel is at 0.008 and the
        // last at 0.992.
        const float u = (static_cast<float>(x) + 0.5f) / kCell;
        const float v = (static_cast<float>(y) + 0.5f) / kCell;
        const Vec4 c = Rgb(colours[ColourAt(d.pattern, u, v)]);
        uint8_t* px = &image->rgba[(static_cast<size_t>(y0 + y) * kSide + (x0 + x)) * 4];
        px[0] = static_cast<uint8_t>(c.r * 255);
        px[1] = static_cast<uint8_t>(c.g * 255);
        px[2] = static_cast<uint8_t>(c.b * 255);
        px[3] = 255;
      }
    }
  }
  // Cells sit side by side: nearest sampling keeps a neighbour's colour off the edges.
  image->filterLinear = false;
  return image;
}
}  // namespace

const ImagePtr& FlagAtlas() {
  // Materials and sprites all share this one image.
  static const ImagePtr atlas = BuildAtlas();
  return atlas;
}

Sprite FlagSprite(int i) {
  const Vec2 o = FlagMaterial::CellOffset(i);
  Sprite sprite;
  sprite.texture = FlagAtlas();
  // Two corners, minimum then maximum, not a corner and a size.
  sprite.uvRect = {o.x, o.y, o.x + FlagMaterial::kCellSize, o.y + FlagMaterial::kCellSize};
  return sprite;
}

void UseFlagAtlas() {
  FlagMaterials& flags = FlagMaterials::Get();
  flags.bullFlagMat.atlas = FlagAtlas();
  flags.playerFlagMat.atlas = FlagAtlas();
}

}  // namespace hs::art
