// The icon drawn from code, at the sizes the desktop uses: a round badge, clear outside it,
// with the bull's white horns and dark head on the red.
#include <gtest/gtest.h>

#include "app/icon/GameIcon.h"

namespace hs::test {
namespace {

TEST(GameIcon, IsARoundBadgeWithHornsAtEverySize) {
  for (int size : {16, 32, 64, 256}) {
    SCOPED_TRACE(size);
    const Image icon = GameIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), size_t(size) * size * 4);
    auto at = [&](int x, int y) { return &icon.rgba[(size_t(y) * size + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0) << "the corners are clear";
    EXPECT_EQ(at(size - 1, size - 1)[3], 0);
    EXPECT_EQ(at(size / 2, size / 8)[3], 255) << "the badge is opaque";
    int white = 0, dark = 0, red = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = at(x, y);
        if (p[3] < 255) continue;
        if (p[0] > 220 && p[1] > 220 && p[2] > 200) ++white;
        if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
        if (p[0] > 170 && p[1] < 60 && p[2] < 60) ++red;
      }
    }
    const int area = size * size;
    EXPECT_GT(white, area / 100) << "horns";
    EXPECT_GT(dark, area / 30) << "the head";
    EXPECT_GT(red, area / 5) << "the badge";
  }
}

}  // namespace
}  // namespace hs::test
