/*
 * Builds shared pictures filled with a single colour; a width or height of zero or less gives a
 * warning and a 0x0 picture, not a null pointer.
 */
#include "engine/draw/Image.h"

#include "engine/core/Log.h"

namespace hs {

std::shared_ptr<Image> Image::Create(int width, int height, uint32_t fillRgba) {
  auto image = std::make_shared<Image>();
  if (width <= 0 || height <= 0) {
    Log::Warning("Image::Create: size {}x{} is empty; making an empty image", width, height);
    return image;
  }
  image->width = width;
  image->height = height;
  // The cast comes first so the whole product is computed in size_t, not int.
  image->rgba.resize(static_cast<size_t>(width) * height * 4);
  // 0xRRGGBBAA, so a literal reads like the colour it is.
  const uint8_t px[4] = {uint8_t(fillRgba >> 24), uint8_t(fillRgba >> 16), uint8_t(fillRgba >> 8),
                         uint8_t(fillRgba)};
  for (size_t i = 0; i < image->rgba.size(); i += 4) {
    for (int c = 0; c < 4; ++c) image->rgba[i + c] = px[c];
  }
  return image;
}

}  // namespace hs
