/*
 * Checks where RectTransform and Canvas put rectangles on screen and how screen points are turned
 * back into local ones. Layout runs upwards from the parent's lower-left corner in canvas units,
 * while screen rectangles and points run downwards from the upper-left corner in pixels, so y is
 * flipped between them. The canvas scale links the two units; it is 1 at 1920 by 1080, which the
 * tests that set no screen size assume.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

using test::ExpectRectNear;
using test::ExpectVecNear;
using LayoutTest = test::UiTest;

struct Placement {
  // Brace lists in the tables fill these in this order. Anchors are fractions of the parent and
  // the pivot a fraction of the rectangle itself; sizeDelta is added to the span between the
  // anchors, and anchoredPosition leads from the anchor to the pivot.
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
};

RectTransform& Placed(const char* name, RectTransform& parent, const Placement& p) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.sizeDelta = p.sizeDelta;
  rt.anchoredPosition = p.anchoredPosition;
  return rt;
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
  struct Case {
    const char* name;
    Placement p;
    Rect screen;
  };
  const Vec2 mid{0.5f, 0.5f};
  // In the lower-left case the bottom edge is 20 up and the box 100 high, so its screen top is
  // 1080 - 20 - 100 = 960. Stretched anchors span 1920, and a sizeDelta of -100 leaves 1820 with
  // 50 on either side.
  const Case cases[] = {
      {"centred", {mid, mid, mid, {200, 100}, {0, 0}}, {860, 490, 200, 100}},
      {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}}, {10, 960, 200, 100}},
      {"upper-right corner", {{1, 1}, {1, 1}, {1, 1}, {300, 50}, {-10, -10}}, {1610, 10, 300, 50}},
      {"stretched with margins", {{0, 0}, {1, 1}, mid, {-100, -40}, {0, 0}}, {50, 20, 1820, 1040}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}}, {0, 0, 1920, 120}},
      {"middle half, pivot left",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 100}, {0, 0}},
       {480, 490, 960, 100}},
      {"pivot upper-left at the centre",
       {mid, mid, {0, 1}, {200, 100}, {0, 0}},
       {960, 540, 200, 100}},
      {"offset upwards", {mid, mid, mid, {100, 100}, {0, 200}}, {910, 290, 100, 100}},
  };
  Canvas& canvas = CreateCanvas("canvas");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt = Placed(c.name, CanvasRect(canvas), c.p);
    ExpectRectNear(rt.ScreenRect(), c.screen);
    EXPECT_NEAR(rt.rect().width, c.screen.width, 1e-3f);
  }
}

TEST_F(LayoutTest, TheCanvasScalesFromItsReferenceResolution) {
  struct Case {
    const char* name;
    int width, height;
    Canvas::ScaleMode mode;
    float match;
    float scale;
  };
  using Mode = Canvas::ScaleMode;
  // With ScaleWithScreenSize the expected scale is the width ratio to the power 1 - match times
  // the height ratio to the power match. A 2400 by 1080 screen has ratios 1.25 and 1, so halfway
  // is the root of 1.25; the portrait phone has 0.5625 and 1.7778, which cancel to 1. Expand takes
  // the smaller ratio, so 720 by 1280 gives 720 / 1920 = 0.375.
  const Case cases[] = {
      {"reference size", 1920, 1080, Mode::ScaleWithScreenSize, 0.5f, 1},
      {"half size", 960, 540, Mode::ScaleWithScreenSize, 0.5f, 0.5f},
      {"default window", 1280, 720, Mode::ScaleWithScreenSize, 0.5f, 2.0f / 3.0f},
      {"wide, match width", 2400, 1080, Mode::ScaleWithScreenSize, 0, 1.25f},
      {"wide, match height", 2400, 1080, Mode::ScaleWithScreenSize, 1, 1},
      {"wide, halfway", 2400, 1080, Mode::ScaleWithScreenSize, 0.5f, std::sqrt(1.25f)},
      {"portrait phone, halfway", 1080, 1920, Mode::ScaleWithScreenSize, 0.5f, 1},
      {"constant pixel size", 1920, 1080, Mode::ConstantPixelSize, 0.5f, 2},
      {"expand, portrait", 720, 1280, Mode::Expand, 0.5f, 0.375f},
      {"expand, four by three", 800, 600, Mode::Expand, 0.5f, 800.0f / 1920},
      {"expand, too wide", 2560, 720, Mode::Expand, 0.5f, 2.0f / 3.0f},
      {"expand, reference shape", 2560, 1440, Mode::Expand, 0.5f, 4.0f / 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui().SetScreenSize(c.width, c.height);
    Canvas& canvas = CreateCanvas("canvas");
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    canvas.constantScale = 2;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    ExpectVecNear(canvas.size(), Vec2(c.width, c.height) / c.scale, 1e-2f);
    // A 200x100 box in the lower-right corner, 20 units in from both edges.
    RectTransform& box =
        Placed("box", CanvasRect(canvas), {{1, 0}, {1, 0}, {1, 0}, {200, 100}, {-20, 20}});
    const float s = c.scale;
    // 220 is the width plus the margin, 120 the height plus the margin. At 960 by 540 and scale
    // 0.5 the box is at 850, 480 and measures 100 by 50.
    ExpectRectNear(box.ScreenRect(), {c.width - 220 * s, c.height - 120 * s, 200 * s, 100 * s},
                   1e-2f);
    Destroy(canvas.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(LayoutTest, ChildrenLayInsideTheirParentsRectangleAndScale) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& parent =
      Placed("parent", CanvasRect(canvas), {{0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 100}});
  RectTransform& fill = CreateUiObject("fill", parent);
  fill.StretchToParent(10);
  RectTransform& corner = Placed("corner", parent, {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0}});
  ExpectRectNear(parent.ScreenRect(), {100, 680, 400, 300});
  ExpectRectNear(fill.ScreenRect(), {110, 690, 380, 280});
  ExpectRectNear(corner.ScreenRect(), {450, 680, 50, 50});

  parent.SetLocalScale({2, 2});  // about the parent's pivot, its lower-left corner
  // Doubled about its lower-left corner at 100, 980, the parent reaches up to 380 and right to
  // 900. The inset of 10 doubles too, which puts the fill at 120, 400.
  ExpectRectNear(fill.ScreenRect(), {120, 400, 760, 560});
  ExpectRectNear(corner.ScreenRect(), {800, 380, 100, 100});
  EXPECT_NEAR(fill.rect().width, 380, 1e-3f) << "scale does not change the layout size";
}

TEST_F(LayoutTest, WorldCornersRunFromLowerLeftClockwiseAndFollowRotation) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& rt = Placed("box", CanvasRect(canvas),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  auto corners = rt.GetWorldCorners();
  ExpectVecNear(corners[0], {860, 590});
  ExpectVecNear(corners[1], {860, 490});
  ExpectVecNear(corners[2], {1060, 490});
  ExpectVecNear(corners[3], {1060, 590});

  // A quarter turn about z is counter-clockwise on screen: the lower-left corner swings right.
  rt.transform().SetLocalEulerAngles({0, 0, 90});
  corners = rt.GetWorldCorners();
  // From the centre at 960, 540 the lower-left corner lay 100 left and 50 down; turned, it lies 50
  // right and 100 down, at 1010, 640. ScreenRect is the upright box around the turned corners, so
  // width and height change places.
  ExpectVecNear(corners[0], {1010, 640});
  ExpectVecNear(corners[2], {910, 440});
  ExpectRectNear(rt.ScreenRect(), {910, 440, 100, 200});
}

TEST_F(LayoutTest, ScreenPointsBecomeLocalPointsRelativeToThePivot) {
  struct Case {
    const char* name;
    int screenW, screenH;
    Placement p;
    float zDegrees;
    Vec2 screenPoint;
    Vec2 local;
  };
  const Vec2 mid{0.5f, 0.5f};
  const Placement centred{mid, mid, mid, {200, 100}, {0, 0}};
  // The offset from the pivot is flipped in y, divided by the canvas scale and turned back by the
  // rotation. At half scale the pivot is at 480, 270, so the point 530, 295 is 50 right and 25
  // down, or 100, -50 in canvas units. In the quarter turn the point 100 above the pivot lies on
  // the rectangle's own x axis.
  const Case cases[] = {
      {"centre of a centred pivot", 1920, 1080, centred, 0, {960, 540}, {0, 0}},
      {"upper-right corner", 1920, 1080, centred, 0, {1060, 490}, {100, 50}},
      {"pivot lower-left, centre",
       1920,
       1080,
       {mid, mid, {0, 0}, {200, 100}, {0, 0}},
       0,
       {1060, 490},
       {100, 50}},
      {"pivot upper-right, lower-left corner",
       1920,
       1080,
       {mid, mid, {1, 1}, {200, 100}, {0, 0}},
       0,
       {760, 640},
       {-200, -100}},
      {"anchored lower-left of the screen",
       1920,
       1080,
       {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0}},
       0,
       {50, 1030},
       {50, 50}},
      {"outside the rectangle still converts",
       1920,
       1080,
       {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0}},
       0,
       {300, 1080},
       {300, 0}},
      {"stretched, half-scale canvas",
       960,
       540,
       {{0, 0}, {1, 1}, mid, {0, 0}, {0, 0}},
       0,
       {960, 0},
       {960, 540}},
      {"half-scale canvas", 960, 540, centred, 0, {530, 295}, {100, -50}},
      {"quarter turn", 1920, 1080, centred, 90, {960, 440}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui().SetScreenSize(c.screenW, c.screenH);
    Canvas& canvas = CreateCanvas("canvas");
    RectTransform& rt = Placed("rect", CanvasRect(canvas), c.p);
    rt.transform().SetLocalEulerAngles({0, 0, c.zDegrees});
    const auto local = ScreenPointToLocalPointInRectangle(rt, c.screenPoint);
    ASSERT_TRUE(local.has_value());
    ExpectVecNear(*local, c.local, 1e-2f);
    Destroy(canvas.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(LayoutTest, AFlattenedRectangleHasNoLocalPoints) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& rt = Placed("rect", CanvasRect(canvas),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  // With no width left the scale cannot be undone, so there is no answer even for a point on the
  // pivot.
  rt.SetLocalScale({0, 1});
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(rt, {960, 540}).has_value());
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {960, 540}));
}

TEST_F(LayoutTest, SettingTheScreenPositionMovesTheAnchoredPosition) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& a =
      Placed("a", CanvasRect(canvas), {{0, 1}, {0, 1}, {0.5f, 0.5f}, {80, 80}, {100, -100}});
  RectTransform& b =
      Placed("b", CanvasRect(canvas), {{1, 0}, {1, 0}, {0.5f, 0.5f}, {80, 80}, {-300, 300}});
  ExpectVecNear(a.ScreenPosition(), {100, 100});
  b.SetScreenPosition(a.ScreenPosition());
  ExpectVecNear(b.ScreenPosition(), {100, 100});
  // b is anchored at the lower-right corner, which is 1920, 0 when counted upwards. The target is
  // 100 from the left and 980 from the bottom, which gives 100 - 1920 = -1820 and 980.
  ExpectVecNear(b.anchoredPosition, {-1820, 980});
}

}  // namespace
}  // namespace hs
