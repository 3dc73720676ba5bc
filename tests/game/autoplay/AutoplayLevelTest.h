#pragma once
// The bot playing the game's real bull levels headless: the boot scene's managers, the real
// gameplay scene with its level files, set-ups, bull and people, a store and analytics in a
// temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/DatabaseManager.h"
#include "game/play/GameManager.h"
#include "kits/analytics/AnalyticsService.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

inline const char* ArenaName(Environment e) {
  switch (e) {
    case Environment::Street:
      return "Street";
    case Environment::Seesaw:
      return "Seesaw";
    default:
      return "Stadium";
  }
}

class AutoplayLevelTest : public WorldTest {
 protected:
  AutoplayLevelTest() {
    SettingsStore::OpenGlobal(dir.path());
    // No ad network fills unless a test asks: its ads load on their own clock.
    SettingsStore::Global().SetString("AdsFill", "empty");
    AnalyticsService::Instance().Initialize({dir.path(), {}});
    content::RegisterScenes();
    UiSystem::Get().SetScreenSize(1920, 1080);
  }
  ~AutoplayLevelTest() override {
    TouchControls::ClearVirtualControls();
    AnalyticsService::Instance().Shutdown();
    SettingsStore::SetGlobal(nullptr);
    Time::SetTimeScale(1);
  }

  static GameManager& gm() { return *GameManager::instance; }

  // Boots, chooses `side` of `arena` at `level`, opens the gameplay scene and puts the bot in
  // it.
  AutoplayBot& Enter(Environment arena, int level, AutoplaySettings settings = {},
                     CharacterType side = CharacterType::Bull) {
    world.LoadSceneNow(content::kBootScene);
    world.RunFrames(1);
    DatabaseManager& db = *DatabaseManager::instance;
    db.SetCurrentMode(arena);
    db.SetCurrentCharacterType(side);
    db.SetCurrentLevel(level);
    world.LoadSceneNow(content::kGameScene);
    AutoplayBot& bot = CreateGameObject("Autoplay").AddComponent<AutoplayBot>();
    bot.settings = std::move(settings);
    return bot;
  }

  // Plays until the bot has its result (a generous bound in case the level never ends).
  const AutoplayResult& PlayOut(AutoplayBot& bot, float realSeconds = 400) {
    const Ref<AutoplayBot> ref = &bot;
    world.RunUntil([&] { return !ref || ref->finished(); }, realSeconds);
    EXPECT_TRUE(ref && ref->finished()) << "the bot never finished";
    if (ref) last_ = ref->result();
    return last_;
  }

  // As PlayOut, also telling whether the bot ever reversed the bull (backed off when stuck)
  // within `near` metres of `place`.
  const AutoplayResult& PlayOutWatchingReverse(AutoplayBot& bot, bool& reversed, Vec3 place,
                                               float near, float realSeconds = 60) {
    const Ref<AutoplayBot> ref = &bot;
    reversed = false;
    world.RunUntil(
        [&] {
          const bool close =
              gm().bullObj && glm::distance(gm().bullObj->transform().position(), place) < near;
          reversed = reversed || (ref && close && ref->stick().z < 0);
          return !ref || ref->finished();
        },
        realSeconds);
    EXPECT_TRUE(ref && ref->finished()) << "the bot never finished";
    if (ref) last_ = ref->result();
    return last_;
  }

  static std::string Describe(const AutoplayResult& r) {
    return std::string(ToString(r.outcome)) + " after " + std::to_string(r.secondsUsed) +
           " s with " + std::to_string(r.knockDowns) + " down" +
           (r.failReason.empty() ? "" : " (" + r.failReason + ")");
  }

  TempDir dir;
  AutoplayResult last_;
};

}  // namespace hs::test
