// The in-play HUD of the real game scene on windows of every common shape, portrait too: each
// box stays on the screen and clear of the others, and the panels' cards fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {
namespace {

// One window size to lay the HUD out on. The name becomes part of the test's own name, so it must
// be unique and hold only letters, digits or underscores.
struct ScreenCase {
  const char* name;
  int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so a failure shows the screen's name instead
// of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class HudLayoutTest : public PlayTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // A missing object fails the test but does not stop it: the caller gets a default Rect and the
  // remaining boxes are still checked.
  Rect RectOf(const std::string& name) {
    GameObject* object = FindGameObject(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }
  static Rect CardOf(const Ref<GameObject>& panel) {
    Transform* rim = panel->transform().Find("Rim");
    EXPECT_NE(rim, nullptr);
    return rim ? rim->gameObject().GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }
  // Half a unit of slack absorbs rounding in the layout: on an 800 wide window a right edge at
  // 800.5 passes and one at 801 fails.
  bool OnScreen(const Rect& r) const {
    const ScreenCase& s = GetParam();
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f &&
           r.y + r.height <= s.height + 0.5f;
  }
  // The comparisons are strict, so boxes that only touch do not overlap: one ending at x = 100 is
  // clear of one starting at x = 100.
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }
};

TEST_P(HudLayoutTest, EveryBoxIsOnScreenAndClearOfTheOthers) {
  // Replaces the 1920x1080 set by the PlayTest constructor, before the scene is loaded.
  UiSystem::Get().SetScreenSize(GetParam().width, GetParam().height);
  // TestSetup reads these values while the level is built and started, so they are set before
  // Enter. The fixture resets testLevel for each test.
  testLevel.levelTime = 60;
  testLevel.target = 3;
  Enter(Environment::Stadium, CharacterType::Bull);
  world.RunFrames(1);
  const Rect mission = CardOf(gm().instructionsPanel);
  EXPECT_TRUE(OnScreen(mission)) << "the mission card";
  Play();
  ASSERT_TRUE(Shown(gm().gameplayPanel));
  // The timed knock-down level shows every box of the top row.
  ASSERT_TRUE(gm().timerText->transform().parent()->gameObject().activeInHierarchy());
  ASSERT_TRUE(gm().killsText->transform().parent()->gameObject().activeInHierarchy());

  const std::vector<std::string> boxes = {"CoinsBox",  "CashBox",  "TimerBox",    "KillsBox",
                                          "PauseButton", "Joystick", "AttackButton"};
  std::vector<Rect> rects;
  for (const std::string& name : boxes) {
    rects.push_back(RectOf(name));
    EXPECT_TRUE(OnScreen(rects.back())) << name << " leaves the screen";
    EXPECT_GT(rects.back().width, 20) << name << " is too small to read";
  }
  // Starting j at i + 1 compares each pair once and no box with itself: 7 boxes give 21 pairs.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(Overlap(rects[i], rects[j])) << boxes[i] << " covers " << boxes[j];

  gm().Pause();
  EXPECT_TRUE(OnScreen(CardOf(gm().pausePanel))) << "the pause card";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenCase{"Portrait720x1280", 720, 1280},
                                           ScreenCase{"Small800x600", 800, 600},
                                           ScreenCase{"Laptop1280x720", 1280, 720},
                                           ScreenCase{"Wide2560x1080", 2560, 1080},
                                           ScreenCase{"Large2560x1440", 2560, 1440}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hs::test
