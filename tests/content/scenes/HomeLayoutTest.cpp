// Every home screen at the sizes the game is played at, landscape and portrait: whatever a
// screen draws stays on the screen, and on the panel in front no two widgets overlap, no text
// runs into another text or into a widget it does not belong to.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/content/scenes/HomeTestSupport.h"

namespace hs::test {
namespace {

// One window size in pixels, used as the test parameter; the same pair sets the UI's screen size
// and the bounds that drawn boxes must stay within.
struct Resolution {
  int width, height;
};

// The boxes must cross by more than the slack on both axes to count. With one box spanning 0 to
// 100, a neighbour starting at 99.6 is apart because 99.6 + 0.5 is past 100, while one starting at
// 99 overlaps if their heights cross too.
bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kSlack = 0.5f;  // edges that touch are apart
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
         a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

// The walk starts at the transform itself, so a transform counts as below itself. Check relies on
// that for a label that sits on the same object as its widget.
bool IsBelow(const Transform& t, const Transform& ancestor) {
  for (const Transform* p = &t; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

// The part of a label's box its letters take, in screen pixels.
Rect InkOf(const Text& label) {
  const RectTransform& rt = *label.rectTransform();
  const Rect box = rt.ScreenRect();
  const Rect local = rt.rect();
  // The layout is measured in the label's local units, while the result is wanted in pixels. One
  // ratio taken from the widths serves both axes, and a label of zero width gets 1 so that nothing
  // is divided by zero.
  const float toScreen = local.width > 0 ? box.width / local.width : 1;
  const TextLayout layout =
      LayoutText(*label.resolvedFont(), DecodeUtf8(label.text),
                 {static_cast<float>(label.fontSize), local.width, label.lineSpacing});
  // Capping at the box keeps the result within the label's own rectangle and the leftover space
  // below from turning negative.
  const float w = std::min(layout.width * toScreen, box.width);
  const float h = std::min(layout.height * toScreen, box.height);
  // The alignment's number counts row by row through three columns. Number 5 gives column 2 and
  // row 1, right and middle: in a box 200 wide with 80 of letters, x moves by 120 * 0.5 * 2 = 120.
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
  return {box.x + (box.width - w) * 0.5f * static_cast<float>(column),
          box.y + (box.height - h) * 0.5f * static_cast<float>(row), w, h};
}

class HomeLayoutTest : public HomeTest, public ::testing::WithParamInterface<Resolution> {
 protected:
  // Holds pressable widgets and texts alike. For a widget the rectangle is its whole box, for a
  // text only the part its letters take. The transform points into the live scene, so an entry is
  // of use only within one Check.
  struct Widget {
    std::string name;
    const Transform* transform;
    Rect rect;
  };

  // Gathers what is active under the named panel and the balance bar, then compares it pair by
  // pair. It only reads the scene, so the caller must have brought the panel up first. A missing
  // panel ends this call but not the test, which goes on to the next screen.
  void Check(const std::string& screen, const std::string& front) {
    SCOPED_TRACE(screen + " at " + std::to_string(GetParam().width) + "x" +
                 std::to_string(GetParam().height));
    GameObject* top = FindGameObject(front);
    ASSERT_NE(top, nullptr) << front << " is not shown";
    // Counted after the assertion, so a panel that was not found leaves the total at the end of
    // the test short.
    ++screens;
    std::vector<const Transform*> roots{&top->transform()};
    // The balance bar is drawn over every panel but the loading screen.
    if (GameObject* bar = FindGameObject("TopBar"); bar && front != "LoadingPanel") {
      roots.push_back(&bar->transform());
    }
    std::vector<Widget> widgets, texts;
    const Rect screenRect{0, 0, static_cast<float>(GetParam().width),
                          static_cast<float>(GetParam().height)};
    std::function<void(const Transform&)> visit = [&](const Transform& t) {
      const GameObject& o = t.gameObject();
      // Returning here skips the children as well, since nothing under an inactive object is
      // drawn.
      if (!o.activeSelf()) return;
      const RectTransform* rt = o.GetComponent<RectTransform>();
      const Text* text = o.GetComponent<Text>();
      if (text && !text->enabled()) text = nullptr;  // not drawn: a switch's mark for the other state
      // An image or a text with letters must have its whole box on the screen, give or take half a
      // pixel. Objects that only group others are not held to this, though their children are
      // still visited.
      if (rt && (o.GetComponent<UiImage>() || (text && !text->text.empty()))) {
        const Rect r = rt->ScreenRect();
        const bool inside = r.x >= -0.5f && r.y >= -0.5f &&
                            r.x + r.width <= screenRect.width + 0.5f &&
                            r.y + r.height <= screenRect.height + 0.5f;
        EXPECT_TRUE(inside) << o.name() << " " << Describe(r) << " leaves the screen";
      }
      // Whether the widget can be pressed at the moment is not asked, so a locked button takes up
      // its place like an open one.
      if (rt && o.GetComponent<Selectable>()) widgets.push_back({o.name(), &t, rt->ScreenRect()});
      // A label's box may be much larger than its letters, so two boxes may cross without any text
      // touching. That is why the letters' area is compared.
      if (text && !text->text.empty()) texts.push_back({o.name(), &t, InkOf(*text)});
      for (int i = 0; i < t.childCount(); ++i) visit(*t.GetChild(i));
    };
    for (const Transform* root : roots) visit(*root);
    EXPECT_FALSE(widgets.empty() && front != "LoadingPanel") << "nothing to press";

    for (size_t i = 0; i < widgets.size(); ++i) {
      for (size_t j = i + 1; j < widgets.size(); ++j) {
        // A widget nested in another covers part of it by design. Both directions are tested, so
        // the result does not hang on which of the two was visited first.
        if (IsBelow(*widgets[j].transform, *widgets[i].transform) ||
            IsBelow(*widgets[i].transform, *widgets[j].transform)) {
          continue;
        }
        EXPECT_FALSE(Overlap(widgets[i].rect, widgets[j].rect))
            << widgets[i].name << " " << Describe(widgets[i].rect) << " overlaps "
            << widgets[j].name << " " << Describe(widgets[j].rect);
      }
    }
    // Texts get no exemption for nesting: two that cross are an error even when one is the child
    // of the other.
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect))
            << "text " << texts[i].name << " " << Describe(texts[i].rect) << " runs into "
            << texts[j].name << " " << Describe(texts[j].rect);
      }
      for (const Widget& w : widgets) {
        // A label on or under a widget is that widget's own caption and may lie on it.
        if (IsBelow(*texts[i].transform, *w.transform)) continue;
        EXPECT_FALSE(Overlap(texts[i].rect, w.rect))
            << "text " << texts[i].name << " " << Describe(texts[i].rect) << " lies on "
            << w.name << " " << Describe(w.rect);
      }
    }
  }

