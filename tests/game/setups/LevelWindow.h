#pragma once
// A level drawn as the game draws it: a real window (TestWindow.h), the UI laid out for its
// size, and the HUD over the 3D view as the game's runtime adds it.
#include <memory>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWindow.h"

namespace hs::test {

inline std::unique_ptr<Window> OpenLevelWindow(World& world, int width, int height) {
  std::unique_ptr<Window> window = OpenTestWindow(width, height);
  if (!window) return window;
  UiSystem::Get().SetScreenSize(width, height);
  world.GetSystem<RenderSystem>().AddOverlaySource([](DrawList2D& out) {
    const DrawList2D& list = UiSystem::Get().drawList();
    out.quads.insert(out.quads.end(), list.quads.begin(), list.quads.end());
  });
  return window;
}

// A level test drawing through that window; pictures go to shots_ (see ShootPicture).
template <class LevelTest>
class WithLevelWindow : public LevelTest {
 protected:
  void SetUp() override {
    window_ = OpenLevelWindow(this->world, 960, 540);
    ASSERT_TRUE(window_);
  }
  std::unique_ptr<Window> window_;
  TempDir shots_;
};

}  // namespace hs::test
