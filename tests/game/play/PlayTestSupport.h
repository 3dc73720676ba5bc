#pragma once
// Playing the real gameplay scene headless: a store and an analytics file in a temporary
// folder, the game's scenes registered, the boot scene's managers alive, and small level
// set-ups of the tests' own registered for every arena and side.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DatabaseManager.h"
#include "game/core/StaticObjects.h"
#include "game/play/GameManager.h"
#include "game/play/IntroFly.h"
#include "game/play/ModeSetup.h"
#include "game/play/PlayHooks.h"
#include "game/services/DailyRewards.h"
#include "game/services/EnergyRefill.h"
#include "kits/analytics/AnalyticsService.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

using Json = nlohmann::ordered_json;

// What the tests' set-ups build: a timed level with a knock-down target, a celebration of a
// few seconds before MissionComplete, and optionally a time-up that counts as surviving.
struct TestLevel {
  bool timed = true;
  int levelTime = 65;
  int target = 3;
  int celebrationSeconds = 2;
  bool timeUpIsWin = false;
  bool introFly = false;  // hide the instruction and ask for the camera fly instead
  std::string instruction = "Hit all civilians in given time";
};
inline TestLevel testLevel;

class TestSetup : public ModeSetup {
 public:
  void Build(GameManager& gm) override {
    gm.instructionString = testLevel.instruction;
    GameManager::Show(GameManager::ParentOf(gm.timerText), testLevel.timed);
    GameManager::Show(GameManager::ParentOf(gm.killsText));
    GameManager::SetText(gm.killsText, "0     " + std::to_string(testLevel.target));
    if (testLevel.introFly) {
      GameManager::Hide(gm.instructionsPanel);
      gm.Invoke("StartCameraFly", 1.0f, &GameManager::StartCameraFly);
    } else {
      gm.WriteText(gm.instructionString);
    }
  }
  void StartPlay(GameManager& gm) override {
    GameManager::Show(gm.bullControlsPanel);
    if (testLevel.timed) gm.StartTimer(testLevel.levelTime);
  }
  std::optional<int> KnockDownTarget(const GameManager&) const override { return testLevel.target; }
  Routine KnockDownCompletion(GameManager& gm) override { return Celebrate(gm); }
  bool HandleTimeUp(GameManager& gm) override {
    if (!testLevel.timeUpIsWin) return false;
    if (gm.canControl) {
      gm.canControl = false;
      gm.StartCompletionRoutine(Celebrate(gm));
    }
    return true;
  }
  void PlayerMissionComplete(GameManager& gm) override { gm.StartCompletionRoutine(Celebrate(gm)); }

 private:
  static Routine Celebrate(GameManager& gm) {
    for (int i = 0; i < testLevel.celebrationSeconds; ++i) co_await StaticObjects::waitOneSecond;
    gm.MissionComplete();
  }
};

// Queues a key event on the world's input (engine/input's Key numbers, as HID usages). Kept
// out of this header because the input and UI headers cannot meet in one file yet.
void InjectKeyEvent(int hidUsage, bool down);
inline constexpr int kKeyP = 19, kKeyO = 18, kKeyN = 17, kKeyEscape = 41;

inline constexpr Environment kEnvironments[] = {Environment::Stadium, Environment::Street,
                                                Environment::Seesaw};
inline constexpr CharacterType kSides[] = {CharacterType::Player, CharacterType::Bull};