  // Googletest builds a new fixture for each parameter, so the count starts from zero at each
  // resolution.
  int screens = 0;
};

// One long walk through the menus. Each step starts from the panel the step before left open, so a
// step added or removed has to leave the same panel in front for the next one.
TEST_P(HomeLayoutTest, EveryScreenFitsAndNothingOverlaps) {
  // Set before the scene boots, so that its first frame already runs at this size.
  UiSystem::Get().SetScreenSize(GetParam().width, GetParam().height);
  Boot();
  world.RunFrames(1);
  Check("privacy policy", "PolicyPanel");
  Press("AcceptButton");
  Check("main menu", "MainPanel");

  Press("StoreButton");
  Check("store, coins", "StorePanel");
  Press("CashTab");
  Check("store, cash", "StorePanel");
  Press("EnergyTab");
  Check("store, energy", "StorePanel");
  Press("StoreBackButton");

  Press("SettingsButton");
  Check("settings", "SettingsPanel");
  Press("ControlsButton");
  Check("controls", "ControlsPage");
  Press("ControlsBackButton");
  Press("SettingsBackButton");

  Press("QuitButton");
  Check("quit", "QuitPanel");
  Press("QuitNoButton");

  Press("PlayButton");
  Check("arena", "ArenaPage");
  Press("StreetButton");
  Check("side", "SidePage");
  Press("BullSideButton");
  Check("bull showcase, owned", "SelectionPanel");
  Press("NextButton");
  // Gives the camera's glide time to end; a step asked for while it still runs is dropped.
  world.RunFrames(25);
  Check("bull showcase, for sale", "SelectionPanel");
  Press("BuyButton");
  Check("not enough money", "NotEnoughPanel");
  Press("NotEnoughCloseButton");
  Press("Flag6");
  Check("flag by video", "FlagVideoPanel");
  Press("FlagVideoCloseButton");
  // The item on show is still unbought, so the walk goes back to the owned one before selecting.
  Press("PrevButton");
  world.RunFrames(25);
  SelectAndOpenLevels();
  Check("level grid of 15", "LevelPanel");
  const int points = energy().energyPoints;
  // With no energy the level button brings up the offer instead of loading the level. The points
  // are put back afterwards because the last step needs a level that does load.
  energy().energyPoints = 0;
  Press("Level1");
  Check("out of energy", "EnergyPopup");
  Press("EnergyCloseButton");
  energy().energyPoints = points;

  Press("BackButton");  // to the showcase, the side page, the arena page
  Press("BackButton");
  Press("BackButton");
  Press("StadiumButton");
  Press("HumanSideButton");
  Check("team showcase", "SelectionPanel");
  SelectAndOpenLevels();
  Check("level grid of 10", "LevelPanel");
  Click(Ref<GameObject>(&Named("Level1")));
  Check("loading", "LoadingPanel");
  // Must match the number of Check calls above; a screen added to the walk raises it by one.
  EXPECT_EQ(screens, 19);
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayoutTest,
                         ::testing::Values(Resolution{800, 600}, Resolution{1280, 720},
                                           Resolution{1920, 1080}, Resolution{2560, 1440},
                                           Resolution{720, 1280}),
                         [](const auto& info) {
                           // Googletest accepts only letters, digits and underscores in these
                           // names, hence "800x600" with a plain x.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hs::test
