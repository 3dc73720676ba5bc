/*
 * Checks that scene loads switch at the right moment, that kept objects survive them, and that
 * worlds and their systems can be replaced or created at awkward times. Scene builders are
 * registered once by name, and loading a scene runs its builder to fill the current world. The
 * Keeper's static reference outlives single worlds and tests, so its behaviour depends on
 * references to vanished objects reading as empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// The single-instance pattern the game's managers use: the first copy keeps itself across
// loads, a later copy removes its own object.
struct Keeper : Component {
  static inline Ref<Keeper> instance;
  void Awake() override {
    // A reference left over from an earlier world tests false, so a new copy can take its place.
    // The early return keeps a duplicate from claiming the instance or surviving loads.
    if (instance && instance.Get() != this) {
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
};

class SceneTest : public test::WorldTest {
 protected:
  // Runs once before the first test of the suite; the builders run again on each load.
  static void SetUpTestSuite() {
    SceneManager::Register("first", [](Scene&) {
      CreateGameObject("keeper").AddComponent<Keeper>();
      CreateGameObject("scenery");
    });
    SceneManager::Register("second", [](Scene&) {
      CreateGameObject("keeper").AddComponent<Keeper>();
      CreateGameObject("other scenery");
    });
    SceneDefinition slow;
    slow.build = [](Scene&) { CreateGameObject("slow scenery"); };
    // Four empty steps give the asynchronous load something to report progress on.
    for (int i = 0; i < 4; ++i) slow.prepare.push_back([] {});
    SceneManager::Register("slow", slow);
  }
};

TEST_F(SceneTest, KeptObjectSurvivesALoadWhileASecondCopyRemovesItself) {
  world.LoadSceneNow("first");
  Ref<Keeper> first = Keeper::instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "first");
  // LoadScene only requests the switch. The first frame performs it, and a second leaves room for
  // the duplicate Keeper to be destroyed.
  EXPECT_TRUE(SceneManager::LoadScene("second"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "first") << "the switch waits for the end of frame";
  world.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "second");
  world.RunFrames(1);
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(FindGameObject("scenery"), nullptr);
  EXPECT_NE(FindGameObject("other scenery"), nullptr);
  // Reloading runs the "second" builder again, so one more copy appears and has to remove itself.
  EXPECT_TRUE(SceneManager::ReloadActiveScene());
  world.RunFrames(2);
  EXPECT_EQ(Keeper::instance, first);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndNothingUnloads) {
  world.LoadSceneNow("first");
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
  world.RunFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "first");
  EXPECT_NE(FindGameObject("scenery"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenSwitches) {
  world.LoadSceneNow("first");
  auto op = SceneManager::LoadSceneAsync("slow");
  ASSERT_NE(op, nullptr);
  std::vector<float> seen;
  // The limit of 20 frames turns a load that does not finish into a failure instead of an endless
  // loop.
  while (!op->isDone && seen.size() < 20) {
    world.RunFrames(1);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  // The four prepare steps share the first 0.9, one step a frame: 0.9 / 4 = 0.225. The fifth frame
  // makes the switch and reports 1.
  const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "slow");
  EXPECT_NE(FindGameObject("slow scenery"), nullptr);
  EXPECT_EQ(FindGameObject("scenery"), nullptr);
}

TEST_F(SceneTest, InstancesFromAnEarlierWorldReadAsAbsent) {
  {
    World w;
    w.LoadSceneNow("first");
    EXPECT_TRUE(Keeper::instance);
  }
  EXPECT_FALSE(Keeper::instance);
}

TEST(WorldLifetime, ReplacingAWorldKeepsTheNewOneCurrent) {
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  first.reset();  // the older world goes while the newer lives
  // A world being destroyed may clear the current pointer only if it is itself the current one.
  EXPECT_EQ(World::TryCurrent(), second.get());
  second.reset();
  EXPECT_EQ(World::TryCurrent(), nullptr);
}

struct LateSystem : WorldSystem {
  int frames = 0;
  void EarlyFrame() override { ++frames; }
};
struct SpawningSystem : WorldSystem {
  // Creates LateSystem on first use, in the middle of the pass that calls the systems' EarlyFrame
  // hooks.
  void EarlyFrame() override { World::Current().GetSystem<LateSystem>(); }
};

TEST(WorldLifetime, ASystemCreatedByAnotherSystemsHookJoinsSafely) {
  World w;
  w.GetSystem<SpawningSystem>();
  w.RunFrames(3);
  // Three frames counted out of three means the new system's hook already ran in the frame that
  // created it.
  EXPECT_EQ(w.GetSystem<LateSystem>().frames, 3);
}

}  // namespace
}  // namespace hs
