#pragma once
// Driving the real home scene as a player does: by the names of its buttons, clicked through
// the UI at their centres, or by keys; and the short ways through it to a level.
#include <string>

#include "engine/core/Transform.h"
#include "game/frontend/BullSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Store.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {

// Keys as HID usages (engine/input's Key numbers).
inline constexpr int kKeyReturn = 40, kKeyRight = 79, kKeyLeft = 80,
                     kKeyDown = 81, kKeyUp = 82;

class HomeTest : public PlayTest {
 protected:
  HomeTest() { Application::SetOpener("true"); }  // links are recorded, never opened
  ~HomeTest() override { Application::SetOpener("xdg-open"); }

  // The active object of that name, or a failed assertion.
  static GameObject& Named(const std::string& name) {
    GameObject* o = FindGameObject(name);
    EXPECT_NE(o, nullptr) << "no active object named " << name;
    if (!o) throw std::runtime_error("no active " + name);
    return *o;
  }
  static bool IsShown(const std::string& name) { return FindGameObject(name) != nullptr; }
  static std::string TextOf(const std::string& name) {
    GameObject* o = FindGameObject(name);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  using PlayTest::TextOf;

  // A press and release at the button's centre, then one frame.
  void Press(const std::string& name) {
    Click(Ref<GameObject>(&Named(name)));
    world.RunFrames(1);
  }

  // Boot on a fresh profile and accept the privacy policy.
  void Start() {
    Boot();
    world.RunFrames(1);
    if (IsShown("PolicyPanel")) Press("AcceptButton");
  }
  // Main menu to the showcase of the arena and side.
  void OpenShowcase(const std::string& arenaButton, const std::string& sideButton) {
    Press("PlayButton");
    Press(arenaButton);
    Press(sideButton);
  }
  // From the showcase: select the item shown and open the level grid.
  void SelectAndOpenLevels() {
    Press("SelectButton");
    world.RunSeconds(0.3f);  // the buttons' scale-in
  }
  // Clicks level `n` (counted from 1 as the buttons read) and waits for "m_game".
  void PlayLevelButton(int n) {
    Press("Level" + std::to_string(n));
    ASSERT_TRUE(world.RunUntil(
        [] { return SceneManager::ActiveSceneName() == content::kGameScene; }, 5))
        << "level " << n << " did not load";
  }
  // The whole way from a booted home page into level `n` of the arena and side.
  void EnterByMenus(const std::string& arenaButton, const std::string& sideButton, int n = 1) {
    OpenShowcase(arenaButton, sideButton);
    SelectAndOpenLevels();
    PlayLevelButton(n);
  }
  // A level win through the hub, then home from the complete panel.
  void WinAndGoHome() {
    testLevel.celebrationSeconds = 1;
    Play();
    for (int i = 0; i < testLevel.target; ++i) gm().CivilianKill();
    world.RunSeconds(8);
    ASSERT_TRUE(missionButtonsShown());
    Click(gm().missionCompletePanel, "Rim/Card/Buttons/HomeButton");
    world.RunFrames(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), content::kHomeScene);
  }
};

}  // namespace hs::test
