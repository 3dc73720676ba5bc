#include "engine/platform/Png.h"

#include <spng.h>

#include <memory>

#include "engine/core/Log.h"

namespace hs {

namespace {
struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

ImagePtr PngDecode(std::span<const uint8_t> bytes, const PngLimits& limits, std::string* why) {
  const auto Refuse = [why](const char* reason) -> ImagePtr {
    if (why)
      *why = reason;
    else
      Log::Warning("PNG image refused: {}", reason);
    return nullptr;
  };
  if (bytes.empty()) return Refuse("no data");
  if (bytes.size() > limits.maxBytes) return Refuse("the file is larger than allowed");
  if (limits.maxWidth <= 0 || limits.maxHeight <= 0) return Refuse("no size is allowed");
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) return Refuse("the decoder could not start");
  spng_ctx* c = ctx.get();
  int rc = spng_set_image_limits(c, static_cast<uint32_t>(limits.maxWidth),
                                 static_cast<uint32_t>(limits.maxHeight));
  if (rc == 0) rc = spng_set_chunk_limits(c, limits.maxBytes, limits.maxBytes);
  if (rc == 0) rc = spng_set_png_buffer(c, bytes.data(), bytes.size());
  spng_ihdr header{};
  if (rc == 0) rc = spng_get_ihdr(c, &header);
  size_t size = 0;
  if (rc == 0) rc = spng_decoded_image_size(c, SPNG_FMT_RGBA8, &size);
  if (rc != 0) return Refuse(spng_strerror(rc));
  if (static_cast<size_t>(header.width) * header.height > limits.maxPixels) {
    return Refuse("the image has more pixels than allowed");
  }
  if (size != static_cast<size_t>(header.width) * header.height * 4) {
    return Refuse("the decoded size does not match the header");
  }
  auto image = std::make_shared<Image>();
  image->rgba.resize(size);
  rc = spng_decode_image(c, image->rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (rc != 0) return Refuse(spng_strerror(rc));
  image->width = static_cast<int>(header.width);
  image->height = static_cast<int>(header.height);
  return image;
}

}  // namespace hs
