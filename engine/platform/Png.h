#pragma once
// PNG decoding for pictures from outside the game (downloaded ad icons), with caps so that a
// hostile file can neither exhaust memory nor crash the decoder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/draw/Image.h"

namespace hs {

struct PngLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
  size_t maxBytes = 8u << 20;  // of the encoded file, and of any one chunk in it
  // width * height: bounds the decoded buffer whatever the compressed data claims to unpack to.
  size_t maxPixels = 2048u * 2048u;
};

// RGBA8 pixels, rows top to bottom; null for data that is not a whole PNG within the limits,
// with a warning, or with the reason in `*why` (and no warning) when `why` is given.
ImagePtr PngDecode(std::span<const uint8_t> bytes, const PngLimits& limits = {},
                   std::string* why = nullptr);

}  // namespace hs
