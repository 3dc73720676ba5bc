// The menus by keyboard and by pad: arrows or the d-pad move the focus, Enter or A presses,
// Esc or B goes back one panel, and a dialog keeps the focus inside it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/frontend/MenuNavigation.h"
#include "tests/content/scenes/HomeTestSupport.h"

namespace hs::test {
namespace {

// Builds on HomeTest's boot and clicks. nav() dereferences the result of a lookup, so Start() has
// to run before any helper that asks about the focus.
class HomeNavigationTest : public HomeTest {
 protected:
  static MenuNavigation& nav() { return *FindObjectOfType<MenuNavigation>(); }
  // Climbs from the control itself to the root of its hierarchy, so a control that itself bears
  // the panel's name also counts as inside it.
  static bool IsSelfOrBelowPanel(const Selectable& s, const std::string& panel) {
    for (const Transform* t = &s.transform(); t; t = t->parent()) {
      if (t->gameObject().name() == panel) return true;
    }
    return false;
  }
  static std::string Focused() {
    const Selectable* s = nav().focused();
    return s ? s->gameObject().name() : "<none>";
  }
  // Holds the key for one frame and releases it for the next, so two calls with the same key are
  // two separate presses. The method hides the enum of the same name inside the class, so the type
  // is spelled hs::Key here, while Key::Down still finds the enum.
  void Key(hs::Key key) {
    Input::Get().InjectKey(key, true);
    world.RunFrames(1);
    Input::Get().InjectKey(key, false);
    world.RunFrames(1);
  }
  void Pad(int pad, GamepadButton button) {
    Input::Get().InjectGamepadButton(pad, button, true);
    world.RunFrames(1);
    Input::Get().InjectGamepadButton(pad, button, false);
    world.RunFrames(1);
  }
};

TEST_F(HomeNavigationTest, ArrowsMoveTheFocusAndEnterAndEscapeOpenAndClose) {
  Start();
  EXPECT_FALSE(nav().ringShown());
  Key(Key::Down);
  EXPECT_TRUE(nav().ringShown());
  EXPECT_TRUE(IsShown("FocusRing"));
  EXPECT_EQ(Focused(), "PlayButton") << "the first press only shows the focus";
  const struct {
    hs::Key key;
    const char* focused;
  } moves[] = {{Key::Down, "StoreButton"},    {Key::Down, "SettingsButton"},
               {Key::Down, "RateUsButton"},   {Key::Right, "MoreGamesButton"},
               {Key::Down, "QuitButton"},     {Key::Left, "PrivacyButton"},
               {Key::Up, "RateUsButton"},     {Key::Up, "SettingsButton"},
               {Key::Up, "StoreButton"}};
  // Each row starts where the one before left the focus, so their order matters. The walk ends on
  // StoreButton, which is what the Return below presses.
  for (const auto& m : moves) {
    Key(m.key);
    EXPECT_EQ(Focused(), m.focused);
  }
  Key(Key::Return);
  ASSERT_TRUE(IsShown("StorePanel"));
  world.RunFrames(1);
  for (const Selectable* s : MenuNavigation::Reachable()) {
    EXPECT_FALSE(IsSelfOrBelowPanel(*s, "MainPanel")) << s->gameObject().name() << " is covered";
  }
  EXPECT_NE(Focused(), "StoreButton") << "the focus moved into the store";
  Key(Key::Escape);
  EXPECT_FALSE(IsShown("StorePanel"));

  // Escape on the main menu asks before quitting; escape again stays.
  Key(Key::Escape);
  ASSERT_TRUE(IsShown("QuitPanel"));
  Key(Key::Escape);
  EXPECT_FALSE(IsShown("QuitPanel"));
  // Two Escapes in a row must open and close the question without either one counting as a yes.
  EXPECT_FALSE(world.quitRequested);
}

TEST_F(HomeNavigationTest, SlidersMoveByATenthAndTogglesFlip) {
  Start();
  Press("SettingsButton");
  nav().Focus(Named("MusicSlider").GetComponent<Selectable>());
  Key(Key::Down);  // shows the focus
  Key(Key::Up);
  ASSERT_EQ(Focused(), "SoundSlider");
  // Read from the store rather than the slider, so the check also proves the move was saved: 0.8
  // has to become 0.7.
  const float before = store().GetFloat("Sound");
  Key(Key::Left);
  EXPECT_NEAR(store().GetFloat("Sound"), before - 0.1f, 1e-5f);
  EXPECT_EQ(Focused(), "SoundSlider") << "left and right belong to the slider";
  nav().Focus(Named("FullscreenToggle").GetComponent<Selectable>());
  Key(Key::Return);
  EXPECT_TRUE(Screen::fullscreen());
  // The second press flips the toggle back, so the test ends windowed again.
  Key(Key::Return);
  EXPECT_FALSE(Screen::fullscreen());
  Key(Key::Escape);
  EXPECT_FALSE(IsShown("SettingsPanel"));
}

TEST_F(HomeNavigationTest, APadWalksFromTheMenuToTheLevelGridAndBack) {
  Start();
  const int pad = Input::Get().ConnectSyntheticGamepad();
  world.RunFrames(1);
  Pad(pad, GamepadButton::DPadDown);  // shows the focus on PLAY
  Pad(pad, GamepadButton::A);
  ASSERT_TRUE(IsShown("ArenaPage"));
  // The focus already shows, so this press moves it at once, unlike the first one above.
  Pad(pad, GamepadButton::DPadRight);
  EXPECT_EQ(Focused(), "StadiumButton");
  Pad(pad, GamepadButton::DPadRight);
  EXPECT_EQ(Focused(), "StreetButton");
  Pad(pad, GamepadButton::A);
  ASSERT_TRUE(IsShown("SidePage"));
  EXPECT_EQ(db().GetCurrentMode(), Environment::Street);
  Pad(pad, GamepadButton::B);
  EXPECT_TRUE(IsShown("ArenaPage")) << "back one page, not out of the panel";
  Pad(pad, GamepadButton::B);
  EXPECT_TRUE(IsShown("MainPanel"));
}

}  // namespace
}  // namespace hs::test