class PlayTest : public WorldTest {
 protected:
  PlayTest() {
    SettingsStore::OpenGlobal(dir.path());
    // No ad network fills unless a test asks: its ads load on their own clock.
    SettingsStore::Global().SetString("AdsFill", "empty");
    // Day 1 claimed a moment ago, so the daily reward panel does not open over the home page;
    // the daily reward's own tests clear these.
    SettingsStore::Global().SetInt("LastReward", 1);
    SettingsStore::Global().SetString("LastRewardTime",
                                      DailyRewards::FormatRoundTrip(std::time(nullptr)));
    AnalyticsService::Instance().Initialize({dir.path(), {}});
    content::RegisterScenes();
    UiSystem::Get().SetScreenSize(1920, 1080);
    testLevel = TestLevel{};
    for (Environment e : kEnvironments) {
      for (CharacterType s : kSides) {
        ModeSetups::Register(e, s, [] { return std::make_unique<TestSetup>(); });
      }
    }
  }
  ~PlayTest() override {
    for (Environment e : kEnvironments) {
      for (CharacterType s : kSides) ModeSetups::Unregister(e, s);
    }
    AnalyticsService::Instance().Shutdown();
    SettingsStore::SetGlobal(nullptr);
    Time::SetTimeScale(1);
  }

  static SettingsStore& store() { return SettingsStore::Global(); }
  static DatabaseManager& db() { return *DatabaseManager::instance; }
  static EnergyRefill& energy() { return *EnergyRefill::instance; }
  static GameManager& gm() { return *GameManager::instance; }

  // Boot, which hands over to "home" on its first frame.
  void Boot() {
    // A real run makes the catalogue in the background; a test starts with every clip in.
    GameSounds::Get();
    world.LoadSceneNow(content::kBootScene);
    world.RunFrames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  }
  // Boots if needed, chooses the arena, side and level, and opens the gameplay scene.
  GameManager& Enter(Environment environment, CharacterType side, int level = 0) {
    if (!DatabaseManager::instance) Boot();
    db().SetCurrentMode(environment);
    db().SetCurrentCharacterType(side);
    db().SetCurrentLevel(level);
    world.LoadSceneNow(content::kGameScene);
    return gm();
  }
  // Past the typing and the half-second delay: the level is playing.
  void Play() {
    gm().StartGame();
    world.RunSeconds(0.6f);
  }

  // Clicks the button at `path` below `root` through the UI event system, at its centre.
  void Click(const Ref<GameObject>& root, const std::string& path = "") {
    ASSERT_TRUE(root) << "no object to click in";
    Transform* t = path.empty() ? &root->transform() : root->transform().Find(path);
    ASSERT_NE(t, nullptr) << "no '" << path << "' under " << root->name();
    ASSERT_TRUE(t->gameObject().activeInHierarchy()) << path << " is hidden";
    const Rect r = t->gameObject().GetComponent<RectTransform>()->ScreenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    UiSystem::Get().PointerDown(kMousePointerId, centre);
    UiSystem::Get().PointerUp(kMousePointerId, centre);
  }
  void ClickIn(const Ref<GameObject>& panel, const std::string& button) {
    Click(panel, "Rim/Card/" + button);
  }
  void PressKey(int hidUsage) {
    InjectKeyEvent(hidUsage, true);
    world.RunFrames(1);
    InjectKeyEvent(hidUsage, false);
    world.RunFrames(1);
  }

  // The mission-complete panel's buttons, which come in once its counting is done.
  bool missionButtonsShown() {
    Transform* buttons = gm().missionCompletePanel->transform().Find("Rim/Card/Buttons");
    return buttons && buttons->gameObject().activeInHierarchy();
  }

  static std::string TextOf(const Ref<Text>& label) { return label ? label->text : "<none>"; }
  static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

  // Every analytics line written so far, optionally only those of one event.
  std::vector<Json> Events(const std::string& name = "") {
    AnalyticsService::Instance().Flush();
    std::vector<Json> lines;
    std::ifstream in(dir.path() / AnalyticsService::kFileName);
    std::string line;
    while (std::getline(in, line)) {
      Json j = Json::parse(line);
      if (name.empty() || j["event"] == name) lines.push_back(std::move(j));
    }
    return lines;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const Json& j : Events()) names.push_back(j["event"]);
    return names;
  }

  TempDir dir;
};

}  // namespace hs::test
