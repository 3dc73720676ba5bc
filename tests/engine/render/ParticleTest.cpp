// Particle simulation runs in the headless world like the game does.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Quality is global state that changes how many particles are emitted, so every test starts at the
// high level and the destructor puts the default back for whatever runs next.
class ParticleTest : public test::WorldTest {
 protected:
  ParticleTest() { Quality::Set(Quality::kHigh); }
  ~ParticleTest() override { Quality::Set(Quality::kDefault); }
  // The flags are set inside the prefab's builder, so the instance already has them when
  // Instantiate returns. Zero randomness is what lets the tests compare exact counts and
  // positions.
  ParticleSystem& Make(bool playOnAwake = false) {
    const Prefab effect("effect", [playOnAwake](GameObject& root) {
      ParticleSystem& ps = root.AddComponent<ParticleSystem>();
      ps.playOnAwake = playOnAwake;
      ps.randomness = 0;
    });
    return *Instantiate(effect).GetComponent<ParticleSystem>();
  }
};

TEST_F(ParticleTest, BurstThenContinuousEmissionAtTheQualityScale) {
  const struct {
    int level;
    int burst;
    int perSecond;
  } cases[] = {{Quality::kHigh, 20, 30}, {Quality::kLow, 10, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Quality::Set(c.level);
    ParticleSystem& ps = Make();
    ps.burstCount = 20;
    ps.emissionRate = 30;
    // Lifetime and duration both far outlast the one simulated second, so no particle dies and no
    // second cycle adds another burst. High therefore ends near 20 + 30 = 50 particles, low near
    // 10 + 15 = 25.
    ps.startLifetime = 10;
    ps.duration = 100;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), c.burst);
    world.RunSeconds(1);
    EXPECT_NEAR(ps.particleCount(), c.burst + c.perSecond, 1);
    // Each pass adds a new system to the same world, so the old one is stopped and cleared before
    // the level changes.
    ps.Stop(true);
  }
}

TEST_F(ParticleTest, StoppedSystemsEmitNoMoreAndOldParticlesDie) {
  ParticleSystem& ps = Make();
  ps.emissionRate = 50;
  ps.startLifetime = 0.5f;
  ps.Play();
  world.RunSeconds(0.3f);
  ASSERT_GT(ps.particleCount(), 0);
  // Stop without an argument ends emission but leaves living particles to age out, and isPlaying
  // turns false at once even though some remain.
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_GT(ps.particleCount(), 0);
  // Longer than the 0.5 s lifetime, so even a particle born just before Stop has died.
  world.RunSeconds(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, OneShotPlaysUntilItsLastParticleDies) {
  ParticleSystem& ps = Make();
  ps.loop = false;
  ps.duration = 0.2f;
  ps.emissionRate = 0;
  ps.burstCount = 5;
  ps.startLifetime = 1;
  ps.Play();
  // At 0.5 s the 0.2 s of emission are over but the five particles, which live 1 s, are not:
  // emitting is false while playing stays true. The next 0.6 s take the clock to 1.1 s, past their
  // death.
  world.RunSeconds(0.5f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  world.RunSeconds(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, LoopingSystemBurstsAgainEachCycle) {
  ParticleSystem& ps = Make();
  ps.duration = 0.5f;
  ps.emissionRate = 0;
  ps.burstCount = 4;
  ps.startLifetime = 10;
  ps.Play();
  // Cycles begin at 0, 0.5 and 1.0 s, so three bursts of 4 make 12. The extra 0.05 s keeps the
  // third burst clear of frame rounding, and the long lifetime keeps all of them alive.
  world.RunSeconds(1.05f);
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, GravityPullsDownAndAPausedGameFreezesTheEffect) {
  ParticleSystem& ps = Make();
  ps.spreadAngle = 0;
  ps.startSpeed = 0;
  ps.gravity = 1;
  ps.startLifetime = 10;
  ps.Emit(1);
  world.RunSeconds(1);
  const float y = ps.particles()[0].position.y;
  // Free fall for one second is 0.5 * 9.81 = 4.905 units; the tolerance covers stepping by frames.
  EXPECT_NEAR(y, -0.5f * 9.81f, 0.2f);
  Time::SetTimeScale(0);
  world.RunSeconds(1);
  EXPECT_EQ(ps.particles()[0].position.y, y);
}

TEST_F(ParticleTest, EmissionLeavesTheGamesRandomSequenceAlone) {
  Random::InitState(77);
  // The first value after seeding with 77. Reseeding below and drawing again after ten frames must
  // give the same value, which fails if emission takes even one number from the shared sequence.
  const float expected = Random::Value();
  Random::InitState(77);
  ParticleSystem& ps = Make(true);
  ps.emissionRate = 100;
  world.RunFrames(10);
  // Guards against the comparison below passing merely because nothing was emitted.
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_EQ(Random::Value(), expected);
}

TEST(QualityLevels, SoftwareRasterisersAreToldFromGpusByTheirDriversName) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"softpipe", true},
               {"Google SwiftShader", true},
               {"Software Rasterizer", true},
               {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
               {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
               {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
               {"", false}};
  // The AMD row also contains "LLVM", so that word alone must not mark a renderer as software. An
  // empty name counts as hardware.
  for (const auto& c : cases) EXPECT_EQ(Quality::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(QualityLevels, UnknownLevelsAreRefusedAndKeepTheCurrentOne) {
  LogCapture log;
  ASSERT_TRUE(Quality::Set(Quality::kLow));
  EXPECT_FALSE(Quality::Set(4));
  EXPECT_FALSE(Quality::Set(0));
  EXPECT_EQ(Quality::Get(), Quality::kLow);
  EXPECT_EQ(Quality::Current().shadowMapSize, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Quality level 4"));
  ASSERT_TRUE(Quality::Set(Quality::kHigh));
  EXPECT_GT(Quality::Current().shadowMapSize, Quality::Preset(Quality::kMedium).shadowMapSize);
  // There is no fixture here to restore the level, so the test does it itself.
  Quality::Set(Quality::kDefault);
}

}  // namespace
}  // namespace hs
