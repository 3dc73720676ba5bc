// The window's event handling, through a real SDL window and the SDL event hub.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SdlEvents.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "tests/support/TestWindow.h"

namespace hs {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::OpenTestWindow(160, 120);
    ASSERT_TRUE(window_);
  }
  // Builds a zeroed event that carries this window's SDL id, which ties it to the window under
  // test.
  SDL_Event WindowEvent(Uint8 what) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.window.event = what;
    return e;
  }
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, FocusChangesReachListenersOnceAndCloseIsOnlyARequest) {
  std::vector<bool> seen;
  const int token = window_->AddFocusListener([&](bool focused) { seen.push_back(focused); });
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // A repeated loss is no change, so the listener must not hear of it: three events leave just
  // {false, true} in the list.
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window_->hasFocus());
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  window_->RemoveFocusListener(token);
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Still two entries, so the removed listener was not called for the last event.
  EXPECT_EQ(seen.size(), 2u);

  EXPECT_FALSE(window_->closeRequested());
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(window_->closeRequested());
  window_->ClearCloseRequest();
  EXPECT_FALSE(window_->closeRequested());
}

TEST_F(WindowTest, ScreenSizeFollowsTheWindowThenFallsBackToTheHeadlessSize) {
  // Set while a window is open, where it must have no effect yet; the width still comes from the
  // window.
  Screen::SetHeadlessSize(640, 480);
  EXPECT_EQ(Screen::width(), window_->drawableWidth());
  window_->SetResolution(300, 200);
  EXPECT_EQ(Screen::width(), 300 * window_->pixelScale());
  EXPECT_EQ(Screen::height(), window_->drawableHeight());
  EXPECT_EQ(Window::Open(), nullptr);  // one window at a time
  // Destroying the window clears the current one, and only then does the screen report the
  // headless 640 by 480.
  window_.reset();
  EXPECT_EQ(Window::Current(), nullptr);
  EXPECT_EQ(Screen::size(), Vec2(640, 480));
}

}  // namespace
}  // namespace hs
