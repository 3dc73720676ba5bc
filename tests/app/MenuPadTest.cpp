// The home page's menus by a gamepad plugged into a real run (SDL's virtual joystick, opened
// the way a real pad is): the d-pad moves the focus, A presses, B goes back one panel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/MenuNavigation.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/VirtualPad.h"

namespace hs::test {
namespace {

// SetUp starts a real windowed run, plugs in a virtual pad, and steps frames until the game counts
// one pad and the policy panel shows, so the test begins with input and menu both ready. Press
// then drives the pad through SDL and steps the runtime so that the game reads the new state,
// while Focused and Shown read the outcome from the live objects. The test is one long walk: a
// press relies on the panel and focus that the steps before it left, so reordering or dropping a
// step changes what the later ones mean.
class MenuPadTest : public AppTest {
 protected:
  void SetUp() override {
    // SDL ignores pad events while the program has no focused window, which an offscreen run may
    // not have. The hint lets them through.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    app::RuntimeSettings s = WindowedSettings();
    s.window.width = 1280;
    s.window.height = 720;
    s.frames = 100000;
    s.scene.clear();  // boot, then home
    s.ads = "empty";
    runtime = std::make_unique<app::Runtime>(std::move(s));
    ASSERT_TRUE(runtime->Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
    index_ = AttachVirtualPad();
    ASSERT_GE(index_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index_);  // our hand on it; the game opens its own
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    ASSERT_TRUE(RunUntil([] { return Input::Get().gamepadCount() == 1; }, 60));
    ASSERT_TRUE(RunUntil([] { return FindGameObject("PolicyPanel") != nullptr; }, 120));
  }
  void TearDown() override {
    // Teardown also runs when an ASSERT in SetUp gave up halfway, so the pad may be null and the
    // index still -1.
    if (pad_) SDL_JoystickClose(pad_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    runtime.reset();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }
  bool RunUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before a frame is run, so one that already holds costs no frames.
    // The check after the loop covers what the last frame did.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      if (!runtime->Frame()) return false;
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame();
  }
  // Down for a few frames, then up, as a thumb presses it.
  void Press(SDL_GameControllerButton button) {
    // The controller's button number is passed as the joystick's raw button index, so this counts
    // on the virtual pad numbering its buttons in SDL's controller order.
    SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
    Frames(3);
    SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
    Frames(3);
  }
  static std::string Focused() {
    const MenuNavigation* nav = FindObjectOfType<MenuNavigation>();
    const Selectable* s = nav ? nav->focused() : nullptr;
    return s ? s->gameObject().name() : "<none>";
  }
  static bool Shown(const char* name) { return FindGameObject(name) != nullptr; }

  int index_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(MenuPadTest, TheDPadAAndBWalkThePolicyTheMenuAndThePages) {
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
  EXPECT_EQ(Focused(), "ReadPolicyButton");
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "AcceptButton");
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Shown("PolicyPanel"));
  EXPECT_EQ(SettingsStore::Global().GetInt("PrivacyPolicy"), 1);

  // No press opens this panel. It comes up by itself after the policy is accepted, so the walk
  // waits for it before pressing B.
  ASSERT_TRUE(RunUntil([] { return Shown("DailyRewardPanel"); }, 60));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("DailyRewardPanel"));
  EXPECT_EQ(Focused(), "PlayButton");
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown("ArenaPage"));
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "StadiumButton");
  Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "StreetButton");
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Shown("SidePage"));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown("ArenaPage")) << "back one page";
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown("MainPanel"));
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown("QuitPanel")) << "back from the menu asks before quitting";
}

}  // namespace
}  // namespace hs::test
