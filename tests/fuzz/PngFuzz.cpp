// A downloaded icon on its way to the screen: the decoder with the icon limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Png.h"
#include "game/promo/PromoSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const hs::PngLimits limits = hs::PromoSettings::IconLimits();
  std::string why;
  const hs::ImagePtr image = hs::PngDecode({data, size}, limits, &why);
  if (!image) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 || image->width > limits.maxWidth ||
      image->height > limits.maxHeight ||
      static_cast<size_t>(image->width) * image->height > limits.maxPixels ||
      image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
    std::abort();
  }
  return 0;
}
