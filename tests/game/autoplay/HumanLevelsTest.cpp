// Every human level of the stadium and the street, each its own case so ctest spreads them
// over the cores: the bot wins each one through the person's controls (stick, Sprint, the
// jump key, the skip button), and idling loses each one to a bull's hit, "Level Failed"
// three seconds after the fall.
#include <string>
#include <vector>

#include "game/actors/AIBullController.h"
#include "game/actors/HumanPlayer.h"
#include "game/play/GameManager.h"
#include "tests/game/autoplay/AutoplayLevelTest.h"

namespace hs::test {
namespace {

struct HumanCase {
  Environment arena;
  int level;
  bool idle;
};

std::vector<HumanCase> EveryHumanLevel() {
  std::vector<HumanCase> cases;
  for (const bool idle : {false, true}) {
    for (int i = 0; i < 10; ++i) cases.push_back({Environment::Stadium, i, idle});
    for (int i = 0; i < 15; ++i) cases.push_back({Environment::Street, i, idle});
  }
  return cases;
}

class EveryHumanLevelTest : public AutoplayLevelTest,
                            public ::testing::WithParamInterface<HumanCase> {};

TEST_P(EveryHumanLevelTest, TheBotWinsAndIdlingLoses) {
  const HumanCase& c = GetParam();
  AutoplaySettings settings;
  settings.idle = c.idle;
  AutoplayBot& bot = Enter(c.arena, c.level, settings, CharacterType::Player);
  ASSERT_EQ(gm().currentLevel, c.level);
  ASSERT_EQ(gm().currentCharacterType, CharacterType::Player);
  // When the hit came, for the three seconds to the fail screen.
  double hitAt = -1, failedAt = -1;
  const Ref<AutoplayBot> ref = &bot;
  world.RunUntil(
      [&] {
        const HumanPlayer* p =
            gm().playerObj ? gm().playerObj->GetComponent<HumanPlayer>() : nullptr;
        if (hitAt < 0 && p && p->isDead()) hitAt = Time::time();
        if (failedAt < 0 && gm().isGameOver()) failedAt = Time::time();
        return !ref || ref->finished();
      },
      400);
  ASSERT_TRUE(ref && ref->finished()) << "the bot never finished";
  const AutoplayResult r = ref->result();
  std::printf("%s level %d%s: %s\n", ArenaName(c.arena), c.level, c.idle ? " idle" : "",
              Describe(r).c_str());
  if (c.idle) {
    EXPECT_EQ(r.outcome, AutoplayOutcome::Lost) << Describe(r);
    EXPECT_EQ(r.failReason, "Level Failed");
    ASSERT_GE(hitAt, 0) << "a bull's hit ended it";
    EXPECT_NEAR(failedAt - hitAt, 3.0, 0.2);
  } else {
    EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
    EXPECT_EQ(r.failReason, "");
    EXPECT_LT(hitAt, 0) << "no bull touched the winner";
    for (const Ref<GameObject>& bull : gm().aiBullsInLevel) {
      EXPECT_TRUE(bull->GetComponent<AIBullController>()->enabled()) << "every bull was let loose";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryHumanLevelTest, ::testing::ValuesIn(EveryHumanLevel()),
                         [](const auto& info) {
                           return std::string(ArenaName(info.param.arena)) +
                                  std::to_string(info.param.level) +
                                  (info.param.idle ? "Idle" : "");
                         });

}  // namespace
}  // namespace hs::test
