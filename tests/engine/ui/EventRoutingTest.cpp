/*
 * Sends pointer downs, moves and ups to the UI at fixed screen points and checks which object
 * receives them. Boxes carry either a PointerRecorder, which adds entries such as "box:down" to
 * the fixture's log, or a Button whose listener counts clicks. A press picks its target by
 * raycast, and later events with the same pointer id go to that target until the up. The canvas
 * centre is screen point (960, 540); box offsets grow upwards, while screen y grows downwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

using test::PointerRecorder;
using Strings = std::vector<std::string>;

class EventRoutingTest : public test::UiTest {
 protected:
  // All recorders get the address of the same log, so the tests can check the order of events
  // between objects as well as within one.
  PointerRecorder& Recorder(RectTransform& rt) {
    return rt.gameObject().AddComponent<PointerRecorder>(&log);
  }
};

TEST_F(EventRoutingTest, TheTopmostTargetTakesThePress) {
  // Each case builds two overlapping targets "low" and "high" and says which one is on top.
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; whatever a case
    // needs comes in as an argument.
    void (*build)(RectTransform& low, RectTransform& high, Canvas& lowCanvas, Canvas& highCanvas);
    const char* expected;
  };
  const Case cases[] = {
      {"later sibling", [](RectTransform&, RectTransform&, Canvas&, Canvas&) {}, "high:down"},
      {"child over parent",
       [](RectTransform& low, RectTransform& high, Canvas&, Canvas&) {
         // Both boxes begin as siblings on the first canvas. As a child of low, high is still in
         // front of it.
         high.transform().SetParent(&low.transform(), false);
       },
       "high:down"},
      {"earlier sibling moved last",
       [](RectTransform& low, RectTransform&, Canvas&, Canvas&) {
         // There are two siblings, so 5 lies past the end and has to leave low in last place,
         // which is the front.
         low.transform().SetSiblingIndex(5);
       },
       "low:down"},
      {"higher sorting canvas",
       [](RectTransform& low, RectTransform& high, Canvas& lowCanvas, Canvas& highCanvas) {
         // low moves to the second canvas and high stays on the first. Raising the second canvas
         // to order 3 then puts low in front, although high was created later.
         low.transform().SetParent(&highCanvas.transform(), false);
         high.transform().SetParent(&lowCanvas.transform(), false);
         highCanvas.sortingOrder = 3;
       },
       "low:down"},
      {"canvas enabled later, same order",
       [](RectTransform&, RectTransform& high, Canvas&, Canvas& secondCanvas) {
         // The canvases have equal sorting orders here, so the one enabled later is in front.
         high.transform().SetParent(&secondCanvas.transform(), false);
       },
       "high:down"},
      {"canvas enabled again goes on top",
       [](RectTransform&, RectTransform& high, Canvas& firstCanvas, Canvas& secondCanvas) {
         high.transform().SetParent(&secondCanvas.transform(), false);
         // Switching the first canvas off and on makes it the one enabled last, so it passes the
         // second although it was created earlier.
         firstCanvas.SetEnabled(false);
         firstCanvas.SetEnabled(true);
       },
       "low:down"},
      {"top graphic not a raycast target",
       [](RectTransform&, RectTransform& high, Canvas&, Canvas&) {
         // high still has its recorder, but a graphic that is no raycast target is not hit, and
         // the press falls through to low.
         high.gameObject().GetComponent<UiImage>()->raycastTarget = false;
       },
       "low:down"},
      {"top graphic disabled",
       [](RectTransform&, RectTransform& high, Canvas&, Canvas&) {
         high.gameObject().GetComponent<UiImage>()->SetEnabled(false);
       },
       "low:down"},
      {"top object inactive",
       [](RectTransform&, RectTransform& high, Canvas&, Canvas&) {
         high.gameObject().SetActive(false);
       },
       "low:down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& first = CreateCanvas("first");
    Canvas& second = CreateCanvas("second");
    // low spans x 860 to 1060 and high 910 to 1110, both y 440 to 640. The press at (960, 540)
    // lies inside both, so what decides is stacking and not position.
    RectTransform& low = Box("low", CanvasRect(first), {200, 200});
    RectTransform& high = Box("high", CanvasRect(first), {200, 200}, {50, 0});
    Recorder(low);
    Recorder(high);
    c.build(low, high, first, second);
    log.clear();
    ui().PointerDown(0, {960, 540});
    // Checked before the up, so the log holds just the event that shows who took the press.
    EXPECT_EQ(log, Strings{c.expected});
    // Releases pointer 0 outside both boxes, so the next case does not start with a press still
    // held.
    ui().PointerUp(0, {2000, 2000});
    Destroy(first.gameObject());
    Destroy(second.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(EventRoutingTest, APressMissesEverythingOutsideTheTargets) {
  Canvas& canvas = CreateCanvas("canvas");
  Recorder(Box("box", CanvasRect(canvas), {100, 100}));
  // The box is 100 wide and spans x 910 to 1010, so 1011 misses it and 1009 below hits it.
  ui().PointerDown(0, {960 + 51, 540});
  ui().PointerUp(0, {960 + 51, 540});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(ui().IsPointerOverUi({960 + 51, 540}));
  EXPECT_TRUE(ui().IsPointerOverUi({960 + 49, 540}));
}

TEST_F(EventRoutingTest, AHiddenPanelGetsNothingAndLetsPointersThrough) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& back = Box("back", CanvasRect(canvas), {400, 400});
  RectTransform& panel = CreateUiObject("panel", CanvasRect(canvas));
  panel.StretchToParent();
  RectTransform& button = Box("button", panel, {100, 100});
  Recorder(back);
  Recorder(button);

  // Deactivating the panel takes its child button out of the raycast too, and the click reaches
  // the box behind.
  panel.gameObject().SetActive(false);
  Click({960, 540});
  EXPECT_EQ(log, (Strings{"back:down", "back:up", "back:click"}));
  // back is still hit, so the result is not empty even though the panel is hidden.
  EXPECT_FALSE(ui().RaycastAll({960, 540}).empty());

  log.clear();
  panel.gameObject().SetActive(true);
  Click({960, 540});
  EXPECT_EQ(log, (Strings{"button:down", "button:up", "button:click"}));
}

TEST_F(EventRoutingTest, ADisabledHandlerPassesTheEventToItsParent) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& outer = Box("outer", CanvasRect(canvas), {400, 400});
  RectTransform& inner = Box("inner", outer, {100, 100});
  Recorder(outer);
  PointerRecorder& innerRecorder = Recorder(inner);
  // This disables the recorder and not the image, so inner is still what the raycast hits. The
  // event then climbs to the nearest enabled handler, outer, which also gets the click.
  innerRecorder.SetEnabled(false);
  Click({960, 540});
  EXPECT_EQ(log, (Strings{"outer:down", "outer:up", "outer:click"}));
}

TEST_F(EventRoutingTest, ADragStaysWithThePressedTargetOutsideItsRectangle) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& stick = Box("stick", CanvasRect(canvas), {100, 100});
  Box("other", CanvasRect(canvas), {100, 100}, {300, 0});
  PointerRecorder& rec = Recorder(stick);
  ui().PointerDown(3, {960, 540});
  ui().PointerMove(3, {1100, 540});  // over "other"
  ui().PointerMove(3, {1900, 100});  // over nothing at all
  ui().PointerUp(3, {1900, 100});
  // The release lies off the stick, so the target gets its up but no click.
  EXPECT_EQ(log, (Strings{"stick:down", "stick:drag", "stick:drag", "stick:up"}));
  ASSERT_EQ(rec.events.size(), 4u);
  test::ExpectVecNear(rec.events[2].position, {1900, 100});
  // events[2] is the second drag. Its delta counts from the previous move, (1900 - 1100, 100 -
  // 540) = (800, -440), while pressPosition keeps the point of the down.
  test::ExpectVecNear(rec.events[2].delta, {800, -440});
  test::ExpectVecNear(rec.events[2].pressPosition, {960, 540});
  EXPECT_EQ(rec.events[2].pointerId, 3);
}

TEST_F(EventRoutingTest, AnUpOrMoveWithoutADownDoesNothing) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& box = Box("box", CanvasRect(canvas), {100, 100});
  Recorder(box);
  // With a recorder and a button on the same box, a stray event would show up in the log or in the
  // click count.
  Button& button = box.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  ui().PointerMove(0, {960, 540});
  ui().PointerUp(0, {960, 540});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(clicks, 0);
  // A finished press does not make a later stray up count again.
  Click({960, 540});
  ui().PointerUp(kMousePointerId, {960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, AClickNeedsTheUpOnThePressedTarget) {
  Canvas& canvas = CreateCanvas("canvas");
  Recorder(Box("a", CanvasRect(canvas), {100, 100}, {-200, 0}));
  Recorder(Box("b", CanvasRect(canvas), {100, 100}, {200, 0}));
  // a spans x 710 to 810 and b 1110 to 1210. The up over b is still delivered to a, without a
  // click, and b hears nothing.
  ui().PointerDown(0, {760, 540});
  ui().PointerUp(0, {1160, 540});
  EXPECT_EQ(log, (Strings{"a:down", "a:up"}));
}

TEST_F(EventRoutingTest, PointersAreTrackedOnePerId) {
  Canvas& canvas = CreateCanvas("canvas");
  Recorder(Box("a", CanvasRect(canvas), {100, 100}, {-200, 0}));
  Recorder(Box("b", CanvasRect(canvas), {100, 100}, {200, 0}));
  // Both presses are held at once. The second down must not replace the first, and an up ends just
  // the press with its own id.
  ui().PointerDown(1, {760, 540});
  ui().PointerDown(2, {1160, 540});
  ui().PointerUp(1, {760, 540});
  ui().PointerUp(2, {1160, 540});
  EXPECT_EQ(log, (Strings{"a:down", "b:down", "a:up", "a:click", "b:up", "b:click"}));
}

TEST_F(EventRoutingTest, AButtonClicksOnlyWhenInteractable) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& under = Box("under", CanvasRect(canvas), {400, 400});
  Button& underButton = under.gameObject().AddComponent<Button>();
  RectTransform& rt = Box("button", CanvasRect(canvas), {100, 100});
  Button& button = rt.gameObject().AddComponent<Button>();
  int clicks = 0, underClicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  underButton.onClick.AddListener([&] { ++underClicks; });

  // The flag has to stop both ways in: a pointer click and a direct call to Click().
  button.SetInteractable(false);
  Click({960, 540});
  button.Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(underClicks, 0) << "a disabled button still covers what is under it";

  button.SetInteractable(true);
  Click({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, AButtonTintsItsGraphicForItsState) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& rt = Box("button", CanvasRect(canvas), {100, 100});
  Button& button = rt.gameObject().AddComponent<Button>();
  // The tint is set on the image that shares the button's object, so it is read from there and
  // compared with the button's own colour table.
  UiImage& image = *rt.gameObject().GetComponent<UiImage>();
  ui().PointerDown(0, {960, 540});
  EXPECT_EQ(image.tint(), button.colors.pressedColor);
  ui().PointerUp(0, {960, 540});
  EXPECT_EQ(image.tint(), button.colors.normalColor);
  // The tint has to change at once, without any pointer event or frame in between.
  button.SetInteractable(false);
  EXPECT_EQ(image.tint(), button.colors.disabledColor);
}

TEST_F(EventRoutingTest, ListenersCanBeRemovedByTheirId) {
  Canvas& canvas = CreateCanvas("canvas");
  Button& button =
      Box("button", CanvasRect(canvas), {100, 100}).gameObject().AddComponent<Button>();
  Strings heard;
  const int first = button.onClick.AddListener([&] { heard.push_back("first"); });
  const int second = button.onClick.AddListener([&] { heard.push_back("second"); });
  EXPECT_NE(first, second);
  EXPECT_TRUE(button.onClick.RemoveListener(first));
  // The result tells whether a listener was removed, so repeating an id gives false. 0 is not an
  // id in use here and gives false as well.
  EXPECT_FALSE(button.onClick.RemoveListener(first));
  EXPECT_FALSE(button.onClick.RemoveListener(0));
  Click({960, 540});
  EXPECT_EQ(heard, Strings{"second"});

  // A listener that removes a later one during the click keeps it from being called.
  heard.clear();
  // Captured by reference because the id exists only after the next AddListener. The remover has
  // to be registered first: listeners run in the order they were added, so it gets its turn while
  // third is still waiting.
  int third = 0;
  button.onClick.AddListener([&] {
    heard.push_back("remover");
    button.onClick.RemoveListener(third);
  });
  third = button.onClick.AddListener([&] { heard.push_back("third"); });
  Click({960, 540});
  EXPECT_EQ(heard, (Strings{"second", "remover"}));
  // The listeners named second and remover are left.
  EXPECT_EQ(button.onClick.listenerCount(), 2);
}

TEST_F(EventRoutingTest, ALabelOnAButtonLetsTheButtonTakeTheClick) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& rt = Box("button", CanvasRect(canvas), {200, 100});
  Button& button = rt.gameObject().AddComponent<Button>();
  RectTransform& label = CreateUiObject("label", rt);
  label.StretchToParent();
  Text& text = label.gameObject().AddComponent<Text>();
  text.text = "Play";
  text.raycastTarget = true;  // even a label that catches pointers hands them to the button
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The label is in front and is what the raycast returns. It does not handle the press itself, so
  // the press climbs to its parent, the button.
  EXPECT_EQ(ui().Raycast({960, 540}), &label.gameObject());
  Click({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, DraggingAScrollViewFromAButtonCancelsTheClick) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& view = Box("view", CanvasRect(canvas), {400, 400});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = CreateUiObject("content", view);
  content.Place({0.5f, 1}, {400, 1000});
  // With anchor and pivot both at the top centre, an anchoredPosition of (0, 0) puts the content's
  // top edge on the view's top edge. The later checks on anchoredPosition count from there.
  content.pivot = {0.5f, 1};
  scroll.content = &content;
  scroll.horizontal = false;
  // The button's centre is 100 below the content's top edge, which starts at the view's top
  // edge (screen y 340).
  Button& button = Box("button", content, {100, 100}, {0, 400}).gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The content is 1000 tall, so its centre is 500 below the top edge; the button sits 400 above
  // that, which leaves 100.
  const Vec2 onButton{960, 340 + 100};
  ASSERT_EQ(ui().Raycast(onButton), &button.gameObject());

  // A small wobble stays a click.
  ui().PointerDown(0, onButton);
  // A move of 4 stays under the distance at which a drag begins, so the button keeps the press and
  // the content does not shift.
  ui().PointerMove(0, onButton + Vec2(0, -4));
  ui().PointerUp(0, onButton + Vec2(0, -4));
  EXPECT_EQ(clicks, 1);
  test::ExpectVecNear(content.anchoredPosition, {0, 0});

  ui().PointerDown(0, onButton);
  ui().PointerMove(0, onButton + Vec2(0, -60));
  // The press is taken from the button as soon as the drag begins, before the up, so that release
  // cannot count as a click.
  EXPECT_FALSE(button.isPressed());
  ui().PointerUp(0, onButton + Vec2(0, -60));
  EXPECT_EQ(clicks, 1);
  // Moving up by 60 on screen gives +60 here because layout y grows upwards. The content follows
  // the whole distance, with nothing held back for the start of the drag. It can scroll 1000 - 400
  // = 600, so no edge interferes.
  test::ExpectVecNear(content.anchoredPosition, {0, 60});
}

TEST_F(EventRoutingTest, ATargetDeactivatedWhileHeldGetsNoMoreEvents) {
  Canvas& canvas = CreateCanvas("canvas");
  RectTransform& box = Box("box", CanvasRect(canvas), {100, 100});
  Recorder(box);
  ui().PointerDown(0, {960, 540});
  // The press is still held, but the inactive box must get neither the drag nor the up.
  box.gameObject().SetActive(false);
  ui().PointerMove(0, {970, 540});
  ui().PointerUp(0, {970, 540});
  Destroy(box.gameObject());
  // Presses with another pointer where the destroyed box was and holds it across a frame. The log
  // must still contain just the first down.
  ui().PointerDown(1, {960, 540});
  world.RunFrames(1);
  ui().PointerUp(1, {960, 540});
  EXPECT_EQ(log, Strings{"box:down"});
}

}  // namespace
}  // namespace hs
