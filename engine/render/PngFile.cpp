/*
 * Checks that the pixel buffer covers the stated size, then encodes it through libspng straight
 * into an open file. Each failure is logged with the path and returns false, and the smart
 * pointers release the encoder and the file on every exit.
 */
#include "engine/render/PngFile.h"

#include <spng.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace hs {

bool SavePng(const Image& image, const std::string& path) {
  // Negative sizes become 0 before the cast, which would otherwise turn them into huge values. At
  // four bytes per pixel, a 2x2 image needs 16 bytes.
  const size_t bytes = size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0)) * 4;
  if (bytes == 0 || image.rgba.size() < bytes) {
    Log::Error("SavePng '{}': the image ({}x{}, {} bytes) is empty or short", path, image.width,
               image.height, image.rgba.size());
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    Log::Error("SavePng: cannot open '{}' for writing", path);
    return false;
  }
  // Declared after the file, so it is freed before the file it writes to is closed.
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                     &spng_ctx_free);
  spng_ihdr ihdr = {};
  ihdr.width = uint32_t(image.width);
  ihdr.height = uint32_t(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int err = spng_set_png_file(ctx.get(), file.get());
  if (!err) err = spng_set_ihdr(ctx.get(), &ihdr);
  if (!err) {
    err =
        spng_encode_image(ctx.get(), image.rgba.data(), bytes, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  if (err) {
    Log::Error("SavePng '{}': {}", path, spng_strerror(err));
    return false;
  }
  // Buffered bytes may fail to reach the disk only now, and the result of the closing fclose is
  // discarded.
  if (std::fflush(file.get()) != 0) {
    Log::Error("SavePng: writing '{}' failed", path);
    return false;
  }
  return true;
}

}  // namespace hs
