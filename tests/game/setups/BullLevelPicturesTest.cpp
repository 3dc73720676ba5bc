// The two bull levels in play, through a real window and GL context
// (SDL_VIDEODRIVER=offscreen): the arena, the bull, the people and the HUD make a full
// picture, not a blank or a wash of one colour. Set HS_LEVEL_SHOTS to a folder to keep them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/game/setups/BullLevelTest.h"
#include "tests/support/PictureStats.h"
#include "tests/support/TestWindow.h"

namespace hs::test {
namespace {

class BullLevelPictures : public BullLevelTest, public ::testing::WithParamInterface<Environment> {
 protected:
  void SetUp() override {
    window_ = OpenTestWindow(960, 540);
    ASSERT_TRUE(window_);
    UiSystem::Get().SetScreenSize(960, 540);
    // The HUD over the 3D view, as the game's runtime draws it.
    world.GetSystem<RenderSystem>().AddOverlaySource([](DrawList2D& out) {
      const DrawList2D& list = UiSystem::Get().drawList();
      out.quads.insert(out.quads.end(), list.quads.begin(), list.quads.end());
    });
  }

  std::unique_ptr<Window> window_;
  TempDir shots_;
};

TEST_P(BullLevelPictures, ALevelInPlayIsAFullPicture) {
  EnterBull(GetParam(), 2);
  Play();
  HoldStick(0.3f, 1);
  world.RunSeconds(1.2f);
  const std::string name = std::string("bull-") + ArenaName(GetParam());
  ExpectAFullPicture(ShootPicture(world, shots_.path(), name, "HS_LEVEL_SHOTS"), 960);
}

INSTANTIATE_TEST_SUITE_P(Arenas, BullLevelPictures,
                         ::testing::Values(Environment::Stadium, Environment::Street),
                         [](const auto& info) { return ArenaName(info.param); });

}  // namespace
}  // namespace hs::test
