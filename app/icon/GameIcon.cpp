#include "app/icon/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace hs {
namespace {

struct Colour {
  float r, g, b, a;
};

// Coverage of a pixel by a shape given as a signed distance (negative inside), in pixels:
// a one-pixel ramp smooths the edge at every size.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

// A horn: a quarter circle from the side of the head out and up to its tip, tapering.
float Horn(float x, float y, float side, float px) {
  const float cx = 0.5f + side * 0.42f, cy = 0.54f, radius = 0.26f;
  const float dx = (x - cx) * side, dy = y - cy;
  const float angle = std::atan2(-dy, dx);  // pi towards the head, pi/2 up
  constexpr float kPi = 3.14159265f;
  if (angle < kPi / 2 - 0.05f) return 1.0f;
  const float t = std::clamp((kPi - angle) / (kPi / 2), 0.0f, 1.0f);  // 0 at the head
  // Never thinner than a pixel, so the smallest icons still show their horns.
  const float thickness = std::max(0.075f * (1.0f - 0.8f * t), px);
  return std::abs(std::sqrt(dx * dx + dy * dy) - radius) - thickness;
}

void Blend(float* out, const Colour& c, float cover) {
  const float a = c.a * cover;
  out[0] = out[0] * (1 - a) + c.r * a;
  out[1] = out[1] * (1 - a) + c.g * a;
  out[2] = out[2] * (1 - a) + c.b * a;
  out[3] = out[3] + a * (1 - out[3]);
}

}  // namespace

Image GameIcon(int size) {
  Image image;
  size = std::max(size, 1);
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  const float px = 1.0f / static_cast<float>(size);
  constexpr Colour kBadge{0.78f, 0.12f, 0.14f, 1}, kRim{0.98f, 0.78f, 0.22f, 1},
      kHead{0.12f, 0.09f, 0.08f, 1}, kHorn{0.97f, 0.95f, 0.9f, 1}, kEye{0.98f, 0.78f, 0.22f, 1};
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * px, y = (static_cast<float>(j) + 0.5f) * px;
      float pixel[4] = {0, 0, 0, 0};
      const float badge = Ellipse(x, y, 0.5f, 0.5f, 0.48f, 0.48f) / px;
      Blend(pixel, kRim, Coverage(badge));
      Blend(pixel, kBadge, Coverage(badge + 0.04f / px));
      for (float side : {-1.0f, 1.0f}) Blend(pixel, kHorn, Coverage(Horn(x, y, side, px) / px));
      const float skull = Ellipse(x, y, 0.5f, 0.56f, 0.2f, 0.17f);
      const float muzzle = Ellipse(x, y, 0.5f, 0.72f, 0.13f, 0.1f);
      Blend(pixel, kHead, Coverage(std::min(skull, muzzle) / px));
      for (float side : {-1.0f, 1.0f})
        Blend(pixel, kEye, Coverage(Ellipse(x, y, 0.5f + side * 0.09f, 0.54f, 0.03f, 0.03f) / px));
      uint8_t* out = &image.rgba[(static_cast<size_t>(j) * size + i) * 4];
      // Stored straight, not premultiplied, as PNG and SDL expect.
      const float alpha = pixel[3];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>(std::lround(255 * std::clamp(pixel[c], 0.0f, 1.0f)));
      out[3] = static_cast<uint8_t>(std::lround(255 * std::clamp(alpha, 0.0f, 1.0f)));
    }
  }
  return image;
}

}  // namespace hs
