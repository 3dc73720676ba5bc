/*
 * Rebuilds the UI draw list for a single image and compares the resulting quads with positions,
 * texture coordinates and colours worked out by hand. The fixture sets up the image and a texture;
 * a test changes their fields and calls Quads(), which builds the list anew. Corner 0 is the top
 * left and corner 2 the bottom right in screen pixels, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

using test::ExpectVecNear;

// A 200x100 image at the screen's centre: x 860..1060, y 490..590.
class ImageDrawTest : public test::UiTest {
 protected:
  ImageDrawTest() {
    Canvas& canvas = CreateCanvas("canvas");
    rt = &Box("image", CanvasRect(canvas), {200, 100});
    image = rt->gameObject().GetComponent<UiImage>();
    texture = std::make_shared<Image>();
    texture->width = 64;
    texture->height = 32;
    // Four bytes of 255 for each of the 64 by 32 pixels. The sprite is left for the tests that
    // need one to set.
    texture->rgba.assign(64 * 32 * 4, 255);
  }
  // Returns a reference to the UI's own list, not a copy. Call it again after changing the image,
  // and do not count on quads from an earlier call.
  const std::vector<Quad2D>& Quads() {
    ui().BuildDrawList();
    return ui().drawList().quads;
  }
  // Area of the drawn quads (each split along its 0-2 diagonal, as the renderer does).
  float DrawnArea() {
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
      // Half the cross product of two edges; the absolute value makes the winding irrelevant.
      return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    float area = 0;
    for (const Quad2D& q : Quads()) {
      area += tri(q.corners[0], q.corners[1], q.corners[2]) +
              tri(q.corners[0], q.corners[2], q.corners[3]);
    }
    return area;
  }
  RectTransform* rt = nullptr;
  UiImage* image = nullptr;
  ImagePtr texture;
};

TEST_F(ImageDrawTest, ASimpleImageIsOneQuadOfItsSpriteRegion) {
  // The region is the right half of the texture in u and the first half in v, so corner 0 must get
  // (0.5, 0) and corner 2 (1, 0.5).
  image->sprite = {texture, {0.5f, 0, 1, 0.5f}};
  image->color = {1, 0.5f, 0.25f, 1};
  const auto& quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  const Quad2D& q = quads[0];
  ExpectVecNear(q.corners[0], {860, 490});
  ExpectVecNear(q.corners[2], {1060, 590});
  ExpectVecNear(q.uv[0], {0.5f, 0});
  ExpectVecNear(q.uv[2], {1, 0.5f});
  EXPECT_EQ(q.texture, texture);
  EXPECT_EQ(q.color, Vec4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(q.clip.width, 0);
}

TEST_F(ImageDrawTest, LinearFillsCoverTheirShareFromTheOrigin) {
  struct Case {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    float amount;
    Vec2 topLeft, bottomRight;
  };
  using M = UiImage::FillMethod;
  // A quarter of 200 is 50, so a fill from the right starts at x 1060 - 50 = 1010. Three tenths of
  // 100 is 30, so one from the bottom starts at y 590 - 30 = 560.
  const Case cases[] = {
      {"from the left", M::Horizontal, UiImage::kLeft, 0.25f, {860, 490}, {910, 590}},
      {"from the right", M::Horizontal, UiImage::kRight, 0.25f, {1010, 490}, {1060, 590}},
      {"from the bottom", M::Vertical, UiImage::kBottom, 0.3f, {860, 560}, {1060, 590}},
      {"from the top", M::Vertical, UiImage::kTop, 0.3f, {860, 490}, {1060, 520}},
      {"over-full is full", M::Horizontal, UiImage::kLeft, 1.5f, {860, 490}, {1060, 590}},
  };
  image->type = UiImage::Type::Filled;
  image->sprite = {texture, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const auto& quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectVecNear(quads[0].corners[0], c.topLeft);
    ExpectVecNear(quads[0].corners[2], c.bottomRight);
    // The texture is cut with the rectangle, not squeezed into it.
    ExpectVecNear(quads[0].uv[0], (c.topLeft - Vec2(860, 490)) / Vec2(200, 100));
    // From the left, the far corner is (50, 100) into the image, which gives a texture coordinate
    // of (0.25, 1).
    ExpectVecNear(quads[0].uv[2], (c.bottomRight - Vec2(860, 490)) / Vec2(200, 100));
  }
  // An amount of zero or less yields no quad at all, not one without width.
  image->fillAmount = 0;
  EXPECT_TRUE(Quads().empty());
  image->fillAmount = -3;
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ImageDrawTest, ARadialFillSweepsItsShareOfTheRectangle) {
  rt->sizeDelta = {100, 100};  // square, so the share of the angle is the share of the area
  image->type = UiImage::Type::Filled;
  image->fillMethod = UiImage::FillMethod::Radial360;
  // Keep new amounts to multiples of an eighth: between those, even a square's share of area
  // differs from its share of angle. 0.625 must cover 6250 of 10,000.
  for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
    SCOPED_TRACE(amount);
    image->fillAmount = amount;
    EXPECT_NEAR(DrawnArea(), 100 * 100 * amount, 1);
  }
  // A quarter from the bottom, clockwise, is the lower-left quarter of the square.
  image->fillAmount = 0.25f;
  image->fillOrigin = UiImage::kRadialBottom;
  image->fillClockwise = true;
  for (const Quad2D& q : Quads()) {
    for (const Vec2& c : q.corners) {
      // The small tolerance allows for rounding on corners that lie exactly on the centre lines.
      EXPECT_LE(c.x, 960 + 1e-3f);
      EXPECT_GE(c.y, 540 - 1e-3f);
    }
  }
}

TEST_F(ImageDrawTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  image->sprite = {texture, {0, 0, 1, 1}};  // 64x32: 2 to 1
  // The widest 2 to 1 shape in a 200 by 200 square is 200 by 100. Centred on y 540, it runs from
  // 490 to 590.
  rt->sizeDelta = {200, 200};
  image->preserveAspect = true;
  const auto& quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  ExpectVecNear(quads[0].corners[0], {860, 490});
  ExpectVecNear(quads[0].corners[2], {1060, 590});
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, Vec2(64, 32));
}

TEST_F(ImageDrawTest, GraphicsAreDrawnParentsFirstThenSiblingsInOrder) {
  RectTransform& second = Box("second", *rt, {10, 10});
  RectTransform& first = Box("first", *rt, {10, 10});
  // first was created after second, so moving it to the front of the sibling list separates
  // sibling order from creation order.
  first.transform().SetSiblingIndex(0);
  image->color = {1, 0, 0, 1};
  first.gameObject().GetComponent<UiImage>()->color = {0, 1, 0, 1};
  second.gameObject().GetComponent<UiImage>()->color = {0, 0, 1, 1};
  // The tint multiplies the colour: (0, 0, 1, 1) times (1, 1, 1, 0.5) gives (0, 0, 1, 0.5).
  second.gameObject().GetComponent<UiImage>()->SetTint({1, 1, 1, 0.5f});
  const auto& quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(quads[1].color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(quads[2].color, Vec4(0, 0, 1, 0.5f));

  // An inactive object and a disabled graphic both drop out of the list, which leaves the parent's
  // quad.
  first.gameObject().SetActive(false);
  second.gameObject().GetComponent<UiImage>()->SetEnabled(false);
  EXPECT_EQ(Quads().size(), 1u);
}

}  // namespace
}  // namespace hs
