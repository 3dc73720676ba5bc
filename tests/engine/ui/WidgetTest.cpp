/*
 * Presses, drags and sets widget values on a simulated screen, then checks the value each widget
 * holds, where its parts end up and what its listeners heard. The slider and scroll view fixtures
 * build their widget in the constructor, so a test starts from a fresh one; the toggle test builds
 * its own world. Input goes to the UiSystem as down, move and up calls in screen pixels with one
 * pointer id, and it is the press that decides which widget the later moves drive. Results are
 * read back at once, mostly with no frame run in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

using test::ExpectVecNear;

// A 400x40 slider across the screen's centre (x 760..1160) with a fill and a handle.
class SliderTest : public test::UiTest {
 protected:
  // Fill and handle area both stretch over the slider's full 400x40, so a fraction of the range is
  // the same fraction of their width. The listener goes on last and records into `heard` what the
  // tests themselves cause.
  SliderTest() {
    Canvas& canvas = CreateCanvas("canvas");
    RectTransform& rt = Box("slider", CanvasRect(canvas), {400, 40});
    slider = &rt.gameObject().AddComponent<Slider>();
    RectTransform& fill = CreateUiObject("fill", rt);
    fill.StretchToParent();
    fill.gameObject().AddComponent<UiImage>();
    RectTransform& area = CreateUiObject("handle area", rt);
    area.StretchToParent();
    RectTransform& handle = Box("handle", area, {20, 40});
    handle.sizeDelta = {20, 0};
    slider->fillRect = &fill;
    slider->handleRect = &handle;
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
  // Screen x at a fraction of the track: 0.25 gives 860. Fractions outside 0..1 are allowed and
  // give points beyond the ends, such as 360 for -1, which the clamping checks use.
  static float X(float fraction) { return 760 + 400 * fraction; }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

// A press sets the value at once, without waiting for a move. The release happens where the last
// move ended, so it must add no fifth report.
TEST_F(SliderTest, PressingAndDraggingSetTheValueAndClampIt) {
  ui().PointerDown(0, {X(0.25f), 540});
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  ui().PointerMove(0, {X(0.75f), 600});  // off the slider vertically: still dragging it
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  ui().PointerMove(0, {X(3), 540});
  EXPECT_EQ(slider->value(), 1);
  ui().PointerMove(0, {X(-1), 540});
  EXPECT_EQ(slider->value(), 0);
  ui().PointerUp(0, {X(-1), 540});
  // Asserted, not just expected, because the lines below index into `heard`.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
  EXPECT_NEAR(heard[1], 0.75f, 1e-4f);
  EXPECT_EQ(heard[2], 1);
  EXPECT_EQ(heard[3], 0);
}

// At 0.4 the fill covers 0.4 * 400 = 160 pixels and the handle's centre sits at 760 + 160 = 920.
TEST_F(SliderTest, TheFillAndHandleFollowTheValue) {
  slider->SetValue(0.4f);
  EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.4f, 1e-5f);
  EXPECT_NEAR(slider->fillRect->ScreenRect().width, 160, 1e-3f);
  EXPECT_NEAR(slider->handleRect->ScreenPosition().x, X(0.4f), 1e-3f);
}

TEST_F(SliderTest, RangesDirectionsAndWholeNumbers) {
  struct Case {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    Slider::Direction direction;
    Vec2 press;
    float value;
  };
  using D = Slider::Direction;
  const Case cases[] = {
      {"range 10..20", 10, 20, false, D::LeftToRight, {X(0.5f), 540}, 15},
      {"whole numbers round", 0, 10, true, D::LeftToRight, {X(0.33f), 540}, 3},
      {"right to left", 0, 1, false, D::RightToLeft, {X(0.25f), 540}, 0.75f},
      // Vertical: the 40-unit-high track runs from y 560 (bottom) to 520 (top) on screen.
      {"bottom to top", 0, 1, false, D::BottomToTop, {X(0.9f), 550}, 0.25f},
      {"top to bottom", 0, 1, false, D::TopToBottom, {X(0.9f), 550}, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One slider serves all the cases, so its old value carries over: the 15 from the first lies
    // outside the second's 0..10. The value is therefore checked after the press has set it anew.
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    slider->direction = c.direction;
    ui().PointerDown(0, c.press);
    ui().PointerUp(0, c.press);
    EXPECT_NEAR(slider->value(), c.value, 1e-4f);
  }
}

// From 0, setting 5 clamps to 1 and is reported; setting 1 again changes nothing and stays silent.
// NaN ends at the minimum, reported as 0, and the last call changes the value without a report.
TEST_F(SliderTest, SetValueClampsAndReportsOnlyChanges) {
  slider->SetValue(5);
  EXPECT_EQ(slider->value(), 1);
  slider->SetValue(1);
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 0);
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{1, 0}));
}

// The value starts at 0, so a press or drag that got through would show as 0.5 or 0.8.
TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
  slider->SetInteractable(false);
  ui().PointerDown(0, {X(0.5f), 540});
  ui().PointerMove(0, {X(0.8f), 540});
  ui().PointerUp(0, {X(0.8f), 540});
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(heard.empty());
}

// A 400x400 view at the screen's centre (y 340..740) over 1000-unit-tall content whose top
// starts at the view's top.
class ScrollRectTest : public test::UiTest {
 protected:
  // The content hangs from the view's top edge, so its anchored y is the distance scrolled down.
  // It can travel 1000 - 400 = 600 units; the normalized position is 1 at the top and 0 at the
  // bottom.
  ScrollRectTest() {
    Canvas& canvas = CreateCanvas("canvas");
    view = &Box("view", CanvasRect(canvas), {400, 400});
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    content = &CreateUiObject("content", *view);
    content->Place({0.5f, 1}, {400, 1000});
    scroll->content = content;
    scroll->horizontal = false;
  }
  // Two moves, halfway and then to the end, so the scrolling has to add up over a drag. `from`
  // must lie over the view, or the press would not take hold of it.
  void Drag(Vec2 from, Vec2 to) {
    ui().PointerDown(0, from);
    ui().PointerMove(0, (from + to) * 0.5f);
    ui().PointerMove(0, to);
    ui().PointerUp(0, to);
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

// The cases run in order on one view, each starting where the last ended. Moving up 300 of the 600
// units gives 1 - 300 / 600 = 0.5; the 2000-pixel drags overshoot and are held at 600 and 0.
TEST_F(ScrollRectTest, DraggingScrollsAndStopsAtTheEnds) {
  struct Case {
    const char* name;
    float dragUp;  // screen pixels the pointer moves up
    float contentY;
    float normalized;
  };
  const Case cases[] = {
      {"part way", 300, 300, 0.5f},
      {"past the bottom end", 2000, 600, 0},
      {"back past the top end", -2000, 0, 1},
  };
  ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag({960, 540}, {1000, 540 - c.dragUp});  // the sideways part is ignored
    ExpectVecNear(content->anchoredPosition, {0, c.contentY});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4f);
  }
}

// The content's y is (1 - position) * 600, so 0.25 gives 450. The 7 is clamped to 1, and listeners
// hear the clamped value.
TEST_F(ScrollRectTest, ThePositionCanBeSetAndIsReported) {
  std::vector<Vec2> heard;
  scroll->onValueChanged.AddListener([&](Vec2 p) { heard.push_back(p); });
  scroll->SetVerticalNormalizedPosition(0.25f);
  ExpectVecNear(content->anchoredPosition, {0, 450});
  scroll->SetVerticalNormalizedPosition(7);
  ExpectVecNear(content->anchoredPosition, {0, 0});
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0].y, 0.25f, 1e-4f);
  EXPECT_NEAR(heard[1].y, 1, 1e-4f);

  // Centring a cell 800 units down the content scrolls it into the middle of the view.
  RectTransform& cell = Box("cell", *content, {100, 100}, {0, 500 - 800});
  // Centring needs the cell's 800 units less half the view, 800 - 200 = 600, which is just the end
  // of the travel. The cell's centre then lies at 340 + 800 - 600 = 540.
  scroll->ScrollTo(cell);
  ExpectVecNear(content->anchoredPosition, {0, 600});  // as far as the clamp allows
  EXPECT_NEAR(cell.ScreenPosition().y, 540, 1e-3f);
}

// With 200 units of content in a 400-unit view there is nothing to scroll, so neither dragging
// down nor dragging up may leave it displaced.
TEST_F(ScrollRectTest, ContentSmallerThanTheViewRestsAtTheTop) {
  content->sizeDelta = {400, 200};
  Drag({960, 540}, {960, 800});
  ExpectVecNear(content->anchoredPosition, {0, 0});
  Drag({960, 540}, {960, 200});
  ExpectVecNear(content->anchoredPosition, {0, 0});
}

// The full-screen backdrop on the lower canvas gives a pointer that misses the clipped cell
// something definite to hit.
TEST_F(ScrollRectTest, ContentOutsideTheViewIsClippedForDrawingAndPointers) {
  Canvas& below = CreateCanvas("below", -1);
  RectTransform& backdrop = CreateUiObject("backdrop", CanvasRect(below));
  backdrop.StretchToParent();
  backdrop.gameObject().AddComponent<UiImage>();
  // A cell whose upper half is inside the view: it spans y 690..790 on screen.
  RectTransform& cell = Box("cell", *content, {100, 100}, {0, 500 - 400});
  cell.gameObject().GetComponent<UiImage>()->color = {1, 0, 0, 1};

  // The cell's red is what picks its quad out of the draw list.
  const DrawList2D& list = ui().drawList();
  const Quad2D* drawn = nullptr;
  for (const Quad2D& q : list.quads) {
    if (q.color == Vec4(1, 0, 0, 1)) drawn = &q;
  }
  ASSERT_NE(drawn, nullptr);
  test::ExpectRectNear(drawn->clip, {760, 340, 400, 400});

  // Both points are inside the cell's own rectangle, but the view ends at y 740: 720 reaches the
  // cell and 760 falls through to the backdrop.
  EXPECT_EQ(ui().Raycast({960, 720}), &cell.gameObject());
  EXPECT_EQ(ui().Raycast({960, 760}), &backdrop.gameObject());
}

// The toggle shows one of two pictures, `graphic` while on and `offGraphic` while off, and reports
// each flip.
TEST(ToggleTest, AClickFlipsItAndShowsTheCheckmark) {
  World world;
  UiSystem::Get().SetScreenSize(1920, 1080);
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& rt = CreateUiObject("toggle", *canvas.gameObject().GetComponent<RectTransform>());
  rt.gameObject().AddComponent<UiImage>();
  Toggle& toggle = rt.gameObject().AddComponent<Toggle>();
  RectTransform& mark = CreateUiObject("mark", rt);
  UiImage& check = mark.gameObject().AddComponent<UiImage>();
  // The mark, like the off picture below, takes no pointer hits, so a click lands on the toggle's
  // own image and not on a picture over it.
  check.raycastTarget = false;
  toggle.graphic = &check;
  UiImage& off = CreateUiObject("off", rt).gameObject().AddComponent<UiImage>();
  off.raycastTarget = false;
  toggle.offGraphic = &off;
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  world.RunFrames(1);
  EXPECT_FALSE(check.enabled());
  EXPECT_TRUE(off.enabled());

  UiSystem::Get().PointerDown(0, {960, 540});
  UiSystem::Get().PointerUp(0, {960, 540});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  EXPECT_FALSE(off.enabled());
  UiSystem::Get().PointerDown(0, {960, 540});
  UiSystem::Get().PointerUp(0, {960, 540});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(off.enabled());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace hs
