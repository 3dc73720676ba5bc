#pragma once
// PNG decoding for pictures from outside the game (downloaded ad icons), with caps so that a
// hostile file can neither exhaust memory nor crash the decoder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/Image.h"

namespace hs {

struct PngLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
  size_t maxBytes = 8u << 20;  // of the encoded file, and of any one chunk in it
};

// RGBA8 pixels, rows top to bottom; null (with a warning) for data that is not a whole PNG
// within the limits.
ImagePtr PngDecode(std::span<const uint8_t> bytes, const PngLimits& limits = {});

}  // namespace hs
