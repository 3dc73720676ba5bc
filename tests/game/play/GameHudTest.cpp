// The hub's HUD wiring, checked once at creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {
namespace {

// Checks that a hub names its unwired HUD pieces in a single error when it is created. One test
// enters every pairing of environment and side through the real scene and expects silence; the
// other builds a half-wired hub by hand and compares the logged line with what Missing() returns.
// Both create their LogCapture before the hubs they check, because the error is logged at
// creation.
class GameHudTest : public PlayTest {
 protected:
  // Matching the phrase as well as the level keeps unrelated errors out of the count.
  static size_t HudErrors(const LogCapture& log) {
    const std::vector<LogCapture::Line> lines = log.Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.level == LogLevel::Error && line.text.find("HUD pieces") != std::string::npos;
    }));
  }
};

TEST_F(GameHudTest, TheGameSceneWiresEveryPiece) {
  Boot();
  LogCapture log;
  for (Environment e : kEnvironments) {
    for (CharacterType side : kSides) {
      Enter(e, side);
      EXPECT_TRUE(gm().Missing().empty()) << gm().Missing().front();
    }
  }
  EXPECT_EQ(HudErrors(log), 0u);
}

TEST_F(GameHudTest, CreationNamesEveryPieceTheSceneLeftOutInOneError) {
  LogCapture log;
  GameObject& hub = CreateGameObject("hub");
  // The check must see the fields assigned below, so the hub is added and filled inside this
  // bracket and is only complete at EndConstruction.
  world.BeginConstruction();
  GameManager& hud = hub.AddComponent<GameManager>();
  // A scene that wired the instruction card and the pause panel, and four stars of five.
  hud.instructionsPanel = &CreateGameObject("instructions");
  hud.instructionText = &CreateGameObject("instruction").AddComponent<Text>();
  hud.pausePanel = &CreateGameObject("pause");
  // A partly filled array counts as missing: four stars still put starsImage in the error.
  for (int i = 0; i < 4; ++i) {
    hud.starsImage.emplace_back(&CreateGameObject("star").AddComponent<UiImage>());
  }
  world.EndConstruction();

  ASSERT_EQ(HudErrors(log), 1u);
  std::string line;
  for (const LogCapture::Line& l : log.Lines()) {
    if (l.text.find("HUD pieces") != std::string::npos) line = l.text;
  }
  for (const char* missing :
       {"addTimePanel", "gameplayPanel", "timerText", "failReasonText", "timerAnimator",
        "energyBarUp", "rateNowButton", "starsImage", "grayStar", "disableInputPanel"}) {
    EXPECT_NE(line.find(missing), std::string::npos) << missing << " in: " << line;
  }
  for (const char* wired : {"instructionsPanel", "instructionText", "pausePanel"}) {
    EXPECT_EQ(line.find(wired), std::string::npos) << wired << " in: " << line;
  }
  // The number in the message is compared with the list itself, so it follows when pieces are
  // added.
  const std::vector<std::string_view> missing = hud.Missing();
  EXPECT_NE(line.find(std::to_string(missing.size()) + " of its HUD pieces"), std::string::npos);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "pausePanel"), 0);

  // Another pass finds nothing new to say: the check runs at creation only.
  world.RunFrames(3);
  EXPECT_EQ(HudErrors(log), 1u);
}

}  // namespace
}  // namespace hs::test
