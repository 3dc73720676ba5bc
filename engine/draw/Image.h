#pragma once
// A CPU-side RGBA8 picture shared between whoever draws into it (fonts, procedural art, decoded
// icons) and the renderer, which uploads it again whenever `version` changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace hs {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  uint64_t version = 1;       // bump after changing pixels
  bool filterLinear = true;
  bool repeat = false;        // wrap mode for tiled textures

  static std::shared_ptr<Image> Create(int width, int height, uint32_t fillRgba = 0xffffffff);
  void Touch() { ++version; }
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace hs
