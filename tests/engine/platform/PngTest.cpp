/*
 * Feeds PngDecode images built in memory and checks the pixels it returns and the data it refuses.
 * The refusal test cuts or patches copies of one valid file, with Crc and PutBigEndian keeping a
 * forged header consistent, and expects a null image and a warning each time.
 */
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Png.h"

namespace hs {
namespace {

// A PNG made by libspng itself, so the decoder is checked against an independent writer.
std::vector<uint8_t> Encode(int width, int height, uint8_t colorType,
                            const std::vector<uint8_t>& pixels) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = colorType;
  spng_set_ihdr(ctx, &ihdr);
  const int rc =
      spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(rc, 0) << spng_strerror(rc);
  size_t size = 0;
  int error = 0;
  // The buffer now belongs to the caller, so it is copied and freed separately from the context.
  auto* data = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &size, &error));
  std::vector<uint8_t> out(data, data + size);
  free(data);
  spng_ctx_free(ctx);
  return out;
}

// 3 x 2 pixels of 4 bytes make 24; the alpha values differ, so lost or premultiplied alpha would
// show.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,  // top row
    10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120,
};

// Bitwise CRC-32 as PNG uses it: 0u - (crc & 1u) is all ones for a set low bit and zero otherwise,
// which replaces a branch.
uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// 50000 is 0xC350 and is stored as 0, 0, 0xC3, 0x50.
void PutBigEndian(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(PngTest, AValidImageDecodesToItsRgbaPixels) {
  const auto png = Encode(3, 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, kPixels);
  const ImagePtr image = PngDecode(png);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->rgba, kPixels);
}

TEST(PngTest, OpaqueImagesGainFullAlpha) {
  const auto png = Encode(2, 1, SPNG_COLOR_TYPE_TRUECOLOR, {1, 2, 3, 4, 5, 6});
  const ImagePtr image = PngDecode(png);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rgba, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST(PngTest, BrokenOrOversizedDataIsRefusedWithAWarning) {
  Log::SetConsoleLevel(LogLevel::Error);
  const auto valid = Encode(3, 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, kPixels);

  std::vector<uint8_t> truncated(valid.begin(), valid.begin() + valid.size() * 2 / 3);

  // The header claims 50000 x 50000 pixels (10 GB decoded) with a correct checksum.
  std::vector<uint8_t> huge = valid;
  // Width sits at 16, height at 20 and the checksum at 29; it covers the 4-byte chunk type and 13
  // data bytes, hence 17 from offset 12.
  PutBigEndian(&huge[16], 50000);
  PutBigEndian(&huge[20], 50000);
  PutBigEndian(&huge[29], Crc(&huge[12], 17));

  std::vector<uint8_t> badCrc = valid;
  // The last 16 bytes are the image chunk's checksum and the 12-byte end chunk.
  badCrc[valid.size() - 20] ^= 0xff;  // inside the image data

  std::vector<uint8_t> garbage(4096);
  std::mt19937 random(7);
  for (auto& b : garbage) b = static_cast<uint8_t>(random());

  std::vector<uint8_t> signatureOnly(valid.begin(), valid.begin() + 8);

  // The valid image is 3 x 2, so each of the last three rows breaks just one limit.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PngLimits limits;
  } cases[] = {
      {"truncated", truncated, {}},
      {"huge dimensions", huge, {}},
      {"corrupt data", badCrc, {}},
      {"garbage", garbage, {}},
      {"signature only", signatureOnly, {}},
      {"empty", {}, {}},
      {"wider than allowed", valid, {2, 2, 1u << 20}},
      {"taller than allowed", valid, {3, 1, 1u << 20}},
      {"more bytes than allowed", valid, {64, 64, valid.size() - 1}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(PngDecode(c.bytes, c.limits), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PNG image refused")) << c.name;
  }
  Log::SetConsoleLevel(LogLevel::Info);
}

}  // namespace
}  // namespace hs
