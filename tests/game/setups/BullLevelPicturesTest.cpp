// The two bull levels in play, through a real window and GL context
// (SDL_VIDEODRIVER=offscreen): the arena, the bull, the people and the HUD make a full
// picture, not a blank or a wash of one colour. Set HS_LEVEL_SHOTS to a folder to keep them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/game/setups/BullLevelTest.h"
#include "tests/game/setups/LevelWindow.h"
#include "tests/support/PictureStats.h"

namespace hs::test {
namespace {

class BullLevelPictures : public WithLevelWindow<BullLevelTest>,
                          public ::testing::WithParamInterface<Environment> {};

TEST_P(BullLevelPictures, ALevelInPlayIsAFullPicture) {
  EnterBull(GetParam(), 2);
  Play();
  HoldStick(0.3f, 1);
  world.RunSeconds(1.2f);
  const std::string name = std::string("bull-") + ArenaName(GetParam());
  ExpectAFullPicture(ShootPicture(world, shots_.path(), name, "HS_LEVEL_SHOTS"), 960);
}

// Share of the picture's pixels that the celebration's fireworks change, the same frame drawn
// with and without them.
double FireworksShare(const Image& with, const Image& without) {
  size_t changed = 0;
  const size_t n = size_t(with.width) * size_t(with.height);
  if (without.rgba.size() != with.rgba.size() || n == 0) return 0;
  for (size_t i = 0; i < n; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(with.rgba[i * 4 + c]) - int(without.rgba[i * 4 + c]));
    changed += d > 60;
  }
  return double(changed) / double(n);
}

TEST_P(BullLevelPictures, TheCelebrationsFireworksFillTheSky) {
  GameManager& hub = EnterBull(GetParam(), 2);
  Play();
  while (!hub.isGameOver() && !Shown(hub.fireworks) && Time::time() < 60) {
    hub.CivilianKill();
    world.RunSeconds(0.5f);
  }
  ASSERT_TRUE(Shown(hub.fireworks));
  world.RunSeconds(0.4f);  // the shells open
  Time::SetTimeScale(0);   // one moment, drawn twice
  const std::string name = std::string("celebration-") + ArenaName(GetParam());
  const Image with = ShootPicture(world, shots_.path(), name, "HS_LEVEL_SHOTS");
  for (ParticleSystem* shell : hub.fireworks->GetComponentsInChildren<ParticleSystem>())
    shell->SetEnabled(false);
  const Image without = ShootPicture(world, shots_.path(), name + "-bare", "HS_LEVEL_SHOTS");
  EXPECT_GT(FireworksShare(with, without), 0.04) << "bursts big and bright enough to read";
}

INSTANTIATE_TEST_SUITE_P(Arenas, BullLevelPictures,
                         ::testing::Values(Environment::Stadium, Environment::Street),
                         [](const auto& info) { return ArenaName(info.param); });

}  // namespace
}  // namespace hs::test
